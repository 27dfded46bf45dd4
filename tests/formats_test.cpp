#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editor_harness.h"
#include "file_test_support.h"
#include "files/formats.h"
#include "platform/screen.h"
#include "platform/video.h"

namespace {

// A memory image: marker, segment, offset, length, then the data.
Bytes Image(uint16_t length, const Bytes& data, uint8_t marker = 0xFD, uint16_t segment = 0xA000,
            uint16_t offset = 0) {
    const uint16_t words[3] = {segment, offset, length};
    Bytes bytes(7 + data.size());
    bytes[0] = marker;
    for (int i = 0; i < 3; ++i) {
        bytes[size_t(1 + 2 * i)] = uint8_t(words[i] & 0xFF);
        bytes[size_t(2 + 2 * i)] = uint8_t(words[i] >> 8);
    }
    std::copy(data.begin(), data.end(), bytes.begin() + 7);
    return bytes;
}

Bytes Counting(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

void LoadTheImage() {
    LoadScreenImage("SCREEN");
}

class ScreenImages : public InTempDirectory {
  protected:
    void SetUp() override {
        InTempDirectory::SetUp();
        EnterGraphicsMode();
        std::memset(VideoMemory, 0xEE, VideoMemorySize);
        Locate(20, 1); // a fatal report goes onto row 21, left out of the comparisons
    }
    // Loads the image and gives video memory afterwards.
    Bytes Loaded(const Bytes& image, RunOutcome expected = RunOutcome::Idle) {
        WriteWholeFile("SCREEN", image);
        const int descriptors = OpenDescriptorCount();
        EXPECT_EQ(RunRoutine<LoadTheImage>(""), expected);
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
        return WithoutReportRow(Bytes(VideoMemory, VideoMemory + VideoMemorySize));
    }
    static Bytes WithoutReportRow(Bytes memory) {
        std::fill(memory.begin() + 160 * ScreenWidth, memory.begin() + 168 * ScreenWidth, 0);
        return memory;
    }
    static Bytes Untouched() { return WithoutReportRow(Bytes(VideoMemorySize, 0xEE)); }
    // Untouched video memory with `data` from byte 0 on.
    static Bytes WithData(const Bytes& data) {
        Bytes memory(VideoMemorySize, 0xEE);
        std::copy(data.begin(), data.end(), memory.begin());
        return WithoutReportRow(memory);
    }
};

TEST_F(ScreenImages, AFullScreenImageFillsTheScreenRowByRow) {
    const Bytes data = Counting(64000);
    EXPECT_EQ(Loaded(Image(64000, data)), WithData(data));
    EXPECT_EQ(GetPixel(0, 0), data[0]);
    EXPECT_EQ(GetPixel(319, 199), data[63999]);
    EXPECT_EQ(GetPixel(5, 1), data[325]);
}

TEST_F(ScreenImages, LengthDecidesHowMuchLoads) {
    const struct {
        uint16_t length;
        size_t dataInFile;
    } cases[] = {{320, 320}, {0, 0}, {0, 100}, {10, 5000}, {65535, 65535}};
    for (const auto& c : cases) {
        std::memset(VideoMemory, 0xEE, VideoMemorySize);
        Locate(20, 1);
        const Bytes data = Counting(c.dataInFile);
        EXPECT_EQ(Loaded(Image(c.length, data)),
                  WithData(Bytes(data.begin(), data.begin() + c.length)))
            << "length " << c.length;
        EXPECT_TRUE(finished);
    }
}

TEST_F(ScreenImages, MarkerSegmentAndOffsetAreIgnored) {
    const Bytes data = Counting(320);
    EXPECT_EQ(Loaded(Image(320, data, 0x00, 0xB800, 0x1234)), WithData(data));
}

TEST_F(ScreenImages, AFileShorterThanItsHeaderEndsWithBadFileModeAndChangesNothing) {
    EXPECT_EQ(Loaded({0xFD, 0, 0xA0, 0, 0, 0x40}, RunOutcome::Ended), Untouched());
    EXPECT_EQ(TextAt(21, 1, 13), "Bad file mode");
}

TEST_F(ScreenImages, MissingDataIsStoredAsFarAsItGoesThenBadFileMode) {
    const Bytes data = Counting(100);
    EXPECT_EQ(Loaded(Image(320, data), RunOutcome::Ended), WithData(data));
    EXPECT_EQ(TextAt(21, 1, 13), "Bad file mode");
}

TEST_F(ScreenImages, AMissingFileEndsWithFileNotFound) {
    Locate(10, 5);
    EXPECT_EQ(RunRoutine<LoadTheImage>(""), RunOutcome::Ended);
    EXPECT_EQ(TextAt(11, 1, 14), "File not found");
    EXPECT_EQ(TextRow(), 12);
}

} // namespace
