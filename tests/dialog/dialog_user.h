// SPDX-License-Identifier: MIT
// The configuration dialog as a user meets it, the same on every platform:
// natively over the stand-in dialog services, under Wine over real windows.
// The behaviour tests (dialog_behaviour_test.cpp) are written against this
// and run on both.
#pragma once

#include <functional>
#include <string>

#include "core/settings.h"
#include "host/kit/host_records.h"

namespace velvane_test {

// What a user does at an open dialog, and what they see there.
class DialogUser {
 public:
  virtual ~DialogUser() = default;

  // A mouse click on a button (nothing on a disabled one).
  virtual void Click(int id) = 0;
  // Selects the whole text of an edit control, then types `keys` into it.
  virtual void Type(int id, const std::string& keys) = 0;
  // Puts `text` into an edit control as a whole, as a paste would.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual void PressEnter() = 0;
  virtual void PressEscape() = 0;
  // The close button of the title bar.
  virtual void CloseBox() = 0;

  virtual bool IsChecked(int id) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual std::string Text(int id) = 0;
};

using UserActions = std::function<void(DialogUser&)>;

// Calls `show`, which opens a dialog box and returns once the box has
// closed, with `actions` as the user while the box is open. Should the
// actions leave the box open, the close button closes it. A call of `show`
// that opens no box fails the test. The actions run on the calling thread.
void ShowWithUser(const std::function<void()>& show, const UserActions& actions);

// A preview interface that counts how the dialog uses it.
class RecordingPreview final : public velvane::host::FilterPreview {
 public:
  void Reserved1() override { ++otherCalls; }
  void Reserved2() override { ++otherCalls; }
  void Reserved3() override { ++otherCalls; }
  void Reserved4() override { ++otherCalls; }
  void Reserved5() override { ++otherCalls; }
  void Reserved6() override { ++otherCalls; }
  void Reserved7() override { ++otherCalls; }
  void Reserved8() override { ++otherCalls; }
  void BindPreviewButton(void* window) override { window == nullptr ? ++unbinds : ++binds; }

  int unbinds = 0;
  int binds = 0;
  int otherCalls = 0;
};

// What one configure call did.
struct ConfigureOutcome {
  bool accepted = false;
  velvane::Settings settings;
  RecordingPreview preview;  // unused when the call had no preview
};

// Configures a filter whose settings are `opening`, with `actions` as the
// user (through ShowWithUser), with or without a preview interface.
ConfigureOutcome ConfigureAsUser(const velvane::Settings& opening, const UserActions& actions,
                                 bool withPreview = true);

}  // namespace velvane_test
