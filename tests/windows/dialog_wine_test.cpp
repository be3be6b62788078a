// SPDX-License-Identifier: MIT
// What only the real dialog shows: the compiled template, the tab order
// under real key presses, the owner window, a box that cannot be shown, and
// a picture of the dialog as Wine draws it.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/resource.h"
#include "host/kit/vdx_dialog.h"
#include "tests/dialog/dialog_user.h"
#include "tests/host/test_host.h"
#include "tests/windows/wine_main.h"
#include "tests/windows/wine_user.h"

namespace velvane_test {
namespace {

// Checks the real configuration dialog from two sides. The template tests parse the raw dialog
// resource into plain structs and compare it with literal expectations, without opening a window.
// Most live tests run the box on a second thread through ShowWithUser, directly or by way of
// ConfigureAsUser, while the test's own thread plays the user and ends by clicking a button that
// closes the box. The tests for a box that cannot open call the dialog code directly, as there is
// no window for a user to act on.
velvane::Settings Make(uint8_t outputFormat, uint8_t convertMode, uint8_t threshold) {
  velvane::Settings s;
  s.outputFormat = outputFormat;
  s.convertMode = convertMode;
  s.threshold = threshold;
  return s;
}

// --- The template as compiled into the program -------------------------

struct ItemTemplate {
  DWORD style;
  int id;
  std::string className;
  std::string text;
  // In dialog units, which scale with the dialog's font, so these are not the pixels that
  // CaptureWindow measures.
  int x, y, cx, cy;
};

// The defaults are also what LoadTemplate returns for a missing resource: no caption, zero sizes
// and no items, so a test fails in its comparisons.
struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  // This and the font name stay at their defaults unless the style has DS_SETFONT.
  int pointSize = 0;
  std::string font;
  std::vector<ItemTemplate> items;
};

// Reads a DLGTEMPLATE (the resource compiler's DIALOG form) and its items.
class TemplateReader {
 public:
  // Keeps a pointer to the bytes, not a copy, and knows no length: the caller must read the fields
  // in exactly the template's order. The start is kept because alignment is counted from it.
  explicit TemplateReader(const uint8_t* start) : start_(start), at_(start) {}

  // Copies the bytes instead of casting the pointer, so the read does not depend on the alignment
  // of the current position.
  uint16_t Word() {
    uint16_t w;
    std::memcpy(&w, at_, 2);
    at_ += 2;
    return w;
  }
  // The low word is read in a statement of its own because the operands of | have no fixed order
  // of evaluation. The words 0x0080 and 0x9000 give 0x90000080.
  uint32_t Dword() {
    const uint32_t low = Word();
    return low | uint32_t{Word()} << 16;
  }
  // Coordinates are signed: the word 0xffff reads as -1.
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // Consumes the terminating zero too, leaving the position on the next field. Characters from 128
  // up become '?', so an expected text can only match them as '?'.
  std::string String() {
    std::string text;
    for (uint16_t c = Word(); c != 0; c = Word()) text += c < 128 ? static_cast<char>(c) : '?';
    return text;
  }
  // A name or an ordinal; the predefined window classes by their names in
  // capitals (class names are not case-sensitive).
  std::string NameOrOrdinal() {
    // Looks at the first word without moving on, since it may be the first character of a string
    // that String must read itself. A zero word is an empty string and takes two bytes.
    uint16_t first;
    std::memcpy(&first, at_, 2);
    if (first != 0xffff) return String();
    // Steps over the 0xffff marker; the ordinal is the word after it.
    Word();
    const uint16_t ordinal = Word();
    switch (ordinal) {
      case 0x80: return "BUTTON";
      case 0x81: return "EDIT";
      case 0x82: return "STATIC";
      default: return "#" + std::to_string(ordinal);
    }
  }
  // Counts from the start of the template: offset 30 moves to 32, and offset 32 stays.
  void AlignToDword() {
    while ((at_ - start_) % 4 != 0) ++at_;
  }
  void Skip(size_t bytes) { at_ += bytes; }

