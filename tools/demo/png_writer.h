// SPDX-License-Identifier: MIT
// PNG files through libpng.
#pragma once

#include <cstdio>
#include <string>

#include "tools/demo/rgb_image.h"
#include "tools/status.h"

namespace velvane::cli {

// Encodes `image` as an 8-bit RGB PNG into `file`; false with a message when
// libpng fails.
bool EncodePng(const RgbImage& image, std::FILE* file, std::string* error);

// Writes the PNG file `path` whole or not at all (see OutputFile).
Status WritePngFile(const RgbImage& image, const std::string& path, const std::string& what);

}  // namespace velvane::cli
