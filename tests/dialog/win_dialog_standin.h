// SPDX-License-Identifier: MIT
// The user's side of the stand-in dialog services (non-Windows builds only).
//
// The stand-in's DialogBoxParamA knows template 101 of host/TAMRO_Velvane.rc:
// it builds the controls in memory, sends WM_SETFONT and WM_INITDIALOG as
// Windows does, then runs the session that a test set, in which the "user"
// clicks and types through the calls below, and finally destroys the box and
// returns the value given to EndDialog. A session that leaves the box open
// ends it as the title bar's close button would (IDCANCEL).
#pragma once

#ifdef _WIN32
#error "the stand-in dialog services exist only on builds other than Windows"
#endif

#include <functional>
#include <string>

#include "host/kit/win_dialog_services.h"

namespace velvane::standin {

using Session = std::function<void(HWND dialog)>;

// Runs inside the next DialogBoxParamA, once the dialog is initialised.
void SetNextSession(Session session);
// The next DialogBoxParamA shows nothing and returns `result`, as Windows
// does for a box it cannot create (0 for a bad owner, -1 otherwise).
void FailNextDialog(INT_PTR result);

// A mouse click: an automatic radio button becomes the one checked in its
// group, then the dialog gets WM_COMMAND with BN_CLICKED. Disabled controls
// and ended dialogs ignore it.
void Click(HWND dialog, int id);
// Keys typed into an edit control after selecting all of its text; a
// digits-only edit drops anything else. The dialog gets EN_CHANGE.
void Type(HWND dialog, int id, const std::string& keys);
// The text set as a whole (WM_SETTEXT, as a paste would), unfiltered.
void SetText(HWND dialog, int id, const std::string& text);
// Enter presses the default button (IDOK), Escape and the close button
// Cancel (IDCANCEL).
void PressEnter(HWND dialog);
void PressEscape(HWND dialog);
void CloseBox(HWND dialog);

std::string Text(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
bool IsOpen(HWND dialog);

}  // namespace velvane::standin