 private:
  const uint8_t* start_;
  const uint8_t* at_;
};

DialogTemplate LoadTemplate(int id) {
  DialogTemplate result;
  HINSTANCE module = ThisModule();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
  if (resource == nullptr) return result;
  // Resource memory belongs to the module, so nothing here is freed.
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
  TemplateReader read(bytes);
  result.style = read.Dword();
  read.Dword();  // extended style
  const int count = read.Word();
  result.x = read.Short();
  result.y = read.Short();
  result.cx = read.Short();
  result.cy = read.Short();
  read.NameOrOrdinal();  // menu
  read.NameOrOrdinal();  // class
  result.caption = read.String();
  // The point size and font name are stored only with this style bit. Reading them without it
  // would consume the start of the first item.
  if (result.style & DS_SETFONT) {
    result.pointSize = read.Word();
    result.font = read.String();
  }
  for (int i = 0; i < count; ++i) {
    // Each item header starts on a 4-byte boundary, while the texts before it can end on any even
    // offset.
    read.AlignToDword();
    ItemTemplate item;
    item.style = read.Dword();
    read.Dword();  // extended style
    item.x = read.Short();
    item.y = read.Short();
    item.cx = read.Short();
    item.cy = read.Short();
    item.id = read.Word();
    item.className = read.NameOrOrdinal();
    // A class may be stored by name in any case; in capitals "Button" equals what ordinal 0x80
    // gives. The cast matters because toupper is undefined for negative values.
    for (char& c : item.className) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    item.text = read.NameOrOrdinal();
    read.Skip(read.Word());  // creation data
    result.items.push_back(item);
  }
  return result;
}

TEST(WineTemplate, DialogHasItsCaptionSizeFontAndStyle) {
  const DialogTemplate dialog = LoadTemplate(IDD_VELVANE_CONFIG);
  EXPECT_EQ(dialog.caption, "Velvane 1.0.0 by TAMRO");
  EXPECT_EQ(dialog.cx, 199);
  EXPECT_EQ(dialog.cy, 101);
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.font, "MS Shell Dlg");
  EXPECT_EQ(dialog.style, static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                             DS_SETFONT));
}

TEST(WineTemplate, ControlsInTemplateOrderWithTheirTextsPlacesAndStyles) {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const ItemTemplate expected[] = {
      {child | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, "BUTTON", "OK", 7, 64, 50, 14},
      {child | WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, "BUTTON", "Cancel", 7, 80, 50, 14},
      {child | BS_AUTORADIOBUTTON, IDC_OUTPUT_YUY2, "BUTTON", "YUY2", 27, 16, 33, 10},
      {child | BS_AUTORADIOBUTTON, IDC_OUTPUT_UYVY, "BUTTON", "UYVY", 27, 27, 33, 10},
      {child | BS_AUTORADIOBUTTON, IDC_OUTPUT_PLANAR422, "BUTTON", "Planar 4:2:2", 27, 38, 55, 10},
      {child | WS_GROUP | BS_GROUPBOX, IDC_OUTPUT_GROUP, "BUTTON", "Output format", 21, 7, 70, 46},
      {child | BS_AUTORADIOBUTTON, IDC_MODE_PROGRESSIVE, "BUTTON", "Progressive", 120, 16, 53, 10},
      {child | BS_AUTORADIOBUTTON, IDC_MODE_INTERLACED, "BUTTON", "Interlaced", 120, 27, 49, 10},
      {child | BS_AUTORADIOBUTTON, IDC_MODE_AUTOMATIC, "BUTTON", "Automatic", 120, 38, 48, 10},
      {child | BS_AUTORADIOBUTTON, IDC_MODE_TEST, "BUTTON", "Test", 120, 49, 30, 10},
      {child | WS_GROUP | BS_GROUPBOX, IDC_MODE_GROUP, "BUTTON", "Convert mode", 114, 7, 64, 55},
      {child | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, IDC_THRESHOLD, "EDIT", "", 151,
       69, 24, 14},
      {child | WS_GROUP | SS_RIGHT | SS_CENTERIMAGE, IDC_THRESHOLD_LABEL, "STATIC", "Threshold",
       107, 70, 39, 12},
  };
  const DialogTemplate dialog = LoadTemplate(IDD_VELVANE_CONFIG);
  // An ASSERT, because the loop indexes both lists with one counter and a longer dialog would run
  // past the end of the expected array.
  ASSERT_EQ(dialog.items.size(), std::size(expected));
  for (size_t i = 0; i < dialog.items.size(); ++i) {
    const ItemTemplate& e = expected[i];
    const ItemTemplate& a = dialog.items[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (" + e.text + ")");
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.className, e.className);
    EXPECT_EQ(a.text, e.text);
    EXPECT_EQ(a.style, e.style);
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.cx, e.cx);
    EXPECT_EQ(a.cy, e.cy);
  }
}

