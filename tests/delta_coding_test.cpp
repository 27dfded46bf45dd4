// The history's step codes: any difference of the document comes back exactly, in either
// direction, and no difference codes longer than its bytes and three.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "history/delta_coding.h"
#include "history/history.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The document the history codes: the tile, the palette and its cycle ranges.
constexpr size_t DocumentBytes = HistoryDocumentBytes;
constexpr size_t PaletteAt = 404, PaletteEnd = PaletteAt + 768;

// Codes the difference between before and after and checks that it turns each into the
// other; gives the code's length.
size_t CheckRoundTrip(const Bytes& before, const Bytes& after) {
    std::vector<uint8_t> code(LongestDeltaCode(before.size()) + 64, 0xEE);
    const size_t size = EncodeDelta(before.data(), after.data(), before.size(), code.data());
    EXPECT_LE(size, LongestDeltaCode(before.size()));
    for (size_t i = size; i < code.size(); ++i)
        EXPECT_EQ(code[i], 0xEE) << "written past the code at " << i;
    Bytes forward = before;
    EXPECT_TRUE(ApplyDelta(code.data(), size, forward.data(), forward.size()));
    EXPECT_EQ(forward, after);
    Bytes back = after;
    EXPECT_TRUE(ApplyDelta(code.data(), size, back.data(), back.size()));
    EXPECT_EQ(back, before);
    return size;
}

