/*
 * Encodes an RGB image held in memory as PNG, onto an open stream or into a file that is committed
 * only once the encoding has succeeded. The image's rows are handed to libpng as pointers, without
 * copying pixels. An error inside libpng comes back by longjmp, with its text in a state that the
 * caller owns.
 */
#include "tools/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "tools/output_file.h"

namespace velvane::cli {
namespace {

struct PngErrorState {
  char message[200];
};

// libpng requires that an error handler never return, so the message is copied first, cut to 199
// characters, and then control jumps to the setjmp in EncodeRows.
extern "C" void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

extern "C" void OnPngWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors, since libpng leaves it by longjmp.
bool EncodeRows(png_bytep* rows, int32_t width, int32_t height, std::FILE* file,
                PngErrorState* state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(state->message, sizeof state->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when called and 1 when OnPngError jumps back, so an error in any libpng call
  // below ends in this branch. info is set before it and not changed until then, so its value
  // survives the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!info) std::snprintf(state->message, sizeof state->message, "out of memory");
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const RgbImage& image, std::FILE* file, std::string* error) {
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int32_t y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.at(0, y));
  PngErrorState state{};
  if (EncodeRows(rows.data(), image.width, image.height, file, &state)) return true;
  *error = state.message;
  return false;
}

Status WritePngFile(const RgbImage& image, const std::string& path, const std::string& what) {
  OutputFile out;
  Status opened = out.Open(path, what);
  if (!opened.ok()) return opened;
  std::string error;
  if (!EncodePng(image, out.file(), &error)) {
    return Status::InputError("cannot write " + what + " " + Quote(path, 200) + ": " + error);
  }
  return out.Commit();
}

}  // namespace velvane::cli