// --- The live dialog -----------------------------------------------------

// Tab walks the controls with a tab stop in template order. Besides the push
// buttons and the field, each radio group has one: Windows gives it to the
// checked button of the group.
TEST(WineDialog, TabKeyVisitsTheTabStopsInTemplateOrder) {
  // The lists begin after OK, where the focus starts, and end when Tab wraps round to it. The
  // threshold field is expected only in the case with mode 2.
  const struct {
    velvane::Settings opening;
    std::vector<int> afterEachTab;
  } cases[] = {
      {Make(0, 2, 4), {IDCANCEL, IDC_OUTPUT_YUY2, IDC_MODE_AUTOMATIC, IDC_THRESHOLD, IDOK}},
      {Make(2, 0, 4), {IDCANCEL, IDC_OUTPUT_PLANAR422, IDC_MODE_PROGRESSIVE, IDOK}},
      {Make(5, 1, 4), {IDCANCEL, IDC_MODE_INTERLACED, IDOK}},  // no output button checked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("opening with output " + std::to_string(c.opening.outputFormat) + ", mode " +
                 std::to_string(c.opening.convertMode));
    ConfigureAsUser(c.opening, [&](DialogUser& u) {
      // This cast holds because ShowWithUser in wine_user.cpp passes a WineUser to the actions.
      WineUser& user = static_cast<WineUser&>(u);
      EXPECT_EQ(GetDlgCtrlID(user.Focus()), IDOK) << "the focus starts on OK";
      // PressKey returns only after the focus has moved or its wait has run out, so the focus can
      // be read straight after it.
      for (int id : c.afterEachTab) {
        EXPECT_TRUE(user.PressKey(VK_TAB)) << "Tab moved no focus";
        EXPECT_EQ(GetDlgCtrlID(user.Focus()), id);
      }
      user.Click(IDCANCEL);
    });
  }
}

TEST(WineDialog, IsOwnedByTheParentWhichItDisablesWhileOpen) {
  TestHost host;
  FilterInstance filter(host);
  HWND owner = nullptr;
  int32_t result = -1;
  ShowWithUser(
      [&] {
        // Created inside the callback, on the thread that shows the box, because DestroyWindow
        // works only on the thread that created the window.
        owner = CreateWindowExA(0, "STATIC", "editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
        result = filter.Configure(owner);
        EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again after the box";
        DestroyWindow(owner);
      },
      [&](DialogUser& u) {
        WineUser& user = static_cast<WineUser&>(u);
        // The owner variable is already set here: the actions start once the box is found, and the
        // box opens after the owner was created.
        EXPECT_EQ(GetWindow(user.dialog(), GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        user.Click(IDOK);
      });
  EXPECT_EQ(result, 0);
}

TEST(WineDialog, ABoxThatCannotBeShownCountsAsCancelled) {
  TestHost host;
  FilterInstance filter(host);
  filter.Config(2, 3, 77);
  RecordingPreview preview;
  filter.activation().preview = &preview;
  const HWND noWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7ffe1230));
  // Guards the premise: if this value happened to name a live window, the test would prove
  // nothing.
  ASSERT_FALSE(IsWindow(noWindow));
  EXPECT_EQ(filter.Configure(noWindow), 1);
  // The settings given to Config must come through the failed call unchanged, and the preview must
  // not have been touched.
  EXPECT_EQ(filter.ScriptString(), "Config(2, 3, 77)");
  EXPECT_EQ(preview.unbinds + preview.binds + preview.otherCalls, 0);
}

// What Windows returns for a box it cannot show; the configure result must
// not take either for OK.
TEST(WineDialog, ABoxThatCannotBeShownGivesNoOkResult) {
  // Only Show's return value matters here, so the procedure handles no message.
  struct Unused final : VDXVideoFilterDialog {
    INT_PTR DlgProc(UINT, WPARAM, LPARAM) override { return FALSE; }
  } dialog;
  EXPECT_EQ(dialog.Show(ThisModule(), MAKEINTRESOURCEA(999), nullptr), -1) << "missing template";
  const INT_PTR badOwner = dialog.Show(ThisModule(), MAKEINTRESOURCEA(IDD_VELVANE_CONFIG),
                                       reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7ffe1230)));
  std::printf("[ NOTE     ] a bad owner window gives %d\n", static_cast<int>(badOwner));
  // Either value is accepted, since neither equals IDOK, which is 1.
  EXPECT_TRUE(badOwner == 0 || badOwner == -1) << badOwner;
}

