#include "convert/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The pixels of one index: the smallest rectangle that holds them all.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // right < left: no pixel
    bool Empty() const { return right < left; }
    void Take(int x, int y, int toX, int toY) {
        if (Empty()) {
            *this = {x, y, toX, toY};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, toX);
        bottom = std::max(bottom, toY);
    }
    void Take(const Box& other) {
        if (!other.Empty())
            Take(other.left, other.top, other.right, other.bottom);
    }
};

using ColourMap = std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)>;

int AppendToVector(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// A GIF colour table holds a power of two of colours, 2 at least: the rest black.
ColourMap MakeColourMap(std::vector<GifColorType> colours) {
    size_t size = 2;
    while (size < colours.size())
        size *= 2;
    colours.resize(size, GifColorType{0, 0, 0});
    return ColourMap(GifMakeMapObject(int(size), colours.data()), GifFreeMapObject);
}

GifColorType Colour(const Rgb8Palette& palette, size_t entry) {
    return {palette[3 * entry], palette[3 * entry + 1], palette[3 * entry + 2]};
}

bool SameColour(const GifColorType& a, const GifColorType& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool PutEndlessLoop(GifFileType* file) {
    static const char application[] = "NETSCAPE2.0";
    // Sub-block 1 of the Netscape extension: the loop count, 0 for endless.
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, 11, application) == GIF_OK &&
           EGifPutExtensionBlock(file, 3, loop) == GIF_OK &&
           EGifPutExtensionTrailer(file) == GIF_OK;
}

// Each frame stays in place under the next, which draws over it only where it changes.
bool PutFrameControl(GifFileType* file, int delay, int transparent) {
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, transparent};
    GifByteType bytes[4];
    EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_OK;
}

class AnimationWriter {
  public:
    AnimationWriter(int width, int height, const std::vector<uint8_t>& pixels)
        : width(width), height(height), pixels(pixels) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                boxes[pixels[size_t(y) * size_t(width) + size_t(x)]].Take(x, y, x, y);
    }

    bool Write(const std::vector<PaletteFrame>& frames, GifFileType* file) {
        const bool animated = frames.size() > 1;
        EGifSetGifVersion(file, animated);
        std::vector<GifColorType> first(256);
        for (size_t entry = 0; entry < 256; ++entry)
            first[entry] = Colour(frames[0].palette, entry);
        const ColourMap global = MakeColourMap(first);
        if (EGifPutScreenDesc(file, width, height, 8, 0, global.get()) != GIF_OK)
            return false;
        if (animated && (!PutEndlessLoop(file) ||
                         !PutFrameControl(file, frames[0].delay, NO_TRANSPARENT_COLOR)))
            return false;
        if (EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) != GIF_OK)
            return false;
        std::vector<GifPixelType> line(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            std::copy_n(pixels.begin() + ptrdiff_t(y) * width, width, line.begin());
            if (EGifPutLine(file, line.data(), width) != GIF_OK)
                return false;
        }
        for (size_t k = 1; k < frames.size(); ++k)
            if (!WriteChange(frames[k - 1], frames[k], file))
                return false;
        return true;
    }

  private:
    // The pixels whose colour differs from the frame before, each through the local entry
    // of its colour; the others in the rectangle transparent.
    bool WriteChange(const PaletteFrame& before, const PaletteFrame& frame, GifFileType* file) {
        std::array<bool, 256> changed{};
        std::array<uint8_t, 256> local{};
        std::vector<GifColorType> colours;
        Box box;
        for (size_t entry = 0; entry < 256; ++entry) {
            const GifColorType colour = Colour(frame.palette, entry);
            if (boxes[entry].Empty() || SameColour(colour, Colour(before.palette, entry)))
                continue;
            changed[entry] = true;
            box.Take(boxes[entry]);
            const auto known = std::find_if(colours.begin(), colours.end(),
                                            [&](auto& other) { return SameColour(colour, other); });
            local[entry] = uint8_t(known - colours.begin());
            if (known == colours.end())
                colours.push_back(colour);
        }
        // A frame that changes nothing still holds its time: one transparent pixel.
        if (box.Empty())
            box = {0, 0, 0, 0};
        const int boxWidth = box.right - box.left + 1;
        bool anyKept = false;
        for (int y = box.top; y <= box.bottom && !anyKept; ++y)
            for (int x = box.left; x <= box.right && !anyKept; ++x)
                anyKept = !changed[Pixel(x, y)];
        // The local table has room for it: at most 255 colours change where a pixel is kept.
        const int transparent = anyKept ? int(colours.size()) : NO_TRANSPARENT_COLOR;
        if (anyKept)
            colours.push_back({0, 0, 0});
        const ColourMap map = MakeColourMap(colours);
        if (!PutFrameControl(file, frame.delay, transparent) ||
            EGifPutImageDesc(file, box.left, box.top, boxWidth, box.bottom - box.top + 1, false,
                             map.get()) != GIF_OK)
            return false;
        std::vector<GifPixelType> line(static_cast<size_t>(boxWidth));
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                const uint8_t entry = Pixel(x, y);
                line[size_t(x - box.left)] =
                    changed[entry] ? local[entry] : GifPixelType(transparent);
            }
            if (EGifPutLine(file, line.data(), boxWidth) != GIF_OK)
                return false;
        }
        return true;
    }

    uint8_t Pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    int width, height;
    const std::vector<uint8_t>& pixels;
    std::array<Box, 256> boxes;
};

} // namespace

bool EncodePaletteAnimation(int width, int height, const std::vector<uint8_t>& pixels,
                            const std::vector<PaletteFrame>& frames, std::vector<uint8_t>& gif,
                            std::string& error) {
    gif.clear();
    int code = 0;
    GifFileType* file = EGifOpen(&gif, AppendToVector, &code);
    if (!file) {
        error = std::string("cannot make the GIF: ") + GifErrorString(code);
        return false;
    }
    bool written = AnimationWriter(width, height, pixels).Write(frames, file);
    if (!written)
        code = file->Error;
    int closeCode = 0;
    // Closing writes the trailer, and frees the file either way.
    if (EGifCloseFile(file, &closeCode) != GIF_OK && written) {
        written = false;
        code = closeCode;
    }
    if (!written) {
        error = std::string("cannot make the GIF: ") + GifErrorString(code);
        return false;
    }
    return true;
}
