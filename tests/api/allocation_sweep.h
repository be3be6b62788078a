// SPDX-License-Identifier: MIT
// Makes a converter while each of its malloc calls fails in turn, from the
// first, until one attempt needs no more than the failing call allows.
#pragma once

#include <gtest/gtest.h>
#include <velvane/velvane.h>

#include <functional>
#include <string>

#include "tests/host/allocation_trace.h"

namespace velvane_test {

struct AllocationSweep {
  bool made = false;  // an attempt made a converter
  int refusals = 0;   // attempts refused, each with out of memory and no converter
};

// At most `attempts` attempts of `create`; a refused attempt must say out of
// memory and hand back no converter.
inline AllocationSweep SweepFailingAllocations(
    int attempts, const std::function<velvane_status(velvane_converter**)>& create) {
  AllocationSweep sweep;
  for (int failing = 1; failing <= attempts && !sweep.made; ++failing) {
    SCOPED_TRACE("malloc call " + std::to_string(failing) + " fails");
    velvane_converter* converter = nullptr;
    velvane_status status;
    {
      AllocationTrace trace(failing);
      status = create(&converter);
    }
    if (status == VELVANE_OK) {
      sweep.made = true;
      velvane_converter_destroy(converter);
    } else {
      EXPECT_EQ(status, VELVANE_ERROR_OUT_OF_MEMORY);
      EXPECT_EQ(converter, nullptr);
      ++sweep.refusals;
    }
  }
  return sweep;
}

}  // namespace velvane_test
