#include "image/indexed_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

} // namespace

Rgb8Palette WidenPalette(const std::array<uint8_t, 768>& sixBit) {
    Rgb8Palette wide{};
    for (size_t i = 0; i < wide.size(); ++i) {
        const uint8_t v = sixBit[i] & 63;
        wide[i] = uint8_t((v << 2) | (v >> 4));
    }
    return wide;
}

bool EncodeIndexedPng(int width, int height, const uint8_t* pixels, const Rgb8Palette& palette,
                      std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * size_t(width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the PNG";
        return false;
    }
    png_set_write_fn(png, &bytes, AppendToBytes, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {palette[size_t(i * 3)], palette[size_t(i * 3 + 1)],
                      palette[size_t(i * 3 + 2)]};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    png_write_rows(png, rows.data(), png_uint_32(height));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const Rgb8Palette& palette, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!EncodeIndexedPng(width, height, pixels, palette, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        error = path + ": " + std::strerror(written ? errno : writeErrno);
    return written && closed;
}
