// SPDX-License-Identifier: MIT
#include "tools/status.h"

namespace velvane::cli {

// Copies printable bytes and turns the rest, the backslash included, into two hex digits, so a
// backslash in the output always starts an escape: a tab becomes \x09 and a backslash \x5c.
std::string Quote(const char* data, size_t size, size_t limit) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "'";
  const size_t shown = size < limit ? size : limit;
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (shown < size) out += "...";
  out += "'";
  return out;
}

}  // namespace velvane::cli
