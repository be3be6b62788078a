// SPDX-License-Identifier: MIT
// Stand-in for the ten Windows dialog services, for builds other than Windows.
// Controls are records in memory; a window handle points at one of them.

#include "tests/dialog/win_dialog_standin.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/resource.h"

namespace {

// Imitates a modal dialog box in memory, so that dialog code can run without a window system.
// DialogBoxParamA builds the box from a fixed table, sends the opening messages, runs the session
// registered beforehand as the user, and sends the closing messages before it returns. The user
// functions change a control record first and then notify the dialog procedure, which answers
// through the imitated Windows calls on the same records. The pending session and the forced
// failure are globals, and each serves one opening.
enum class ControlKind { Dialog, PushButton, AutoRadioButton, GroupBox, Edit, Static };

// Template 101 as far as behaviour goes: kind, id, text, whether the control
// starts a group, whether it takes digits only. Template order.
struct ControlTemplate {
  ControlKind kind;
  int id;
  const char* text;
  bool startsGroup;
  bool digitsOnly;
};

// Each group box stands after its own radio buttons, so the order decides the grouping. The output
// buttons belong to the group that begins with the first control, and the mode buttons to the one
// begun by the output group box. Moving a row can merge or split groups.
constexpr ControlTemplate kConfigDialog[] = {
    {ControlKind::PushButton, IDOK, "OK", false, false},
    {ControlKind::PushButton, IDCANCEL, "Cancel", false, false},
    {ControlKind::AutoRadioButton, IDC_OUTPUT_YUY2, "YUY2", false, false},
    {ControlKind::AutoRadioButton, IDC_OUTPUT_UYVY, "UYVY", false, false},
    {ControlKind::AutoRadioButton, IDC_OUTPUT_PLANAR422, "Planar 4:2:2", false, false},
    {ControlKind::GroupBox, IDC_OUTPUT_GROUP, "Output format", true, false},
    {ControlKind::AutoRadioButton, IDC_MODE_PROGRESSIVE, "Progressive", false, false},
    {ControlKind::AutoRadioButton, IDC_MODE_INTERLACED, "Interlaced", false, false},
    {ControlKind::AutoRadioButton, IDC_MODE_AUTOMATIC, "Automatic", false, false},
    {ControlKind::AutoRadioButton, IDC_MODE_TEST, "Test", false, false},
    {ControlKind::GroupBox, IDC_MODE_GROUP, "Convert mode", true, false},
    {ControlKind::Edit, IDC_THRESHOLD, "", false, true},
    {ControlKind::Static, IDC_THRESHOLD_LABEL, "Threshold", true, false},
};

constexpr int kWmNcDestroy = 0x0082;

}  // namespace

// One record type serves the box and its controls, since a handle may point at either. The kind
// tells them apart.
struct HWND__ {
  ControlKind kind = ControlKind::Dialog;
  int id = 0;
  bool startsGroup = false;
  bool digitsOnly = false;
  bool enabled = true;
  UINT check = BST_UNCHECKED;
  std::string text;
  LONG_PTR userData = 0;

  // Dialog only: its controls in template order, its procedure and its end.
  std::vector<std::unique_ptr<HWND__>> controls;
  DLGPROC procedure = nullptr;
  // Set by EndDialog. From then on the user functions that change the box do nothing, but the
  // record lives until the closing messages have been sent.
  bool ended = false;
  INT_PTR result = 0;
};

