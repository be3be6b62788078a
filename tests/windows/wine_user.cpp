// SPDX-License-Identifier: MIT
#include "tests/windows/wine_user.h"

#include <gtest/gtest.h>

#include <functional>

namespace velvane_test {

// Plays the user of a modal dialog from outside its thread. ShowWithUser runs the blocking show
// call on a new thread, finds the box by caption and thread, and hands the actions a WineUser for
// it. Control messages are sent and so finish before the call returns; keys and the close command
// are posted, so they are followed by a wait for their effect.
const char kDialogCaption[] = "Velvane 1.0.0 by TAMRO";

namespace {

constexpr DWORD kPatienceMs = 10000;

// A visible dialog with our caption, made by `thread`.
HWND FindDialog(DWORD thread) {
  // Serves as result and as search position: each call continues after the window found last,
  // passing over boxes of other threads.
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, "#32770", kDialogCaption)) != nullptr)
    if (GetWindowThreadProcessId(window, nullptr) == thread && IsWindowVisible(window))
      return window;
  return nullptr;
}

// Gets a pointer to the caller's function, not a copy, so that function must outlive the thread.
DWORD WINAPI CallShow(void* show) {
  (*static_cast<const std::function<void()>*>(show))();
  return 0;
}

// Waits until `done` holds, for up to `ms` milliseconds, handling this
// thread's messages meanwhile (the dialog's thread may send some to windows
// of this one).
bool WaitFor(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start > ms) return false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(2);
  }
  return true;
}

}  // namespace

void WineUser::Click(int id) {
  HWND control = Control(id);
  if (control != nullptr && IsWindowEnabled(control)) SendMessageA(control, BM_CLICK, 0, 0);
}

void WineUser::Type(int id, const std::string& keys) {
  HWND control = Control(id);
  if (control == nullptr || !IsWindowEnabled(control)) return;
  // Selects the old text so that the first key replaces it; with no keys, a backspace deletes the
  // selection.
  SendMessageA(control, EM_SETSEL, 0, -1);
  if (keys.empty()) SendMessageA(control, WM_CHAR, VK_BACK, 1);
  for (char key : keys) SendMessageA(control, WM_CHAR, static_cast<unsigned char>(key), 1);
}

void WineUser::SetText(int id, const std::string& text) {
  // Replaces the text whole, without the enabled check and the per-character input that Type goes
  // through.
  SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void WineUser::PressEnter() { EXPECT_TRUE(PressKey(VK_RETURN)) << "Enter closed nothing"; }
void WineUser::PressEscape() { EXPECT_TRUE(PressKey(VK_ESCAPE)) << "Escape closed nothing"; }

void WineUser::CloseBox() {
  PostMessageA(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitFor([this] { return !IsWindow(dialog_); }, 2000)) << "the box stayed open";
}

bool WineUser::IsChecked(int id) {
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool WineUser::IsEnabled(int id) { return IsWindowEnabled(Control(id)) != FALSE; }

std::string WineUser::Text(int id) {
  char text[256] = {};
  SendMessageA(Control(id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

HWND WineUser::Focus() const {
  // GetFocus would see only the calling thread's windows. The size must be set before the call.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread_, &info) ? info.hwndFocus : nullptr;
}

bool WineUser::PressKey(UINT virtualKey) {
  // Taken before posting, as the dialog's thread may move the focus at once.
  HWND before = Focus();
  HWND target = before != nullptr ? before : dialog_;
  PostMessageA(target, WM_KEYDOWN, virtualKey, 1);
  PostMessageA(target, WM_KEYUP, virtualKey, 0xC0000001);
  return WaitFor([&] { return !IsWindow(dialog_) || Focus() != before; }, 2000);
}

void ShowWithUser(const std::function<void()>& show, const UserActions& actions) {
  DWORD showThread = 0;
  HANDLE thread = CreateThread(nullptr, 0, CallShow, const_cast<std::function<void()>*>(&show), 0,
                               &showThread);
  ASSERT_NE(thread, nullptr);
  HWND dialog = nullptr;
  WaitFor(
      [&] {
        dialog = FindDialog(showThread);
        // Also stops when the show call returns without ever opening a box.
        return dialog != nullptr || WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
      },
      kPatienceMs);
  EXPECT_NE(dialog, nullptr) << "no dialog box opened";
  if (dialog != nullptr) {
    WineUser user(dialog, showThread);
    actions(user);
    // The show call cannot return while the box is open, so one that the actions left open is
    // closed here.
    if (IsWindow(dialog)) user.CloseBox();
  }
  if (WaitForSingleObject(thread, kPatienceMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the dialog box call did not return";
    if (dialog != nullptr) EndDialog(dialog, 0);
    WaitForSingleObject(thread, kPatienceMs);
  }
  // Releases the handle only; it does not end the thread.
  CloseHandle(thread);
}

}  // namespace velvane_test