// --- The picture ---------------------------------------------------------

// 24-bit pixels of the screen under `window`, rows top to bottom, each row
// padded to 4 bytes as in a BMP file.
struct Capture {
  int width = 0, height = 0, stride = 0;
  std::vector<uint8_t> bgr;
};

// Copies from the screen rather than from the window, so anything lying over the dialog would be
// in the picture too.
Capture CaptureWindow(HWND window) {
  Capture capture;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  Sleep(200);  // the dialog's thread paints
  RECT rect;
  GetWindowRect(window, &rect);
  capture.width = rect.right - rect.left;
  capture.height = rect.bottom - rect.top;
  // Rounds the row up to a multiple of 4: a width of 101 needs 303 bytes and gets 304, while a
  // width of 100 stays at 300.
  capture.stride = (capture.width * 3 + 3) & ~3;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  // A negative height makes the rows run top to bottom, the order that Capture promises.
  info.bmiHeader.biHeight = -capture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, capture.width, capture.height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch drawing calls; the flush completes the copy before the pixels are read through
  // the pointer.
  GdiFlush();
  const auto* pixels = static_cast<const uint8_t*>(bits);
  // The pixel memory belongs to the bitmap, so it must be copied out before DeleteObject.
  capture.bgr.assign(pixels, pixels + static_cast<size_t>(capture.stride) * capture.height);
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

bool WriteBmp(const Capture& capture, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  BITMAPFILEHEADER header = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = capture.width;
  info.biHeight = -capture.height;  // top-down rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(capture.bgr.size());
  header.bfType = 0x4d42;  // "BM"
  // The pixels follow the two headers directly: 14 + 40 = 54 bytes.
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + info.biSizeImage;
  bool ok = std::fwrite(&header, sizeof header, 1, file) == 1 &&
            std::fwrite(&info, sizeof info, 1, file) == 1 &&
            std::fwrite(capture.bgr.data(), 1, capture.bgr.size(), file) == capture.bgr.size();
  // fclose comes first in the condition so that the file is closed even after a failed write; its
  // result also reports data that could not be flushed.
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

TEST(WineDialog, PictureOfTheDialogAsWineDrawsIt) {
  // Without a --picture argument the dialog is still captured and checked, but no file is written.
  const std::string path = TestArgument("picture");
  ConfigureAsUser(Make(1, 2, 10), [&](DialogUser& u) {
    WineUser& user = static_cast<WineUser&>(u);
    const Capture capture = CaptureWindow(user.dialog());
    // A failed ASSERT leaves only this lambda; ShowWithUser then closes the box that is still
    // open.
    ASSERT_GT(capture.width, 100);
    ASSERT_GT(capture.height, 100);
    std::set<uint32_t> colours;
    for (int y = 0; y < capture.height; ++y)
      for (int x = 0; x < capture.width; ++x) {
        // Rows are stepped by stride, not by 3 * width, so the padding bytes never count as
        // colours.
        const uint8_t* p = &capture.bgr[static_cast<size_t>(y) * capture.stride + 3 * x];
        colours.insert(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16);
      }
    EXPECT_GE(colours.size(), 4u) << "the picture is blank";
    if (!path.empty()) {
      EXPECT_TRUE(WriteBmp(capture, path)) << "cannot write " << path;
    }
    user.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace velvane_test
