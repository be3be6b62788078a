// SPDX-License-Identifier: MIT
// The kit's dialog base class: a modal dialog box from a template in this
// module's resources, whose messages reach the object's dialog procedure.
#pragma once

#include "host/kit/win_dialog_services.h"

class VDXVideoFilterDialog {
 public:
  VDXVideoFilterDialog() = default;
  VDXVideoFilterDialog(const VDXVideoFilterDialog&) = delete;
  VDXVideoFilterDialog& operator=(const VDXVideoFilterDialog&) = delete;

  // Shows the template modally, owned by `parent`, and returns what
  // DialogBoxParamA returns: the value given to EndDialog, or 0 or -1 when
  // the box could not be shown.
  INT_PTR Show(HINSTANCE module, LPCSTR templateName, HWND parent);

  // The dialog's window while it is open (from WM_INITDIALOG on).
  HWND window() const { return mhdlg; }

 protected:
  ~VDXVideoFilterDialog() = default;

  // Gets every message from WM_INITDIALOG on; the result is the dialog
  // procedure's (TRUE when the message was handled).
  virtual INT_PTR DlgProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  HWND mhdlg = nullptr;

 private:
  static INT_PTR CALLBACK StaticDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The module whose resources hold the dialog templates: the plug-in itself
// (or the program it is linked into). Null on builds other than Windows.
HINSTANCE ThisModule();
