// SPDX-License-Identifier: MIT
// ConfigureAsUser through TAMRO_VelvaneDialog itself, linked into the test.

#include <gtest/gtest.h>

#include "core/velvane_data.h"
#include "host/velvane_dialog.h"
#include "tests/dialog/dialog_user.h"

namespace velvane_test {

// Runs one configuration in-process: the opening settings go into a local data object, the dialog
// edits that object under the scripted user, and the outcome returns the verdict, the final
// settings and the preview counts.
ConfigureOutcome ConfigureAsUser(const velvane::Settings& opening, const UserActions& actions,
                                 bool withPreview) {
  ConfigureOutcome outcome;
  TAMRO_VelvaneData data;
  data.settings = opening;
  TAMRO_VelvaneDialog dialog(data, withPreview ? &outcome.preview : nullptr);
  ShowWithUser([&] { outcome.accepted = dialog.ShowModal(nullptr); }, actions);
  outcome.settings = data.settings;
  return outcome;
}

}  // namespace velvane_test
