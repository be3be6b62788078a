// The configuration dialog as a user meets it, the same on every platform:
// natively over the stand-in dialog services, under Wine over real windows.
// The behaviour tests (dialog_behaviour_test.cpp) are written against this
// and run on both.
#pragma once

#include <functional>
#include <string>

#include "core/settings.h"
#include "host/dialog_preview.h"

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

// Acts as the user on the next dialog box that opens: from construction the
// session waits for the box, runs `actions` while it is open and, should
// they leave it open, closes it with the close button. The destructor
// returns once the session is over and fails the test if no box opened.
class UserSession {
 public:
  explicit UserSession(UserActions actions);
  ~UserSession();
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

 private:
  struct State;
  State* state_;
};

// A preview interface that counts how the dialog uses it.
class RecordingPreview final : public PreviewInterface {
 public:
  void Operation1() override { ++otherCalls; }
  void Operation2() override { ++otherCalls; }
  void Operation3() override { ++otherCalls; }
  void Operation4() override { ++otherCalls; }
  void Operation5() override { ++otherCalls; }
  void Operation6() override { ++otherCalls; }
  void Operation7() override { ++otherCalls; }
  void Operation8() override { ++otherCalls; }
  void BindButton(HWND button) override { button == nullptr ? ++unbinds : ++binds; }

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
// user (through a UserSession), with or without a preview interface.
ConfigureOutcome ConfigureAsUser(const velvane::Settings& opening, const UserActions& actions,
                                 bool withPreview = true);

}  // namespace velvane_test
