#include "shell/message_rows.h"

#include <cstdint>
#include <cstring>

#include "platform/screen.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

namespace {
constexpr int FirstKeptRow = 19;
constexpr int RowBytes = 8 * ScreenWidth;
constexpr int KeptBytes = (TextRows - FirstKeptRow + 1) * RowBytes;

uint8_t keptRows[KeptBytes];
char keptCharacters[TextRows - FirstKeptRow + 1][TextColumns];

uint8_t* FirstKeptPixel() {
    return FrameBuffer + (FirstKeptRow - 1) * RowBytes;
}
} // namespace

void KeepMessageRows() {
    std::memcpy(keptRows, FirstKeptPixel(), KeptBytes);
    std::memcpy(keptCharacters, TextShadow[FirstKeptRow - 1], sizeof keptCharacters);
}

void PutBackMessageRows() {
    std::memcpy(FirstKeptPixel(), keptRows, KeptBytes);
    std::memcpy(TextShadow[FirstKeptRow - 1], keptCharacters, sizeof keptCharacters);
}
