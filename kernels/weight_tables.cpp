// SPDX-License-Identifier: MIT
#include "kernels/weight_tables.h"

namespace velvane {

void WeightTables::Fill() {
  // 3 * 256 = 768 ends the loop, so i covers byte values 0 to 255.
  for (int i = 0; 3 * i < 768; ++i) {
    mul3[i] = static_cast<uint16_t>(3 * i);
    mul5[i] = static_cast<uint16_t>(5 * i);
    mul7[i] = static_cast<uint16_t>(7 * i);
  }
}

}  // namespace velvane