Bytes RandomBytes(std::mt19937& random, size_t size) {
    Bytes bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

struct DifferenceCase {
    const char* name;
    Bytes (*difference)(); // XORed into random bytes
    size_t longestCode;
};

void PrintTo(const DifferenceCase& difference, std::ostream* out) {
    *out << difference.name;
}

Bytes WithChanges(std::initializer_list<std::pair<size_t, uint8_t>> changes) {
    Bytes d(DocumentBytes, 0);
    for (const auto& [at, value] : changes)
        d[at] = value;
    return d;
}

Bytes Pattern(size_t changed, size_t equal) {
    Bytes d(DocumentBytes, 0);
    for (size_t i = 0; i < DocumentBytes; ++i)
        d[i] = i % (changed + equal) < changed ? uint8_t(1 + i % 251) : 0;
    return d;
}

const DifferenceCase differenceCases[] = {
    {"nothing", [] { return Bytes(DocumentBytes, 0); }, 0},
    {"first byte",
     [] {
         return WithChanges({{0, 7}});
     },
     2},
    {"last byte",
     [] {
         return WithChanges({{DocumentBytes - 1, 7}});
     },
     5},
    {"one pixel",
     [] {
         return WithChanges({{4 + 20 * 7 + 3, 0x55}});
     },
     4},
    {"two far apart",
     [] {
         return WithChanges({{10, 1}, {1000, 2}});
     },
     10},
    // 255 - p differs from p by 255 in every pixel: one repeated run.
    {"tile inversion",
     [] {
         Bytes d(DocumentBytes, 0);
         for (size_t i = 4; i < PaletteAt; ++i)
             d[i] = 0xFF;
         return d;
     },
     8},
    // 63 - v differs from v by 63 in every component.
    {"palette inversion",
     [] {
         Bytes d(DocumentBytes, 0);
         for (size_t i = PaletteAt; i < PaletteEnd; ++i)
             d[i] = 63;
         return d;
     },
     8},
    // F8: the rate of the second range, 10 to 20, which differ in the bits 0x1E.
    {"a range's rate",
     [] {
         return WithChanges({{PaletteEnd + 2 + 6 + 4, 0x1E}});
     },
     5},
    {"everything, no byte like the next", [] { return Pattern(1, 0); }, DocumentBytes + 3},
    {"one changed, one equal", [] { return Pattern(1, 1); }, DocumentBytes + 3},
    {"two changed, two equal", [] { return Pattern(2, 2); }, DocumentBytes + 3},
    {"one changed, three equal", [] { return Pattern(1, 3); }, DocumentBytes + 3},
    {"62 changed, 62 equal", [] { return Pattern(62, 62); }, DocumentBytes / 2 + 80},
    {"63 changed, 63 equal", [] { return Pattern(63, 63); }, DocumentBytes / 2 + 80},
    {"318 changed, 1 equal", [] { return Pattern(318, 1); }, DocumentBytes + 3},
    {"319 changed, 400 equal", [] { return Pattern(319, 400); }, 700},
    {"runs of three the same",
     [] {
         Bytes d(DocumentBytes, 0);
         for (size_t i = 0; i < DocumentBytes; ++i)
             d[i] = uint8_t(1 + i / 3 % 200);
         return d;
     },
     DocumentBytes + 3},
    {"runs of four the same",
     [] {
         Bytes d(DocumentBytes, 0);
         for (size_t i = 0; i < DocumentBytes; ++i)
             d[i] = uint8_t(1 + i / 4 % 200);
         return d;
     },
     DocumentBytes / 2 + 4},
};

class DeltaCoding : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(DeltaCoding, ComesBackBothWaysWithinItsLength) {
    std::mt19937 random(7);
    const Bytes before = RandomBytes(random, DocumentBytes);
    const Bytes difference = GetParam().difference();
    Bytes after = before;
    for (size_t i = 0; i < after.size(); ++i)
        after[i] ^= difference[i];
    EXPECT_LE(CheckRoundTrip(before, after), GetParam().longestCode);
}

INSTANTIATE_TEST_SUITE_P(Differences, DeltaCoding, ::testing::ValuesIn(differenceCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Differences made of runs of every kind and length, the boundaries of the length heads
// among them.
TEST(DeltaCodingRandom, EveryMixOfRunsComesBackWithinItsLength) {
    std::mt19937 random(12);
    const size_t lengths[] = {1, 2, 3, 4, 5, 61, 62, 63, 64, 317, 318, 319, 320, 700};
    for (int trial = 0; trial < 3000; ++trial) {
        const Bytes before = RandomBytes(random, DocumentBytes);
        Bytes after = before;
        for (size_t at = 0; at < DocumentBytes;) {
            const size_t length = random() % 2 ? lengths[random() % 14] : 1 + random() % 6;
            const int kind = int(random() % 3); // equal, changed, the same change repeated
            const uint8_t repeated = uint8_t(1 + random() % 255);
            for (size_t i = at; i < std::min(DocumentBytes, at + length); ++i)
                if (kind == 1)
                    after[i] = uint8_t(before[i] ^ (1 + random() % 255));
                else if (kind == 2)
                    after[i] = uint8_t(before[i] ^ repeated);
            at += length;
        }
        CheckRoundTrip(before, after);
        if (HasFailure()) {
            ADD_FAILURE() << "trial " << trial;
            return;
        }
    }
}

// A code cut short or run past the document is refused, never read or written beyond.
TEST(DeltaCodingRandom, BrokenCodesAreRefused) {
    std::mt19937 random(3);
    const Bytes before = RandomBytes(random, DocumentBytes);
    Bytes after = before;
    for (size_t i = 100; i < 900; i += 3)
        after[i] ^= 0x21;
    std::vector<uint8_t> code(LongestDeltaCode(DocumentBytes));
    const size_t size = EncodeDelta(before.data(), after.data(), DocumentBytes, code.data());
    ASSERT_GT(size, 10u);
    for (size_t cut = 1; cut < size; ++cut) {
        // A cut between runs is a code of its own; any other is refused. Either way nothing
        // past the document is touched, nor the bytes after the code read.
        std::vector<uint8_t> shorter(code.begin(), code.begin() + long(cut));
        Bytes bytes = before;
        bytes.resize(DocumentBytes + 16, 0xA5);
        ApplyDelta(shorter.data(), shorter.size(), bytes.data(), DocumentBytes);
        EXPECT_EQ(Bytes(bytes.begin() + DocumentBytes, bytes.end()), Bytes(16, 0xA5)) << cut;
        EXPECT_NE(Bytes(bytes.begin(), bytes.begin() + DocumentBytes), after) << cut;
    }
    Bytes small(100, 0);
    EXPECT_FALSE(ApplyDelta(code.data(), size, small.data(), small.size()));
    const uint8_t unknownKind[] = {0xC0, 1};
    EXPECT_FALSE(ApplyDelta(unknownKind, 2, small.data(), small.size()));
    const uint8_t headCutShort[] = {0x7F, 1};
    EXPECT_FALSE(ApplyDelta(headCutShort, 2, small.data(), small.size()));
}

} // namespace
