// Reads a PNG written by the test PC (8-bit RGB) back for a test to look at.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>

#include "testpc/machine.h"

namespace png_file {

// Width and height 0 when the file cannot be read.
inline testpc::RgbImage Read(const std::string& file) {
    testpc::RgbImage img;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return img;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return testpc::RgbImage{};
    }
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    img.width = int(png_get_image_width(png, info));
    img.height = int(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < img.height; ++y) img.rgb.insert(img.rgb.end(), rows[y], rows[y] + img.width * 3);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return img;
}

}  // namespace png_file
