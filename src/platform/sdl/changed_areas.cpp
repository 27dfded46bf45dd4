#include "platform/sdl/changed_areas.h"

#include <algorithm>

namespace {
// Changed pixels are gathered in groups of this many along a row: a text cell's width.
constexpr int GroupWidth = 8;
// Ranges whose colours repeat change a different set at some steps; a few sets suffice.
constexpr size_t SetsRemembered = 16;
} // namespace

ChangedEntries EntriesChanged(const ColourTable& before, const ColourTable& after) {
    ChangedEntries changed;
    for (size_t i = 0; i < before.size(); ++i)
        changed[i] = before[i] != after[i];
    return changed;
}

void FindChangedAreas(const uint8_t* pixels, int width, int height, const ChangedEntries& changed,
                      std::vector<SDL_Rect>& areas) {
    areas.clear();
    if (changed.none())
        return;
    uint8_t isChanged[256];
    for (size_t i = 0; i < 256; ++i)
        isChanged[i] = changed[i];
    const int groups = (width + GroupWidth - 1) / GroupWidth;
    std::vector<uint8_t> marked(static_cast<size_t>(groups));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + y * width;
        for (int group = 0; group < groups; ++group) {
            // Gathered in a register: one store a group, not one a pixel.
            uint8_t mark = 0;
            for (int x = group * GroupWidth; x < std::min((group + 1) * GroupWidth, width); ++x)
                mark |= isChanged[row[x]];
            marked[size_t(group)] = mark;
        }
        const size_t rowStart = areas.size();
        for (int group = 0; group < groups;) {
            if (!marked[size_t(group)]) {
                ++group;
                continue;
            }
            const int first = group;
            while (group < groups && marked[size_t(group)])
                ++group;
            const SDL_Rect run{first * GroupWidth, y,
                               std::min(group * GroupWidth, width) - first * GroupWidth, 1};
            // A run under one of the same groups on the row above carries that area down.
            const auto end = areas.begin() + std::ptrdiff_t(rowStart);
            const auto above = std::find_if(areas.begin(), end, [&](const SDL_Rect& area) {
                return area.x == run.x && area.w == run.w && area.y + area.h == y;
            });
            if (above != end)
                ++above->h;
            else
                areas.push_back(run);
        }
    }
    // Lines and text are a pixel or two across, and a pixel less is several in the window.
    for (SDL_Rect& area : areas) {
        int left = area.x + area.w, right = area.x;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                if (isChanged[pixels[y * width + x]]) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        area.x = left;
        area.w = right - left;
    }
}

const std::vector<SDL_Rect>& RememberedAreas(AreaMemory& memory, const uint8_t* pixels, int width,
                                             int height, const ChangedEntries& changed) {
    for (const auto& [entries, areas] : memory.found)
        if (entries == changed)
            return areas;
    if (memory.found.size() == SetsRemembered)
        memory.found.erase(memory.found.begin());
    memory.found.emplace_back(changed, std::vector<SDL_Rect>{});
    FindChangedAreas(pixels, width, height, changed, memory.found.back().second);
    return memory.found.back().second;
}

void ConvertAreas(const uint8_t* pixels, int width, const std::vector<SDL_Rect>& areas,
                  const ColourTable& table, uint32_t* out) {
    for (const SDL_Rect& area : areas)
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                out[y * width + x] = table[pixels[y * width + x]];
}
