// SPDX-License-Identifier: MIT
#include "host/velvane_dialog.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "host/resource.h"

namespace {

constexpr int kOutputButtons[] = {IDC_OUTPUT_YUY2, IDC_OUTPUT_UYVY, IDC_OUTPUT_PLANAR422};
constexpr int kModeButtons[] = {IDC_MODE_PROGRESSIVE, IDC_MODE_INTERLACED, IDC_MODE_AUTOMATIC,
                                IDC_MODE_TEST};

constexpr INT_PTR kEndedWithOk = 1;
constexpr INT_PTR kEndedWithCancel = 0;

// The setting of the checked button of `buttons` (of the last one, should
// several be), or `current` when none is checked.
template <size_t N>
uint8_t CheckedValue(HWND dialog, const int (&buttons)[N], uint8_t current) {
  uint8_t value = current;
  for (size_t i = 0; i < N; ++i)
    if (IsDlgButtonChecked(dialog, buttons[i]) == BST_CHECKED) value = static_cast<uint8_t>(i);
  return value;
}

}  // namespace

TAMRO_VelvaneDialog::TAMRO_VelvaneDialog(TAMRO_VelvaneData& data,
                                         velvane::host::FilterPreview* preview)
    : data_(data), saved_(), preview_(preview) {}

bool TAMRO_VelvaneDialog::ShowModal(HWND parent) {
  return Show(ThisModule(), MAKEINTRESOURCEA(IDD_VELVANE_CONFIG), parent) == kEndedWithOk;
}

INT_PTR TAMRO_VelvaneDialog::DlgProc(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise();
      return TRUE;  // Windows sets the initial focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          ReadControls();
          EndDialog(mhdlg, kEndedWithOk);
          return TRUE;
        case IDCANCEL:
          data_.settings = saved_;
          EndDialog(mhdlg, kEndedWithCancel);
          return TRUE;
        case IDC_MODE_PROGRESSIVE:
        case IDC_MODE_INTERLACED:
          EnableThreshold(false);
          return TRUE;
        case IDC_MODE_AUTOMATIC:
        case IDC_MODE_TEST:
          EnableThreshold(true);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      if (preview_ != nullptr) preview_->BindPreviewButton(nullptr);
      return FALSE;
    default:
      return FALSE;
  }
}

void TAMRO_VelvaneDialog::Initialise() {
  const velvane::Settings& live = data_.settings;
  saved_ = live;
  // A value outside its list (set by a script) checks no button.
  if (live.outputFormat < std::size(kOutputButtons))
    CheckDlgButton(mhdlg, kOutputButtons[live.outputFormat], BST_CHECKED);
  if (live.convertMode < std::size(kModeButtons))
    CheckDlgButton(mhdlg, kModeButtons[live.convertMode], BST_CHECKED);
  SetDlgItemInt(mhdlg, IDC_THRESHOLD, live.threshold, FALSE);
  // Only the comb modes use the threshold. An unknown mode leaves the field
  // as the template has it, enabled.
  if (live.convertMode == velvane::ModeProgressive || live.convertMode == velvane::ModeInterlaced)
    EnableThreshold(false);
}

void TAMRO_VelvaneDialog::ReadControls() {
  velvane::Settings& live = data_.settings;
  // Read even when the field is disabled: a value typed before switching to
  // a mode without threshold is kept for later. Above 255 means 255, not
  // its low byte; text that is no number keeps the old value.
  BOOL translated = FALSE;
  const UINT typed = GetDlgItemInt(mhdlg, IDC_THRESHOLD, &translated, FALSE);
  if (translated) live.threshold = static_cast<uint8_t>(typed > 255 ? 255 : typed);
  live.outputFormat = CheckedValue(mhdlg, kOutputButtons, live.outputFormat);
  live.convertMode = CheckedValue(mhdlg, kModeButtons, live.convertMode);
}

void TAMRO_VelvaneDialog::EnableThreshold(bool enable) {
  EnableWindow(GetDlgItem(mhdlg, IDC_THRESHOLD), enable ? TRUE : FALSE);
  EnableWindow(GetDlgItem(mhdlg, IDC_THRESHOLD_LABEL), enable ? TRUE : FALSE);
}
