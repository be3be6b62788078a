// SPDX-License-Identifier: MIT
#pragma once

namespace velvane {

// Byte order of a packed 4:2:2 pair: Y0 U Y1 V, or U Y0 V Y1.
enum class PackedOrder { YUY2, UYVY };

}  // namespace velvane
