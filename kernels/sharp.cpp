// SPDX-License-Identifier: MIT
// The scalar frame routines of the sharp filter.
#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

VELVANE_DEFINE_SHARP_ROUTINES(PlainSharpRows, )

}  // namespace velvane
