#pragma once
// The whole screen as the user sees it, pixels, characters and the text cursor, kept to be
// put back exactly: what a tool that ends on the screen it began on holds meanwhile.
#include <cstdint>

#include "platform/text_shadow.h"
#include "platform/video.h"

struct WholeScreen {
    uint8_t pixels[FrameBufferSize];
    char characters[TextRows][TextColumns];
    int row, column, colour;
};

void KeepWholeScreen(WholeScreen& screen);
void PutWholeScreenBack(const WholeScreen& screen);
