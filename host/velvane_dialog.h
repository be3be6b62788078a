// SPDX-License-Identifier: MIT
// The configuration dialog: output layout, conversion mode and threshold.
#pragma once

#include "core/settings.h"
#include "core/velvane_data.h"
#include "host/kit/host_records.h"
#include "host/kit/vdx_dialog.h"
#include "host/kit/win_dialog_services.h"

class TAMRO_VelvaneDialog final : public VDXVideoFilterDialog {
 public:
  // `preview` is the host's preview interface of the current activation; it
  // may be null.
  TAMRO_VelvaneDialog(TAMRO_VelvaneData& data, velvane::host::FilterPreview* preview);

  // Shows template 101 modally, owned by `parent`. True only when the user
  // pressed OK; Cancel, and a box that could not be shown, leave the
  // settings as they were and give false. Plan and flag lines are never
  // touched.
  bool ShowModal(HWND parent);

 private:
  INT_PTR DlgProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Initialise();
  void ReadControls();
  void EnableThreshold(bool enable);

  TAMRO_VelvaneData& data_;
  velvane::Settings saved_;
  velvane::host::FilterPreview* preview_;
};
