// SPDX-License-Identifier: MIT
// The main of the test programs that run under Wine.
#pragma once

#include <string>

namespace velvane_test {

// The value of a "--name=value" argument of the test program, or "" when it
// was not given.
std::string TestArgument(const std::string& name);

}  // namespace velvane_test
