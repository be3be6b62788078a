/*
 * Writes messages and a progress line to standard error. lineOpen_ records that the cursor still
 * sits on an unfinished progress line, so Note and Error end that line before they print.
 */
#include "tools/console.h"

#include <unistd.h>

#include <cstdio>

namespace velvane::cli {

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

void Console::Progress(int64_t done, int64_t total, bool final) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    start_ = now;
    // Backdating by a second, more than the 200 ms limit below, lets the first call draw at once.
    lastDrawn_ = now - std::chrono::seconds(1);
  }
  if (!final && now - lastDrawn_ < std::chrono::milliseconds(200)) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char fps[32] = "";
  // With no time elapsed, as on the first call, the rate is left out, which avoids dividing by
  // zero.
  if (seconds > 0) std::snprintf(fps, sizeof fps, ", %.1f fps", double(done) / seconds);
  if (total >= 0) {
    std::fprintf(stderr, "\rvelvane: frame %lld of %lld%s\x1b[K", static_cast<long long>(done),
                 static_cast<long long>(total), fps);
  } else {
    std::fprintf(stderr, "\rvelvane: frame %lld%s\x1b[K", static_cast<long long>(done), fps);
  }
  std::fflush(stderr);
  lineOpen_ = true;
}

void Console::EndProgress() {
  if (!lineOpen_) return;
  std::fputc('\n', stderr);
  lineOpen_ = false;
}

}  // namespace velvane::cli
