#include "ofd/render/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <string>

namespace ofd {
namespace {

struct Sink {
  std::vector<std::uint8_t>* out;
  std::string error;
};

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + length);
}

void flush(png_structp) {}

void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  sink->error = message ? message : "PNG encoding failed";
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The libpng part, kept free of objects with destructors: libpng reports
// errors by a long jump back to the setjmp here.
bool encode(std::uint32_t width, std::uint32_t height, const PngRowSource& rows, int level, int color_type,
            std::uint8_t* row, Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
  if (png == nullptr) {
    sink.error = "cannot make a PNG writer";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (sink.error.empty()) sink.error = "cannot make a PNG writer";
    return false;
  }
  png_set_write_fn(png, &sink, append, flush);
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) {
    rows(y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> write_png(std::uint32_t width, std::uint32_t height, const PngRowSource& rows,
                                            PngSpeed speed, PngPixels pixels) {
  if (width == 0 || height == 0 || width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX) {
    return std::unexpected(OfdError::conversion("no pixels to encode"));
  }
  std::vector<std::uint8_t> out;
  // Rendered pages compress to a few percent of their pixels; start there.
  out.reserve(static_cast<std::size_t>(width) * height / 8 + 1024);
  const bool rgb = pixels == PngPixels::kRgb;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (rgb ? 3 : 4));
  Sink sink{&out, {}};
  const int level = speed == PngSpeed::kFastest ? Z_BEST_SPEED : 3;
  const int color_type = rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  if (!encode(width, height, rows, level, color_type, row.data(), sink)) {
    return std::unexpected(OfdError::conversion(sink.error));
  }
  return out;
}

}  // namespace ofd
