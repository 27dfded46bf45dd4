// Where a change of colours shows: the areas found hold every pixel of a changed entry
// once, no other pixel beyond their rows' and columns' reach, and are found again from
// memory until the picture changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/changed_areas.h"

namespace {

struct Picture {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
};

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    std::mt19937 random(27);
    // Few changed pixels scattered, at 320 across and at 60, which is no multiple of 8.
    for (const int width : {320, 60}) {
        Picture scattered{"scattered", width, 45, std::vector<uint8_t>(size_t(width) * 45)};
        for (uint8_t& pixel : scattered.pixels)
            pixel = random() % 40 == 0 ? uint8_t(random() % 4) : uint8_t(100 + random() % 100);
        pictures.push_back(scattered);
    }
    // A frame of one changed entry, a box and the last column and row.
    Picture frame{"frame", 64, 40, std::vector<uint8_t>(64 * 40, 200)};
    for (int x = 2; x < 62; ++x)
        frame.pixels[size_t(3 * 64 + x)] = frame.pixels[size_t(36 * 64 + x)] = 1;
    for (int y = 3; y < 37; ++y)
        frame.pixels[size_t(y * 64 + 2)] = frame.pixels[size_t(y * 64 + 61)] = 1;
    for (int y = 10; y < 20; ++y)
        for (int x = 9; x < 25; ++x)
            frame.pixels[size_t(y * 64 + x)] = 2;
    for (int i = 0; i < 64; ++i)
        frame.pixels[size_t(39 * 64 + i)] = 3;
    for (int i = 0; i < 40; ++i)
        frame.pixels[size_t(i * 64 + 63)] = 3;
    pictures.push_back(frame);
    // Every pixel changed.
    pictures.push_back({"all", 33, 17, std::vector<uint8_t>(33 * 17, 0)});
    return pictures;
}

TEST(ChangedAreas, HoldEachChangedPixelOnceAndAreNoWiderOrTallerThanItsPixels) {
    ChangedEntries changed;
    for (const int entry : {0, 1, 2, 3})
        changed[size_t(entry)] = true;
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(testing::Message() << picture.name << " " << picture.width);
        const auto at = [&](int x, int y) { return picture.pixels[size_t(y * picture.width + x)]; };
        std::vector<SDL_Rect> areas;
        FindChangedAreas(picture.pixels.data(), picture.width, picture.height, changed, areas);
        std::vector<int> holding(picture.pixels.size());
        for (const SDL_Rect& area : areas) {
            ASSERT_TRUE(area.x >= 0 && area.y >= 0 && area.w > 0 && area.h > 0 &&
                        area.x + area.w <= picture.width && area.y + area.h <= picture.height);
            bool leftChanges = false, rightChanges = false;
            for (int y = area.y; y < area.y + area.h; ++y) {
                bool rowChanges = false;
                for (int x = area.x; x < area.x + area.w; ++x) {
                    ++holding[size_t(y * picture.width + x)];
                    rowChanges = rowChanges || changed[at(x, y)];
                }
                EXPECT_TRUE(rowChanges) << "row " << y << " of an area changes nowhere";
                leftChanges = leftChanges || changed[at(area.x, y)];
                rightChanges = rightChanges || changed[at(area.x + area.w - 1, y)];
            }
            EXPECT_TRUE(leftChanges && rightChanges) << "an area wider than its pixels";
        }
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const int held = holding[size_t(y * picture.width + x)];
                if (changed[at(x, y)])
                    EXPECT_EQ(held, 1) << x << ", " << y;
                else
                    EXPECT_LE(held, 1) << x << ", " << y;
            }
    }
    std::vector<SDL_Rect> areas{{1, 2, 3, 4}};
    FindChangedAreas(Pictures()[0].pixels.data(), 320, 45, ChangedEntries{}, areas);
    EXPECT_TRUE(areas.empty());
}

TEST(ChangedAreas, AreFoundAgainFromMemoryForEachSetOfEntries) {
    Picture picture = Pictures()[2];
    ChangedEntries frame, box;
    frame[1] = box[2] = true;
    AreaMemory memory;
    const std::vector<SDL_Rect> first =
        RememberedAreas(memory, picture.pixels.data(), 64, 40, frame);
    EXPECT_FALSE(RememberedAreas(memory, picture.pixels.data(), 64, 40, box).empty());
    // The picture read again would show the box gone; the memory still holds it.
    std::fill(picture.pixels.begin(), picture.pixels.end(), uint8_t(200));
    const auto same = [](const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](auto& p, auto& q) {
                   return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
               });
    };
    EXPECT_TRUE(same(RememberedAreas(memory, picture.pixels.data(), 64, 40, frame), first));
    memory.found.clear();
    EXPECT_TRUE(RememberedAreas(memory, picture.pixels.data(), 64, 40, frame).empty());
}

} // namespace
