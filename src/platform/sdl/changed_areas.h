#pragma once
// Where a change of colours shows in a picture of colour indices: a step of the colour
// cycling recolours only the pixels drawn in the entries it moved, and only those parts of
// the window need drawing again.
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/screen_colours.h"

using ChangedEntries = std::bitset<256>;

// The entries whose colour differs between the two tables.
ChangedEntries EntriesChanged(const ColourTable& before, const ColourTable& after);

// Rectangles that do not overlap and hold every pixel drawn in a changed entry, and
// nothing more in their rows and columns: the runs of groups of 8 pixels along a row that
// hold one, carried down while the row below has a run of the same groups, then narrowed
// to the columns that changed. None when no pixel changed.
void FindChangedAreas(const uint8_t* pixels, int width, int height, const ChangedEntries& changed,
                      std::vector<SDL_Rect>& areas);

// The areas found in one picture for each set of changed entries met since it last
// changed: the steps of the same ranges change the same entries time after time, and the
// picture need not be read again. `found` is to be cleared whenever the picture changes.
struct AreaMemory {
    std::vector<std::pair<ChangedEntries, std::vector<SDL_Rect>>> found;
};
const std::vector<SDL_Rect>& RememberedAreas(AreaMemory& memory, const uint8_t* pixels, int width,
                                             int height, const ChangedEntries& changed);

// The pixels of those areas looked up in the table, into `out` (`width` pixels a row).
void ConvertAreas(const uint8_t* pixels, int width, const std::vector<SDL_Rect>& areas,
                  const ColourTable& table, uint32_t* out);
