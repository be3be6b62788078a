// SPDX-License-Identifier: MIT
// The setting string, the script string and its short form, and the
// "Config" script command, all through the module's callbacks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/host/test_host.h"

namespace velvane_test {
namespace {

// The first `count` characters of `buffer`, then its terminator, and the
// bytes after it untouched ('#').
::testing::AssertionResult Holds(const std::vector<char>& buffer, const std::string& text) {
  // The text needs one byte more than its length: "Config(0, 0, 4)" has 15 characters and needs
  // 16. Checking this first keeps the iterators and the index below inside the buffer.
  if (buffer.size() < text.size() + 1)
    return ::testing::AssertionFailure() << "buffer of " << buffer.size() << " bytes";
  if (std::string(buffer.begin(), buffer.begin() + static_cast<long>(text.size())) != text ||
      buffer[text.size()] != '\0') {
    return ::testing::AssertionFailure()
           << "buffer holds \"" << std::string(buffer.begin(), buffer.end()) << "\", not \""
           << text << "\" and a terminator";
  }
  // Bytes behind the terminator must keep their fill, so a callback that pads the rest of the
  // buffer with zeros fails as well.
  for (size_t i = text.size() + 1; i < buffer.size(); ++i)
    if (buffer[i] != '#') return ::testing::AssertionFailure() << "byte " << i << " written";
  return ::testing::AssertionSuccess();
}

// The buffer helpers fill with '#' before the callback runs. An empty buffer counts as untouched.
bool Untouched(const std::vector<char>& buffer) {
  for (char c : buffer)
    if (c != '#') return false;
  return true;
}

TEST(HostStrings, SettingAndScriptStringsOfEverySettingKind) {
  struct Case {
    int32_t outputFormat, convertMode, threshold;
    const char* setting;
    const char* script;
  };
  // Modes 0 and 1 leave the threshold out of the setting string and modes 2 and 3 append it, while
  // the script string lists all three values in every case.
  const Case cases[] = {
      {0, 0, 4, " Output : YUY2 Mode : Progressive", "Config(0, 0, 4)"},
      {1, 1, 0, " Output : UYVY Mode : Interlaced", "Config(1, 1, 0)"},
      {2, 2, 4, " Output : Planar 4:2:2 Mode : Automatic Threshold : 4", "Config(2, 2, 4)"},
      {1, 3, 10, " Output : UYVY Mode : Test Threshold : 10", "Config(1, 3, 10)"},
      {2, 2, 255, " Output : Planar 4:2:2 Mode : Automatic Threshold : 255", "Config(2, 2, 255)"},
      // An output format outside its list leaves its piece out; a mode
      // outside its list gives an empty text.
      {5, 1, 4, " Mode : Interlaced", "Config(5, 1, 4)"},
      {0, 7, 4, "", "Config(0, 7, 4)"},
      {255, 255, 255, "", "Config(255, 255, 255)"},
  };
  TestHost host;
  FilterInstance filter(host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    filter.Config(c.outputFormat, c.convertMode, c.threshold);
    EXPECT_TRUE(Holds(filter.SettingStringBuffer(256), c.setting));
    bool result = false;
    EXPECT_TRUE(Holds(filter.ScriptStringBuffer(256, &result), c.script));
    EXPECT_TRUE(result);
    // This callback is given no size, so its text has to fit the fixed buffer of kShortStringSize
    // bytes.
    EXPECT_TRUE(Holds(filter.ShortStringBuffer(), c.script));
  }
  // The lengths the texts are known by.
  filter.Config(0, 0, 4);
  // The pieces add up as 10 for " Output : ", 4 for "YUY2", 8 for " Mode : " and 11 for
  // "Progressive", which makes 33 without the terminator.
  EXPECT_EQ(filter.SettingString().size(), 33u);
  EXPECT_EQ(filter.ScriptString().size(), 15u);
  filter.Config(2, 2, 4);
  EXPECT_EQ(filter.SettingString().size(), 53u);
  filter.Config(1, 3, 10);
  EXPECT_EQ(filter.SettingString().size(), 41u);
  filter.Config(255, 255, 255);
  // Three values of three digits give the longest script string: 7 + 9 + 4 + 1 = 21 characters.
  EXPECT_EQ(filter.ScriptString().size(), 21u);
  EXPECT_EQ(host.errorCalls(), 0);
}

TEST(HostStrings, TextsAreCutToTheBufferAndTerminated) {
  TestHost host;
  FilterInstance filter(host);
  // No Config call comes first, so this is the text of a new filter's settings: format 0, mode 0
  // and threshold 4.
  const std::string setting = " Output : YUY2 Mode : Progressive";
  struct Case {
    int32_t size;
    size_t kept;
  };
  // At most size - 1 characters are kept, as the terminator takes one byte. Size 33 loses the last
  // of the 33 characters, and 34 is the first size that holds them all. The script string has only
  // 15, so just sizes 1 and 10 cut it.
  for (const Case c : {Case{1, 0}, Case{10, 9}, Case{33, 32}, Case{34, 33}, Case{40, 33}}) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    EXPECT_TRUE(Holds(filter.SettingStringBuffer(c.size), setting.substr(0, c.kept)));
    EXPECT_TRUE(
        Holds(filter.ScriptStringBuffer(c.size), std::string("Config(0, 0, 4)").substr(0, c.kept)));
  }
  EXPECT_TRUE(Holds(filter.SettingStringBuffer(10), " Output :"));

