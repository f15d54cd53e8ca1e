// One-bit bitmaps as PNG files, so that a developer can look at what a test
// drew: with ZIDIRID_BITMAP_DIR set, `keepBitmapIfAsked` writes the bitmap
// there, named after the running test and the case a table names. The tests themselves assert pixels.
#pragma once

#include "platform/Bitmap.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A grey PNG of one bit per pixel, black where the bitmap is; false when
// the file cannot be written.
inline bool writeBitmapPng(const platform::Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty())
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_GRAY;
    // The simplified API takes a byte per pixel.
    std::vector<png_byte> grey(static_cast<std::size_t>(bitmap.width()) * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            grey[static_cast<std::size_t>(y) * bitmap.width() + x] = bitmap.isBlack(x, y) ? 0 : 255;
    return png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr) != 0;
}

inline void keepBitmapIfAsked(const platform::Bitmap* bitmap, const std::string& tableCase = std::string()) {
    const char* dir = std::getenv("ZIDIRID_BITMAP_DIR");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (dir == nullptr || bitmap == nullptr || test == nullptr)
        return;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (!tableCase.empty())
        name += "." + tableCase;
    for (char& c : name)
        if (c == '/' || c == ' ')
            c = '_';
    if (!writeBitmapPng(*bitmap, std::string(dir) + "/" + name + ".png"))
        std::fprintf(stderr, "could not write %s.png into %s\n", name.c_str(), dir);
}
