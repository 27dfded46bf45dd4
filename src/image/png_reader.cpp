#include "image/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Everything a decode touches lives here, so that nothing local to the routine that
// calls setjmp changes before libpng may jump back to it.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::vector<uint8_t>* bytes = nullptr;
    size_t readAt = 0;
    std::string message;
    std::vector<png_bytep> rows;
    PngImage* image = nullptr;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngDecode& decode = *static_cast<PngDecode*>(png_get_io_ptr(png));
    if (decode.bytes->size() - decode.readAt < count)
        png_error(png, "the file ends too early");
    std::memcpy(out, decode.bytes->data() + decode.readAt, count);
    decode.readAt += count;
}

void KeepError(png_structp png, png_const_charp message) {
    static_cast<PngDecode*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void DecodeImage(PngDecode& decode) {
    png_structp png = decode.png;
    png_infop info = decode.info;
    png_set_read_fn(png, &decode, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (int64_t(width) * int64_t(height) > MaxPngPixels) {
        decode.message = "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                         ", too large to read";
        png_longjmp(png, 1);
    }
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        png_set_packing(png);
    } else {
        if (bitDepth == 16)
            png_set_scale_16(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            if (bitDepth < 8)
                png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (colourType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t rowBytes = size_t(width) * (indexed ? 1 : 3);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected pixel layout");
    PngImage& image = *decode.image;
    image.width = int(width);
    image.height = int(height);
    image.indexed = indexed;
    png_colorp colours = nullptr;
    int colourCount = 0;
    if (indexed && png_get_PLTE(png, info, &colours, &colourCount) == PNG_INFO_PLTE)
        for (int i = 0; i < colourCount; ++i)
            image.palette.insert(image.palette.end(),
                                 {colours[i].red, colours[i].green, colours[i].blue});
    image.pixels.assign(rowBytes * height, 0);
    decode.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        decode.rows[y] = image.pixels.data() + rowBytes * y;
    png_read_image(png, decode.rows.data());
    png_read_end(png, nullptr);
}

bool RunDecode(PngDecode& decode) {
    if (setjmp(png_jmpbuf(decode.png)))
        return false;
    DecodeImage(decode);
    return true;
}

} // namespace

bool DecodePng(const std::vector<uint8_t>& bytes, PngImage& image, std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    PngDecode decode;
    decode.bytes = &bytes;
    decode.image = &image;
    decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, KeepError, IgnoreWarning);
    decode.info = decode.png ? png_create_info_struct(decode.png) : nullptr;
    if (!decode.png || !decode.info) {
        png_destroy_read_struct(&decode.png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    const bool decoded = RunDecode(decode);
    png_destroy_read_struct(&decode.png, &decode.info, nullptr);
    if (!decoded) {
        image = PngImage{};
        error = "malformed PNG: " + decode.message;
    }
    return decoded;
}