  // Size 0 (and below) leaves the buffer untouched; the script string still succeeds.
  bool result = false;
  // With size 0 the returned buffer is empty, so the real check is made by the guard bytes inside
  // the helpers: a terminator written anyway would land on the rear one.
  EXPECT_TRUE(Untouched(filter.SettingStringBuffer(0)));
  EXPECT_TRUE(Untouched(filter.ScriptStringBuffer(0, &result)));
  EXPECT_TRUE(result);

  // A mode outside its list writes an empty text into any buffer of one byte or more.
  filter.Config(0, 9, 4);
  EXPECT_TRUE(Holds(filter.SettingStringBuffer(1), ""));
  EXPECT_TRUE(Holds(filter.SettingStringBuffer(80), ""));
  EXPECT_TRUE(Untouched(filter.SettingStringBuffer(0)));
}

TEST(HostScriptCommand, StoresEachValueClampedToAByte) {
  struct Case {
    int32_t in[3];
    uint8_t stored[3];
  };
  // The values above 255 tell clamping from truncation: 256 cut to its low byte would be 0, but
  // 255 must be stored. Negative values become 0.
  const Case cases[] = {
      {{2, 3, 17}, {2, 3, 17}},
      {{0, 0, 255}, {0, 0, 255}},
      {{300, 1, 999}, {255, 1, 255}},  // never 44 or 231 by wrap-around
      {{256, 256, 256}, {255, 255, 255}},
      {{-1, -5, -100}, {0, 0, 0}},
      {{INT32_MIN, INT32_MAX, 128}, {0, 255, 128}},
  };
  TestHost host;
  FilterInstance filter(host);
  for (const Case& c : cases) {
    filter.Config(c.in[0], c.in[1], c.in[2]);
    // Reads the settings straight from the filter object in the instance block, so the stored
    // bytes are checked apart from the text made of them.
    const velvane::Settings& s = filter.object().data.settings;
    const std::string trace = "Config(" + std::to_string(c.in[0]) + ", " +
                              std::to_string(c.in[1]) + ", " + std::to_string(c.in[2]) + ")";
    EXPECT_EQ(s.outputFormat, c.stored[0]) << trace;
    EXPECT_EQ(s.convertMode, c.stored[1]) << trace;
    EXPECT_EQ(s.threshold, c.stored[2]) << trace;
    EXPECT_EQ(filter.ScriptString(), "Config(" + std::to_string(c.stored[0]) + ", " +
                                         std::to_string(c.stored[1]) + ", " +
                                         std::to_string(c.stored[2]) + ")");
  }
}

TEST(HostScriptCommand, WhatTheFilterWritesReadsBackUnchanged) {
  TestHost host;
  // The last two sets hold values outside the format and mode lists. They must survive as well,
  // since the script string writes the plain numbers.
  for (const velvane::Settings settings :
       {velvane::Settings{0, 0, 4}, velvane::Settings{2, 3, 0}, velvane::Settings{1, 2, 255},
        velvane::Settings{255, 255, 255}, velvane::Settings{3, 4, 128}}) {
    FilterInstance writer(host);
    writer.Config(settings);
    const std::string script = writer.ScriptString();
    // The -1 start values cannot come from a stored byte, and the count of 3 shows that sscanf
    // replaced each of them.
    int a = -1, b = -1, c = -1;
    ASSERT_EQ(std::sscanf(script.c_str(), "Config(%d, %d, %d)", &a, &b, &c), 3) << script;
    // A second instance starts from its own defaults, so matching values must have come through
    // the script text and not from the writer.
    FilterInstance reader(host);
    reader.Config(a, b, c);
    EXPECT_EQ(reader.ScriptString(), script);
    const velvane::Settings& s = reader.object().data.settings;
    EXPECT_EQ(s.outputFormat, settings.outputFormat) << script;
    EXPECT_EQ(s.convertMode, settings.convertMode) << script;
    EXPECT_EQ(s.threshold, settings.threshold) << script;
  }
}

}  // namespace
}  // namespace velvane_test
