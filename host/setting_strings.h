// SPDX-License-Identifier: MIT
// The texts the host keeps for a filter: the setting string shown in its
// filter list, and the script string that its scripts replay through the
// "Config" command.
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace velvane::host {

// printf into a buffer of `size` bytes. A text that does not fit is cut to
// size - 1 characters and terminated; a size of 0 or less writes nothing.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
void FormatBounded(char* buffer, int32_t size, const char* format, ...);

// " Output : YUY2 Mode : Progressive" and the like. A mode outside its list
// gives an empty text; an output format outside its list leaves its piece out.
void FormatSettingString(const Settings& settings, char* buffer, int32_t size);

// "Config(0, 0, 4)": the script command that restores the settings.
void FormatScriptString(const Settings& settings, char* buffer, int32_t size);

}  // namespace velvane::host
