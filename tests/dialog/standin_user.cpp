// SPDX-License-Identifier: MIT
// The user's side natively: the stand-in dialog services run the session
// inside DialogBoxParamA.

#include <gtest/gtest.h>

#include "tests/dialog/win_dialog_standin.h"
#include "tests/dialog/dialog_user.h"

namespace velvane_test {
namespace {

namespace standin = velvane::standin;

class StandinUser final : public DialogUser {
 public:
  explicit StandinUser(HWND dialog) : dialog_(dialog) {}

  void Click(int id) override { standin::Click(dialog_, id); }
  void Type(int id, const std::string& keys) override { standin::Type(dialog_, id, keys); }
  void SetText(int id, const std::string& text) override { standin::SetText(dialog_, id, text); }
  void PressEnter() override { standin::PressEnter(dialog_); }
  void PressEscape() override { standin::PressEscape(dialog_); }
  void CloseBox() override { standin::CloseBox(dialog_); }
  bool IsChecked(int id) override { return standin::IsChecked(dialog_, id); }
  bool IsEnabled(int id) override { return standin::IsEnabled(dialog_, id); }
  std::string Text(int id) override { return standin::Text(dialog_, id); }

 private:
  HWND dialog_;
};

}  // namespace

void ShowWithUser(const std::function<void()>& show, const UserActions& actions) {
  bool opened = false;
  standin::SetNextSession([&](HWND dialog) {
    opened = true;
    StandinUser user(dialog);
    actions(user);
  });
  show();
  // Drops a session that no box has picked up. It refers to locals of this function and must not
  // be left for a later box to run.
  standin::SetNextSession(nullptr);
  EXPECT_TRUE(opened) << "no dialog box opened";
}

}  // namespace velvane_test
