// SPDX-License-Identifier: MIT
// The user at a real dialog under Wine: window messages sent to its
// controls, and keys posted into its message loop, from another thread than
// the dialog's own.
#pragma once

#include <string>

#include "host/kit/win_dialog_services.h"
#include "tests/dialog/dialog_user.h"

namespace velvane_test {

class WineUser final : public DialogUser {
 public:
  // `dialog` runs on the thread `dialogThread`.
  WineUser(HWND dialog, DWORD dialogThread) : dialog_(dialog), thread_(dialogThread) {}

  void Click(int id) override;
  void Type(int id, const std::string& keys) override;
  void SetText(int id, const std::string& text) override;
  void PressEnter() override;
  void PressEscape() override;
  void CloseBox() override;
  bool IsChecked(int id) override;
  bool IsEnabled(int id) override;
  std::string Text(int id) override;

  // A key pressed with the focus where it is, handled by the dialog's own
  // message loop; returns once the focus has moved or the box has closed
  // (false after two seconds without either).
  bool PressKey(UINT virtualKey);
  // The control that has the focus, or null.
  HWND Focus() const;
  HWND dialog() const { return dialog_; }

 private:
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }

  HWND dialog_;
  DWORD thread_;
};

// The caption of the configuration dialog, by which the session finds it.
extern const char kDialogCaption[];

}  // namespace velvane_test