namespace {

// Moved out by the next box that opens, so a session runs at most once.
velvane::standin::Session g_nextSession;
bool g_failNext = false;
INT_PTR g_failResult = -1;

HWND__* FindControl(HWND dialog, int id) {
  // A control's handle is refused here, as only the box holds a list of controls. Callers get null
  // for that and for an unknown id alike.
  if (dialog == nullptr || dialog->kind != ControlKind::Dialog) return nullptr;
  for (const auto& control : dialog->controls)
    if (control->id == id) return control.get();
  return nullptr;
}

INT_PTR Send(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The call is direct, so the procedure has finished before the user function goes on. It is
  // never null, as DialogBoxParamA rejects that before building the box.
  return dialog->procedure(dialog, message, wParam, lParam);
}

void Notify(HWND dialog, HWND__* control, UINT code) {
  Send(dialog, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<LPARAM>(control));
}

// A radio group runs from a control that starts a group (or the first
// control) up to the next one that does.
void CheckInGroup(HWND dialog, HWND__* chosen) {
  auto& controls = dialog->controls;
  // The search has no end check: the chosen control must belong to this dialog, as the one Click
  // passes does.
  size_t index = 0;
  while (controls[index].get() != chosen) ++index;
  // Choosing Interlaced, at index 7, walks back to the output group box at 5 and forward to the
  // mode group box at 10. Only the four mode buttons lie between, so the output choice stays.
  size_t first = index;
  while (first > 0 && !controls[first]->startsGroup) --first;
  size_t end = index + 1;
  while (end < controls.size() && !controls[end]->startsGroup) ++end;
  for (size_t i = first; i < end; ++i)
    if (controls[i]->kind == ControlKind::AutoRadioButton) controls[i]->check = BST_UNCHECKED;
  // Comes after the loop, which clears the chosen button too.
  chosen->check = BST_CHECKED;
}

// Digits with optional blanks around them, up to 2^32 - 1; as Windows, a
// signed read also takes a leading minus.
bool ParseInteger(const std::string& text, bool isSigned, UINT* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t digitsStart = i;
  uint64_t number = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number = number * 10 + static_cast<uint64_t>(text[i] - '0');
    // Checking after every digit keeps the 64-bit number from overflowing however long the text
    // is. 4294967295 passes, and 4294967296 fails at its last digit.
    if (number > UINT32_MAX) return false;
    ++i;
  }
  // At least one digit is needed, so an empty text and a lone minus both fail.
  if (i == digitsStart) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  // The negative range reaches one further: 2147483648 fails in a signed read but -2147483648
  // passes. A negative number is then stored by wrapping, so -1 becomes 0xffffffff.
  if (isSigned && number > (negative ? 0x80000000u : 0x7fffffffu)) return false;
  *value = static_cast<UINT>(negative ? 0u - number : number);
  return true;
}

}  // namespace

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND, DLGPROC procedure,
                        LPARAM initParam) {
  // The failure is used up here, before any message is sent or the pending session is touched.
  if (g_failNext) {
    g_failNext = false;
    return g_failResult;
  }
  if (templateName != MAKEINTRESOURCEA(IDD_VELVANE_CONFIG) || procedure == nullptr) return -1;

  // The box lives on the stack, so its handle and those of its controls are valid only until this
  // function returns.
  HWND__ dialog;
  dialog.procedure = procedure;
  for (const ControlTemplate& t : kConfigDialog) {
    auto control = std::make_unique<HWND__>();
    control->kind = t.kind;
    control->id = t.id;
    control->text = t.text;
    control->startsGroup = t.startsGroup;
    control->digitsOnly = t.digitsOnly;
    // Controls are allocated one by one, so their addresses, which serve as handles, stay put when
    // the vector grows.
    dialog.controls.push_back(std::move(control));
  }

  // As Windows: the font first, then WM_INITDIALOG with the first control
  // that takes the focus.
  Send(&dialog, WM_SETFONT, 0, FALSE);
  Send(&dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(dialog.controls[0].get()), initParam);

  // Taken out before it runs, so a box opened from within the session would not run it again. The
  // global is then cleared explicitly, since a moved-from std::function has no specified content.
  velvane::standin::Session session = std::move(g_nextSession);
  g_nextSession = nullptr;
  if (session) session(&dialog);
  // A session that leaves the box open, or a missing one, ends in the close button. If the
  // procedure ignores that as well, the result is -1.
  if (!dialog.ended) velvane::standin::CloseBox(&dialog);
  const INT_PTR result = dialog.ended ? dialog.result : -1;

  Send(&dialog, WM_DESTROY, 0, 0);
  Send(&dialog, kWmNcDestroy, 0, 0);
  return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  // Only the first call counts: a second one returns FALSE and keeps the first result.
  if (dialog == nullptr || dialog->kind != ControlKind::Dialog || dialog->ended) return FALSE;
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (window == nullptr || index != GWLP_USERDATA) return 0;
  const LONG_PTR previous = window->userData;
  window->userData = value;
  return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  if (window == nullptr || index != GWLP_USERDATA) return 0;
  return window->userData;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND__* control = FindControl(dialog, id);
  if (control == nullptr || control->kind != ControlKind::AutoRadioButton) return FALSE;
  control->check = check;
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND__* control = FindControl(dialog, id);
  return control != nullptr ? control->check : BST_UNCHECKED;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  HWND__* control = FindControl(dialog, id);
  if (control == nullptr) return FALSE;
  // A signed write shows the same bits as a negative number: 0xffffffff gives "-1" instead of
  // "4294967295".
  control->text = isSigned ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
  return TRUE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  HWND__* control = FindControl(dialog, id);
  UINT value = 0;
  const bool ok = control != nullptr && ParseInteger(control->text, isSigned != FALSE, &value);
  // The flag is optional. It is what separates a real 0 from a failed read, as both return 0.
  if (translated != nullptr) *translated = ok ? TRUE : FALSE;
  return ok ? value : 0;
}

