// SPDX-License-Identifier: MIT
// ConfigureAsUser under Wine: through the configure callback of the real
// TAMRO_Velvane.vdf, loaded and registered by the test host.

#include <gtest/gtest.h>

#include "tests/dialog/dialog_user.h"
#include "tests/host/test_host.h"

namespace velvane_test {

ConfigureOutcome ConfigureAsUser(const velvane::Settings& opening, const UserActions& actions,
                                 bool withPreview) {
  ConfigureOutcome outcome;
  TestHost host;
  FilterInstance filter(host);
  filter.Config(opening);
  if (withPreview) filter.activation().preview = &outcome.preview;
  int32_t result = -1;
  ShowWithUser([&] { result = filter.Configure(nullptr); }, actions);
  EXPECT_TRUE(result == 0 || result == 1) << "configure gave " << result;
  outcome.accepted = result == 0;
  outcome.settings = filter.object().data.settings;
  EXPECT_EQ(host.errorCalls(), 0);
  return outcome;
}

}  // namespace velvane_test
