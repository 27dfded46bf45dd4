#include "files/formats.h"

#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

namespace {
// A slot of its own, apart from the number the palette and picture files use.
constexpr int16_t ScreenImageFile = LastFileNumber;
constexpr uint16_t HeaderBytes = 7;

uint8_t data[VideoMemorySize];

[[noreturn]] void EndWith(const std::string& message) {
    CloseFile(ScreenImageFile);
    FatalError(message);
}
} // namespace

void LoadScreenImage(std::string_view name) {
    try {
        OpenFile(name, ScreenImageFile, ReadMode);
        uint8_t header[HeaderBytes];
        if (ReadBytes(ScreenImageFile, header, HeaderBytes) < HeaderBytes)
            EndWith("Bad file mode");
        // The marker, segment and offset say where the image came from; it always goes to
        // the start of video memory.
        const uint16_t length = uint16_t(header[5] | header[6] << 8);
        const uint16_t held = ReadBytes(ScreenImageFile, data, length);
        std::memcpy(VideoMemory, data, held);
        ReadTextShadowFromScreen();
        if (held < length)
            EndWith("Bad file mode");
        CloseFile(ScreenImageFile);
    } catch (const FileFailure& failure) {
        EndWith(failure.message);
    }
}
