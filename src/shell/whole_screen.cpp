#include "shell/whole_screen.h"

#include <cstring>

#include "platform/screen.h"

void KeepWholeScreen(WholeScreen& screen) {
    std::memcpy(screen.pixels, FrameBuffer, FrameBufferSize);
    std::memcpy(screen.characters, TextShadow, sizeof screen.characters);
    screen.row = TextRow();
    screen.column = TextColumn();
    screen.colour = TextColour();
}

void PutWholeScreenBack(const WholeScreen& screen) {
    std::memcpy(FrameBuffer, screen.pixels, FrameBufferSize);
    std::memcpy(TextShadow, screen.characters, sizeof screen.characters);
    Locate(screen.row, screen.column);
    SetTextColour(screen.colour);
}
