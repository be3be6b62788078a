// SPDX-License-Identifier: MIT
#include "tools/console.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velvane::cli {

// Writes messages and a progress line to standard error. Progress() leaves the cursor on its line
// and sets lineOpen_, and a message that gets printed calls EndProgress() first to start on a
// fresh line. A final Progress() call leaves the line open too, so EndProgress() or a message has
// to follow it.
Console Console::ForStderr(bool quiet) { return Console(quiet, !quiet && isatty(STDERR_FILENO)); }

void Console::Note(const std::string& text) {
  if (quiet_) return;
  EndProgress();
  std::fprintf(stderr, "velvane: %s\n", text.c_str());
}

void Console::Error(const std::string& text) {
  EndProgress();
  std::fprintf(stderr, "velvane: %s\n", text.c_str());
}

namespace {

// m:ss, or h:mm:ss from an hour on.
std::string Duration(int64_t seconds) {
  char text[32];
  if (seconds >= 3600) {
    // 3725 seconds gives 1:02:05.
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                  static_cast<int>(seconds % 60));
  }
  return text;
}

}  // namespace

std::string ProgressText(int64_t done, int64_t total, double seconds) {
  std::string text = "frame " + std::to_string(done);
  if (total >= 0) text += " of " + std::to_string(total);
  if (seconds > 0) {
    char fps[32];
    std::snprintf(fps, sizeof fps, ", %.1f fps", double(done) / seconds);
    text += fps;
  }
  text += ", " + Duration(static_cast<int64_t>(seconds)) + " elapsed";
  if (total >= 0 && done > 0 && seconds > 0) {
    // Frames left times the average time per frame: 120 of 500 after 2.5 s gives 380 * 2.5 / 120 =
    // 7.9, rounded to 0:08. A count past the total gives 0:00, not a negative time.
    const double left = double(std::max<int64_t>(total - done, 0)) * seconds / double(done);
    text += ", " + Duration(std::llround(left)) + " left";
  }
  return text;
}

void Console::Progress(int64_t done, int64_t total, bool final) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  // drawn_ lets the first call through, when lastDrawn_ holds no real draw time yet.
  if (!final && drawn_ && now - lastDrawn_ < std::chrono::milliseconds(200)) return;
  drawn_ = true;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The erase sequence after the text clears what a longer earlier line left behind.
  std::fprintf(stderr, "\rvelvane: %s\x1b[K", ProgressText(done, total, seconds).c_str());
  std::fflush(stderr);
  lineOpen_ = true;
}

void Console::EndProgress() {
  if (!lineOpen_) return;
  std::fputc('\n', stderr);
  lineOpen_ = false;
}

}  // namespace velvane::cli
