// SPDX-License-Identifier: MIT
// The configuration dialog driven as a user drives it. The same tests run
// natively over the stand-in dialog services and under Wine over the real
// dialog built from the resource template.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "host/resource.h"
#include "host/kit/vdx_dialog.h"
#include "tests/dialog/dialog_user.h"

namespace velvane_test {
namespace {

using velvane::Settings;

// Drives the configuration dialog from the outside and checks what it shows and what it stores. A
// test opens the box with chosen settings through ConfigureAsUser, and its script clicks and types
// while the box is open. Expectations inside the script look at the live controls; those after it
// look at the settings, the verdict and the preview counts left once the box has closed. The last
// test skips the configuration dialog and runs a small probe class through ShowWithUser to watch
// the base class.
Settings Make(uint8_t outputFormat, uint8_t convertMode, uint8_t threshold) {
  Settings s;
  s.outputFormat = outputFormat;
  s.convertMode = convertMode;
  s.threshold = threshold;
  return s;
}

std::string Describe(const Settings& s) {
  return std::to_string(s.outputFormat) + ", " + std::to_string(s.convertMode) + ", " +
         std::to_string(s.threshold);
}

::testing::AssertionResult SameSettings(const Settings& expected, const Settings& actual) {
  // The fields are compared one by one, and a mismatch prints both triples, so a failed case shows
  // which field went astray.
  if (expected.outputFormat == actual.outputFormat && expected.convertMode == actual.convertMode &&
      expected.threshold == actual.threshold)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "settings " << Describe(actual) << ", expected " << Describe(expected);
}

// The position in each array is the stored value: output format 1 is the UYVY button, convert mode
// 2 the Automatic one. Reordering an array breaks the expected indices below.
constexpr int kOutputButtons[] = {IDC_OUTPUT_YUY2, IDC_OUTPUT_UYVY, IDC_OUTPUT_PLANAR422};
constexpr int kModeButtons[] = {IDC_MODE_PROGRESSIVE, IDC_MODE_INTERLACED, IDC_MODE_AUTOMATIC,
                                IDC_MODE_TEST};

// Which button of `buttons` is checked: its index, -1 for none, -2 for more
// than one.
template <size_t N>
int CheckedIndex(DialogUser& user, const int (&buttons)[N]) {
  int found = -1;
  // The first checked button sets the index and a second turns it into -2. A third leaves it at
  // -2, because only -1 is ever replaced by an index.
  for (size_t i = 0; i < N; ++i)
    if (user.IsChecked(buttons[i])) found = found == -1 ? static_cast<int>(i) : -2;
  return found;
}

void ExpectThresholdEnabled(DialogUser& user, bool enabled, const char* when) {
  EXPECT_EQ(user.IsEnabled(IDC_THRESHOLD), enabled) << "threshold field " << when;
  EXPECT_EQ(user.IsEnabled(IDC_THRESHOLD_LABEL), enabled) << "threshold label " << when;
}

struct OpeningCase {
  Settings opening;
  int checkedOutput;  // index into kOutputButtons, -1 for none
  int checkedMode;    // index into kModeButtons, -1 for none
  const char* threshold;
  bool thresholdEnabled;
};

TEST(DialogOpening, ShowsTheSettingsAndCancelKeepsThem) {
  // The last two rows open with values that have no button. Output format 5 and convert mode 7
  // leave their group unchecked, and mode 7 still has the threshold enabled; in this table only
  // modes 0 and 1 disable it.
  const OpeningCase cases[] = {
      {Make(1, 2, 10), 1, 2, "10", true},   {Make(0, 0, 4), 0, 0, "4", false},
      {Make(2, 1, 255), 2, 1, "255", false}, {Make(0, 3, 0), 0, 3, "0", true},
      {Make(5, 1, 4), -1, 1, "4", false},   {Make(0, 7, 9), 0, -1, "9", true},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE("opening with " + Describe(c.opening));
    const ConfigureOutcome outcome = ConfigureAsUser(c.opening, [&](DialogUser& user) {
      EXPECT_EQ(CheckedIndex(user, kOutputButtons), c.checkedOutput);
      EXPECT_EQ(CheckedIndex(user, kModeButtons), c.checkedMode);
      EXPECT_EQ(user.Text(IDC_THRESHOLD), c.threshold);
      ExpectThresholdEnabled(user, c.thresholdEnabled, "at opening");
      user.Click(IDCANCEL);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(SameSettings(c.opening, outcome.settings));
    EXPECT_EQ(outcome.preview.unbinds, 1) << "the preview button is unbound when the box closes";
    // Both counters only go up, so a zero sum proves that neither kind of call was made.
    EXPECT_EQ(outcome.preview.binds + outcome.preview.otherCalls, 0);
  }
}

TEST(DialogModes, OnlyTheCombModesEnableTheThreshold) {
  const ConfigureOutcome outcome = ConfigureAsUser(Make(0, 0, 4), [](DialogUser& user) {
    ExpectThresholdEnabled(user, false, "in Progressive");
    // The rows build on each other, since the box stays open between clicks. The two output clicks
    // expect the state left by the mode before them: enabled after Test, disabled after
    // Interlaced.
    const struct {
      int button;
      bool enabled;
    } clicks[] = {{IDC_MODE_AUTOMATIC, true},    {IDC_MODE_PROGRESSIVE, false},
                  {IDC_MODE_TEST, true},         {IDC_OUTPUT_UYVY, true},
                  {IDC_MODE_INTERLACED, false},  {IDC_OUTPUT_PLANAR422, false},
                  {IDC_MODE_TEST, true},         {IDC_MODE_INTERLACED, false}};
    for (const auto& click : clicks) {
      user.Click(click.button);
      EXPECT_TRUE(user.IsChecked(click.button)) << "button " << click.button;
      // The temporary string lives until the full expression ends, so its pointer stays valid
      // during the call.
      ExpectThresholdEnabled(user, click.enabled,
                             ("after clicking " + std::to_string(click.button)).c_str());
    }
    // One checked button per group.
    EXPECT_EQ(CheckedIndex(user, kOutputButtons), 2);
    EXPECT_EQ(CheckedIndex(user, kModeButtons), 1);
    user.Click(IDOK);
  });
  EXPECT_TRUE(outcome.accepted);
  // The last click in each group decides: Planar 4:2:2 gives 2 and Interlaced gives 1, while the
  // threshold that was not edited stays 4.
  EXPECT_TRUE(SameSettings(Make(2, 1, 4), outcome.settings));
}

// Numbers above 255 are expected to stop at 255 rather than wrap when narrowed to a byte: 300
// would otherwise become 44.
TEST(DialogThreshold, TypedValuesAreStoredOnOk) {
  const struct {
    const char* keys;
    bool paste;  // set as a whole instead of typed key by key
    uint8_t stored;
  } cases[] = {
      {"17", false, 17},   {"0", false, 0},      {"255", false, 255},
      {"256", false, 255}, {"300", false, 255},  {"1000", false, 255},
      {"3x0", false, 30},  // the field takes digits only
      {"", false, 9},      // an empty field keeps the threshold
      {"99999999999", false, 9},  // beyond 32 bits: no number, kept
      {"abc", true, 9},           // pasted text that is no number: kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paste ? "pasting \"" : "typing \"") + c.keys + "\"");
    // Mode 2 keeps the field enabled so that it accepts typing. The opening threshold 9 is stored
    // by none of the rows that hold a usable number, so a 9 afterwards means the old value was
    // kept.
    const ConfigureOutcome outcome = ConfigureAsUser(Make(0, 2, 9), [&](DialogUser& user) {
      // Letters have to be pasted to reach the field at all. Typed, they would be dropped by the
      // digits-only rule, and the case would be the same as the empty one.
      if (c.paste)
        user.SetText(IDC_THRESHOLD, c.keys);
      else
        user.Type(IDC_THRESHOLD, c.keys);
      user.Click(IDOK);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(SameSettings(Make(0, 2, c.stored), outcome.settings));
  }
}

TEST(DialogThreshold, TypedThenDisabledIsStillStored) {
  const ConfigureOutcome outcome = ConfigureAsUser(Make(1, 2, 10), [](DialogUser& user) {
    user.Type(IDC_THRESHOLD, "42");
    // The order matters: the threshold is typed while Automatic has the field enabled, and only
    // then does Progressive disable it. Disabling must neither clear the text nor keep OK from
    // reading it.
    user.Click(IDC_MODE_PROGRESSIVE);
    ExpectThresholdEnabled(user, false, "after Progressive");
    EXPECT_EQ(user.Text(IDC_THRESHOLD), "42");
    user.Click(IDOK);
  });
  EXPECT_TRUE(outcome.accepted);
  EXPECT_TRUE(SameSettings(Make(1, 0, 42), outcome.settings));
}

TEST(DialogEnding, EveryWayOfCancellingRestoresAllThree) {
  const struct {
    const char* way;
    void (*end)(DialogUser&);
  } ways[] = {
      {"Cancel button", [](DialogUser& user) { user.Click(IDCANCEL); }},
      {"Escape key", [](DialogUser& user) { user.PressEscape(); }},
      {"close button", [](DialogUser& user) { user.CloseBox(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    const ConfigureOutcome outcome = ConfigureAsUser(Make(1, 2, 10), [&](DialogUser& user) {
      // All three settings are moved away from their opening values, 1, 2, 10 to 2, 3, 99, so a
      // cancel that forgot to restore one of them would show.
      user.Click(IDC_OUTPUT_PLANAR422);
      user.Click(IDC_MODE_TEST);
      user.Type(IDC_THRESHOLD, "99");
      way.end(user);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(SameSettings(Make(1, 2, 10), outcome.settings));
    // Cancelling releases the preview button exactly once, whichever way the box was closed.
    EXPECT_EQ(outcome.preview.unbinds, 1);
  }
}

TEST(DialogEnding, OkButtonAndEnterKeyAccept) {
  const struct {
    const char* way;
    void (*end)(DialogUser&);
  } ways[] = {
      {"OK button", [](DialogUser& user) { user.Click(IDOK); }},
      {"Enter key", [](DialogUser& user) { user.PressEnter(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    const ConfigureOutcome outcome = ConfigureAsUser(Make(0, 0, 4), [&](DialogUser& user) {
      user.Click(IDC_OUTPUT_UYVY);
      // Automatic has to be chosen before typing, because the box opens in Progressive with the
      // threshold field disabled.
      user.Click(IDC_MODE_AUTOMATIC);
      user.Type(IDC_THRESHOLD, "12");
      way.end(user);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(SameSettings(Make(1, 2, 12), outcome.settings));
  }
}

TEST(DialogEnding, UnknownValuesSurviveOkUntilAButtonIsClicked) {
  // Neither 5 nor 9 has a button, so no button is checked in either group. Pressing OK must leave
  // such values alone instead of replacing them with a default.
  const ConfigureOutcome untouched =
      ConfigureAsUser(Make(5, 9, 4), [](DialogUser& user) { user.Click(IDOK); });
  EXPECT_TRUE(untouched.accepted);
  EXPECT_TRUE(SameSettings(Make(5, 9, 4), untouched.settings));

  const ConfigureOutcome clicked = ConfigureAsUser(Make(5, 9, 4), [](DialogUser& user) {
    // One click in each group replaces the unknown value with that button's own: 5 becomes 0 and 9
    // becomes 1. The threshold is not touched.
    user.Click(IDC_OUTPUT_YUY2);
    user.Click(IDC_MODE_INTERLACED);
    user.Click(IDOK);
  });
  EXPECT_TRUE(clicked.accepted);
  EXPECT_TRUE(SameSettings(Make(0, 1, 4), clicked.settings));
}

// Opening the box, clicking a mode and accepting must all work with no preview to talk to, and the
// clicked mode must still be stored.
TEST(DialogEnding, WorksWithoutAPreviewInterface) {
  const ConfigureOutcome outcome = ConfigureAsUser(
      Make(0, 1, 4),
      [](DialogUser& user) {
        user.Click(IDC_MODE_TEST);
        user.Click(IDOK);
      },
      /*withPreview=*/false);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_TRUE(SameSettings(Make(0, 3, 4), outcome.settings));
}

// The base class on its own: which messages reach the dialog procedure, and
// where the object's address is kept.
class ProbeDialog final : public VDXVideoFilterDialog {
 public:
  std::vector<UINT> messages;
  // Both values are captured while WM_INITDIALOG is handled, to show that the base class has set
  // the window and the object's address before it passes on the first message.
  HWND windowAtInit = nullptr;
  LONG_PTR userDataAtInit = 0;

 private:
  INT_PTR DlgProc(UINT message, WPARAM wParam, LPARAM) override {
    // Messages are recorded before any of them is handled, so the list also holds those the probe
    // ignores, such as WM_DESTROY.
    messages.push_back(message);
    if (message == WM_INITDIALOG) {
      windowAtInit = window();
      userDataAtInit = GetWindowLongPtrA(window(), GWLP_USERDATA);
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // The value 7 differs from IDOK and from the failure results 0 and -1, so seeing it again
      // proves that Show returns what EndDialog was given.
      EndDialog(window(), 7);
      return TRUE;
    }
    // IDCANCEL ends up here as well, so OK is the only command that ends this box.
    return FALSE;
  }
};

TEST(DialogBase, RoutesMessagesFromInitDialogOnAndReturnsTheEndValue) {
  ProbeDialog probe;
  INT_PTR result = 0;
  ShowWithUser(
      [&] { result = probe.Show(ThisModule(), MAKEINTRESOURCEA(IDD_VELVANE_CONFIG), nullptr); },
      [](DialogUser& user) { user.Click(IDOK); });
  EXPECT_EQ(result, 7);
  // This one is an ASSERT because front() on an empty vector is undefined.
  ASSERT_FALSE(probe.messages.empty());
  EXPECT_EQ(probe.messages.front(), static_cast<UINT>(WM_INITDIALOG))
      << "messages before WM_INITDIALOG must not reach the dialog procedure";
  EXPECT_NE(probe.windowAtInit, nullptr);
  EXPECT_EQ(probe.userDataAtInit, reinterpret_cast<LONG_PTR>(&probe));
  // WM_DESTROY comes after EndDialog, so the routing has to last until the window goes, not just
  // until a result is set.
  EXPECT_NE(std::find(probe.messages.begin(), probe.messages.end(), static_cast<UINT>(WM_DESTROY)),
            probe.messages.end());
}

}  // namespace
}  // namespace velvane_test
