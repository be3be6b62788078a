// SPDX-License-Identifier: MIT
#include "host/kit/vdx_dialog.h"

#ifdef _WIN32
// The linker's symbol for the start of this module's image, which is its
// module handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;
#endif

INT_PTR VDXVideoFilterDialog::Show(HINSTANCE module, LPCSTR templateName, HWND parent) {
  return DialogBoxParamA(module, templateName, parent, StaticDlgProc,
                         reinterpret_cast<LPARAM>(this));
}

// The object's address travels in WM_INITDIALOG's lParam and is kept in the
// window's user data for every later message. Messages that come before it
// (WM_SETFONT and the like) find no object and get FALSE.
INT_PTR CALLBACK VDXVideoFilterDialog::StaticDlgProc(HWND window, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
  VDXVideoFilterDialog* dialog;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<VDXVideoFilterDialog*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
    dialog->mhdlg = window;
  } else {
    dialog = reinterpret_cast<VDXVideoFilterDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  return dialog != nullptr ? dialog->DlgProc(message, wParam, lParam) : FALSE;
}

HINSTANCE ThisModule() {
#ifdef _WIN32
  return reinterpret_cast<HINSTANCE>(&__ImageBase);
#else
  return nullptr;
#endif
}
