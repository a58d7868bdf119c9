/*
 * Encodes a pixel buffer as a PNG through libpng and turns libpng's longjmp errors into
 * exceptions. The file handle closes itself on each way out, while the libpng structs are freed by
 * hand before a throw and at the end.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

void WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng init failed");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows are read straight from the vector, so Rgba must be four bytes in r, g, b, a order.
    png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[size_t(y) * width]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}
