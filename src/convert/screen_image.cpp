#include "convert/screen_image.h"

#include <algorithm>

bool DecodeScreenImage(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& screen,
                       std::string& error) {
    if (bytes.size() < ScreenImageHeaderSize) {
        error = "not a screen image: " + std::to_string(bytes.size()) +
                " bytes, too short for its 7-byte header";
        return false;
    }
    const size_t length = size_t(bytes[5]) | size_t(bytes[6]) << 8;
    const size_t held = bytes.size() - ScreenImageHeaderSize;
    if (held < length) {
        error = "the header gives " + std::to_string(length) + " data bytes, the file holds " +
                std::to_string(held);
        return false;
    }
    const size_t screenSize = size_t(ScreenImageWidth) * ScreenImageHeight;
    screen.assign(screenSize, 0);
    const size_t shown = std::min(length, screenSize);
    std::copy_n(bytes.begin() + ScreenImageHeaderSize, shown, screen.begin());
    return true;
}