HWND GetDlgItem(HWND dialog, int id) { return FindControl(dialog, id); }

BOOL EnableWindow(HWND window, BOOL enable) {
  if (window == nullptr) return FALSE;
  // As in Windows, the return value tells whether the window was disabled before the call, not
  // whether the call worked.
  const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  window->enabled = enable != FALSE;
  return wasDisabled;
}

namespace velvane::standin {

void SetNextSession(Session session) { g_nextSession = std::move(session); }

void FailNextDialog(INT_PTR result) {
  g_failNext = true;
  g_failResult = result;
}

void Click(HWND dialog, int id) {
  HWND__* control = FindControl(dialog, id);
  if (control == nullptr || !control->enabled || dialog->ended) return;
  // The check marks change before the notification, so the procedure already sees the new choice
  // when it handles the click.
  if (control->kind == ControlKind::AutoRadioButton) CheckInGroup(dialog, control);
  Notify(dialog, control, BN_CLICKED);
}

void Type(HWND dialog, int id, const std::string& keys) {
  HWND__* control = FindControl(dialog, id);
  if (control == nullptr || control->kind != ControlKind::Edit || !control->enabled ||
      dialog->ended)
    return;
  // Typing replaces the old text, so typing no keys empties the field. One EN_CHANGE follows for
  // the whole text, not one for each key.
  control->text.clear();
  for (char key : keys)
    if (!control->digitsOnly || std::isdigit(static_cast<unsigned char>(key)))
      control->text += key;
  Notify(dialog, control, EN_CHANGE);
}

void SetText(HWND dialog, int id, const std::string& text) {
  HWND__* control = FindControl(dialog, id);
  // Unlike Type, this ignores the digits-only rule and also works on a disabled control.
  if (control == nullptr || dialog->ended) return;
  control->text = text;
  if (control->kind == ControlKind::Edit) Notify(dialog, control, EN_CHANGE);
}

void PressEnter(HWND dialog) { Click(dialog, IDOK); }

void PressEscape(HWND dialog) {
  if (dialog == nullptr || dialog->ended) return;
  // Sent straight to the procedure instead of through Click, so Escape works whatever the state of
  // the Cancel button.
  Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
       reinterpret_cast<LPARAM>(FindControl(dialog, IDCANCEL)));
}

void CloseBox(HWND dialog) {
  if (dialog == nullptr || dialog->ended) return;
  // The dialog procedure may handle WM_CLOSE itself; otherwise the default
  // dialog procedure turns it into Cancel.
  if (Send(dialog, WM_CLOSE, 0, 0) == FALSE) PressEscape(dialog);
}

std::string Text(HWND dialog, int id) {
  HWND__* control = FindControl(dialog, id);
  return control != nullptr ? control->text : std::string();
}

bool IsEnabled(HWND dialog, int id) {
  HWND__* control = FindControl(dialog, id);
  return control != nullptr && control->enabled;
}

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

bool IsOpen(HWND dialog) { return dialog != nullptr && !dialog->ended; }

}  // namespace velvane::standin
