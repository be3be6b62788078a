// The host's preview interface, as far as the dialog uses it: its ninth
// operation binds the preview button to a window. Temporary, until the host
// records declare the whole interface.
#pragma once

#include "host/win_dialog_services.h"

class PreviewInterface {
 public:
  // Operations one to eight; the dialog calls none of them.
  virtual void Operation1() = 0;
  virtual void Operation2() = 0;
  virtual void Operation3() = 0;
  virtual void Operation4() = 0;
  virtual void Operation5() = 0;
  virtual void Operation6() = 0;
  virtual void Operation7() = 0;
  virtual void Operation8() = 0;
  // Binds the preview button to `button`; null unbinds it.
  virtual void BindButton(HWND button) = 0;

 protected:
  ~PreviewInterface() = default;
};
