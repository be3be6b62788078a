// SPDX-License-Identifier: MIT
#include "host/setting_strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace velvane::host {

namespace {

// Pieces of the setting string, by outputFormat and by convertMode. The
// pieces of the two detecting modes carry the threshold.
constexpr const char* kOutputPieces[] = {
    " Output : YUY2",
    " Output : UYVY",
    " Output : Planar 4:2:2",
};
constexpr const char* kModePieces[] = {
    " Mode : Progressive",
    " Mode : Interlaced",
    " Mode : Automatic Threshold : %d",
    " Mode : Test Threshold : %d",
};

template <size_t N>
const char* PieceFor(const char* const (&pieces)[N], uint8_t value) {
  return value < N ? pieces[value] : nullptr;
}

}  // namespace

void FormatBounded(char* buffer, int32_t size, const char* format, ...) {
  if (size <= 0) return;
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, static_cast<size_t>(size), format, arguments);
  va_end(arguments);
  // Terminate a cut or failed text even where the C library does not.
  if (written < 0) {
    buffer[0] = '\0';
  } else if (written >= size) {
    buffer[size - 1] = '\0';
  }
}

void FormatSettingString(const Settings& settings, char* buffer, int32_t size) {
  const char* modePiece = PieceFor(kModePieces, settings.convertMode);
  if (!modePiece) {
    FormatBounded(buffer, size, "%s", "");
    return;
  }
  // The pieces hold no conversion but the threshold's, so the composed text
  // is a safe format for it. The longest composition has 54 characters.
  char work[256] = "";
  if (const char* outputPiece = PieceFor(kOutputPieces, settings.outputFormat))
    std::strncat(work, outputPiece, sizeof(work) - 1);
  std::strncat(work, modePiece, sizeof(work) - 1 - std::strlen(work));
  FormatBounded(buffer, size, work, static_cast<int>(settings.threshold));
}

void FormatScriptString(const Settings& settings, char* buffer, int32_t size) {
  FormatBounded(buffer, size, "Config(%d, %d, %d)", static_cast<int>(settings.outputFormat),
                static_cast<int>(settings.convertMode), static_cast<int>(settings.threshold));
}

}  // namespace velvane::host
