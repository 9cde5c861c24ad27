/*
 * Reads PNG files into pictures of 8-bit RGB and writes such pictures back, using libpng. Both
 * directions report failure by returning false with a message in error. Inside libpng an error
 * jumps back to the setjmp branch, which frees the libpng structures; the file closes itself on
 * return.
 */
#include "picture.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace xcheck {

// Black, three bytes a pixel. The cast makes the product size_t before it is multiplied, so large
// sizes do not wrap at 32 bits.
Picture Blank(uint32_t width, uint32_t height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(size_t(width) * height * 3, 0);
    return p;
}

namespace {
// unique_ptr calls this only for a non-null pointer, so a failed fopen is never closed.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp, so that a jump back does not skip its destructor.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a readable PNG file: " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Palette, low-depth grey, 16-bit and alpha input are all brought to three bytes a pixel.
    // Alpha is dropped, not blended. png_read_update_info must follow these calls for the row size
    // below to reflect them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture = Blank(png_get_image_width(png, info), png_get_image_height(png, info));
    // The rows are written straight into picture, so a longer row would overrun its buffer.
    if (png_get_rowbytes(png, info) != size_t(picture.width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "unexpected pixel layout in " + path;
        return false;
    }
    for (uint32_t y = 0; y < picture.height; ++y) rows.push_back(picture.At(0, y));
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "PNG encoding failed for " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.At(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace xcheck
