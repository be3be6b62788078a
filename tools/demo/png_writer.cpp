// SPDX-License-Identifier: MIT
#include "tools/demo/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "tools/io/output_file.h"

namespace velvane::cli {
namespace {

// Turns an RGB image into a PNG through libpng and reports failures as text. EncodePng builds the
// row pointers and a PngState, which libpng hands back to the callbacks as both error pointer and
// I/O pointer, and EncodeRows makes the libpng calls in their required order. A failed write
// leaves its errno in the state; the error callback then formats the message and jumps back into
// EncodeRows.
struct PngState {
  std::FILE* file;
  int writeError;  // errno of a failed write; 0 when none failed
  char message[200];
};

// libpng requires that an error handler does not return, so this one ends in a jump to the setjmp
// in EncodeRows. The text is copied into the state first, cut to 199 characters if longer.
extern "C" void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  if (state->writeError != 0) {
    std::snprintf(state->message, sizeof state->message, "%s: %s", message,
                  std::strerror(state->writeError));
  } else {
    std::snprintf(state->message, sizeof state->message, "%s", message);
  }
  png_longjmp(png, 1);
}

extern "C" void OnPngWarning(png_structp, png_const_charp) {}

// Writes as libpng's default writer does, and keeps the system's reason for
// a failure.
extern "C" void WritePngData(png_structp png, png_bytep data, size_t size) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  // Cleared first so that an old errno is not taken for the cause. If fwrite fails without setting
  // one, EIO stands in, which keeps writeError nonzero for OnPngError.
  errno = 0;
  if (std::fwrite(data, 1, size, state->file) != size) {
    state->writeError = errno != 0 ? errno : EIO;
    png_error(png, "Write Error");
  }
}

// Errors of the final flush are the caller's to report, when it closes the file.
extern "C" void FlushPngData(png_structp png) {
  std::fflush(static_cast<PngState*>(png_get_io_ptr(png))->file);
}

// Kept free of objects with destructors, since libpng leaves it by longjmp.
bool EncodeRows(png_bytep* rows, int32_t width, int32_t height, PngState* state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(state->message, sizeof state->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(state->message, sizeof state->message, "out of memory");
    return false;
  }
  // An error in the calls below comes back here with a nonzero value. No code changes png or info
  // between setjmp and the jump, so both are still valid to destroy.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, state, WritePngData, FlushPngData);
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
  // The vector lives here and not in EncodeRows, so the jump does not skip its destructor.
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int32_t y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.at(0, y));
  PngState state{file, 0, {}};
  if (EncodeRows(rows.data(), image.width, image.height, &state)) return true;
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
  // Reached only with a complete picture, since an encoding error returns before it.
  return out.Commit();
}

}  // namespace velvane::cli
