#pragma once
// The palette's cycle ranges in the text file beside it, NAME.cycles: written while the
// palette has ranges, removed while it has none (so that loading the palette later cannot
// bring back ranges it no longer has), and read whenever the palette is loaded.
#include <string_view>

#include "shell/editor_state.h"

// The ranges kept beside the palette file `paletteName`; none when no such file is there.
// Throws FileFailure with the message the user is shown for a file that cannot be read or
// holds anything but ranges.
CycleRanges ReadPaletteCycles(std::string_view paletteName);
// Throws FileFailure with the message the user is shown.
void WritePaletteCycles(std::string_view paletteName, const CycleRanges& ranges);
