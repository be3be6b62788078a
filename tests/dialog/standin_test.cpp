// SPDX-License-Identifier: MIT
// What only the stand-in can show: a dialog box that cannot be shown, and the
// stand-in's own number reading.

#include <gtest/gtest.h>

#include "core/velvane_data.h"
#include "host/resource.h"
#include "host/velvane_dialog.h"
#include "tests/dialog/win_dialog_standin.h"
#include "tests/dialog/dialog_user.h"

namespace velvane_test {
namespace {

TEST(DialogStandin, ABoxThatCannotBeShownCountsAsCancelled) {
  for (INT_PTR failure : {INT_PTR{-1}, INT_PTR{0}}) {
    SCOPED_TRACE("DialogBoxParamA returns " + std::to_string(failure));
    TAMRO_VelvaneData data;
    data.settings.outputFormat = 2;
    data.settings.convertMode = 3;
    data.settings.threshold = 77;
    RecordingPreview preview;
    TAMRO_VelvaneDialog dialog(data, &preview);
    velvane::standin::FailNextDialog(failure);
    EXPECT_FALSE(dialog.ShowModal(nullptr));
    EXPECT_EQ(data.settings.outputFormat, 2);
    EXPECT_EQ(data.settings.convertMode, 3);
    EXPECT_EQ(data.settings.threshold, 77);
    // The preview is not even unbound, since a box that never opened receives no messages.
    EXPECT_EQ(preview.unbinds + preview.binds + preview.otherCalls, 0);
  }
}

TEST(DialogStandin, ReadsNumbersAsWindowsDoes) {
  const struct {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } cases[] = {
      {"0", FALSE, TRUE, 0},           {"42", FALSE, TRUE, 42},
      {" 42 ", FALSE, TRUE, 42},       {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0},
      {"-1", FALSE, FALSE, 0},         {"-1", TRUE, TRUE, 0xffffffffu},
      {"12a", FALSE, FALSE, 0},        {"2147483648", TRUE, FALSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // These starting values match no expected result, so a call that failed to write either one
    // would be noticed.
    UINT value = 1;
    BOOL translated = 2;
    velvane::standin::SetNextSession([&](HWND dialog) {
      // SetText bypasses the digits-only filter, which lets blanks, a minus sign and letters reach
      // the number reading.
      velvane::standin::SetText(dialog, IDC_THRESHOLD, c.text);
      value = GetDlgItemInt(dialog, IDC_THRESHOLD, &translated, c.isSigned);
      velvane::standin::CloseBox(dialog);
    });
    TAMRO_VelvaneData data;
    TAMRO_VelvaneDialog dialog(data, nullptr);
    dialog.ShowModal(nullptr);
    EXPECT_EQ(translated, c.translated);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
}  // namespace velvane_test
