// SPDX-License-Identifier: MIT
// What velvane says on standard error: notes (unless quiet), errors, and on
// a terminal a progress line that is rewritten in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace velvane::cli {

// The progress line without its prefix: frames done (of the total, when it
// is known: -1 when not), frames a second and time since the start, and
// where the total is known the time left at that rate, as in
// "frame 120 of 500, 48.0 fps, 0:02 elapsed, 0:08 left".
std::string ProgressText(int64_t done, int64_t total, double seconds);

class Console {
 public:
  // The progress line is shown only when `progress` holds; see ForStderr().
  // Its times count from here.
  Console(bool quiet, bool progress)
      : quiet_(quiet), progress_(progress), start_(std::chrono::steady_clock::now()) {}
  // Progress when standard error is a terminal and not quiet.
  static Console ForStderr(bool quiet);

  void Note(const std::string& text);
  void Error(const std::string& text);

  // Frames done so far, of `total` (-1 when unknown). Redrawn at most a few
  // times a second, and always when `final`.
  void Progress(int64_t done, int64_t total, bool final);
  // Ends the progress line, if one is shown, so that other text starts on a
  // fresh line.
  void EndProgress();

 private:
  bool quiet_;
  bool progress_;
  bool lineOpen_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace velvane::cli
