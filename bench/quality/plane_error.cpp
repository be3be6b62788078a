// SPDX-License-Identifier: MIT
#include "bench/quality/plane_error.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace velvane_quality {

// Adds to the running totals, so one object can pool planes and frames of different sizes. Both
// buffers must hold count bytes.
void PlaneError::Add(const uint8_t* expected, const uint8_t* actual, size_t count) {
  uint64_t sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const int d = expected[i] - actual[i];
    // d lies in -255 .. 255, so a square is at most 65025 and fits an int before it is widened.
    sum += static_cast<uint64_t>(d * d);
  }
  squaredError += sum;
  samples += count;
}

void PlaneError::Add(const PlaneError& other) {
  squaredError += other.squaredError;
  samples += other.samples;
}

double PlaneError::Psnr() const {
  // Tested before the division, so an object with no samples also gives infinity rather than 0 /
  // 0. If every sample is off by 1, the mean is 1 and the result about 48.13 dB.
  if (squaredError == 0) return std::numeric_limits<double>::infinity();
  const double mse = static_cast<double>(squaredError) / static_cast<double>(samples);
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

Y4mReader::~Y4mReader() {
  if (file_) std::fclose(file_);
}

namespace {

// One header line, without its newline; false if none ends within `limit`.
bool ReadLine(std::FILE* file, std::string* line, size_t limit) {
  // Cleared first because ReadFrame tells a clean end of file (nothing read) from a cut-off header
  // by whether the line is empty.
  line->clear();
  // c is an int so that a 0xFF byte stays distinct from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') return true;
    if (line->size() >= limit) return false;
    line->push_back(static_cast<char>(c));
  }
  return false;
}

}  // namespace

bool Y4mReader::Open(const std::string& path, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    *error = "cannot open " + path;
    return false;
  }
  std::string header;
  if (!ReadLine(file_, &header, 4096) || header.rfind("YUV4MPEG2 ", 0) != 0) {
    *error = path + " is not a YUV4MPEG2 stream";
    return false;
  }
  tags_ = header.substr(10);
  std::istringstream tags(tags_);
  std::string chroma = "420jpeg";  // the format's default
  for (std::string tag; tags >> tag;) {
    // atoi gives 0 for text that is not a number, which the size check below rejects.
    if (tag[0] == 'W') width_ = std::atoi(tag.c_str() + 1);
    if (tag[0] == 'H') height_ = std::atoi(tag.c_str() + 1);
    if (tag[0] == 'C') chroma = tag.substr(1);
  }
  if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) {
    *error = path + " has no usable size";
    return false;
  }
  is422_ = chroma == "422";
  if (!is422_ && chroma.rfind("420", 0) != 0) {
    *error = path + " holds C" + chroma + ", neither 4:2:0 nor 4:2:2";
    return false;
  }
  return true;
}

bool Y4mReader::ReadFrame(std::vector<uint8_t>* frame, std::string* error) {
  std::string line;
  // At a clean end *error is left untouched, so callers must pass it in empty to tell that from
  // damage.
  if (!ReadLine(file_, &line, 4096)) {
    if (!line.empty()) *error = path_ + " ends inside a frame header";
    return false;
  }
  // Only the prefix is compared, so parameters after FRAME are accepted and ignored.
  if (line.rfind("FRAME", 0) != 0) {
    *error = path_ + " has a damaged frame header";
    return false;
  }
  // A 5 x 3 4:2:0 frame takes 15 + 2 * (3 * 2) = 27 bytes.
  frame->resize(lumaBytes() + 2 * chromaBytes());
  if (std::fread(frame->data(), 1, frame->size(), file_) != frame->size()) {
    *error = path_ + " ends inside a frame";
    return false;
  }
  return true;
}

Y4m422Writer::~Y4m422Writer() {
  if (file_) std::fclose(file_);
}

// like must already be open, as its own Open fills the tags copied here.
bool Y4m422Writer::Open(const std::string& path, const Y4mReader& like, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    *error = "cannot write " + path;
    return false;
  }
  std::istringstream in(like.tags());
  std::string header = "YUV4MPEG2";
  // Both chroma tags are dropped because the 4:2:2 ones are appended below.
  for (std::string tag; in >> tag;)
    if (tag[0] != 'C' && tag.rfind("XYSCSS=", 0) != 0) header += " " + tag;
  header += " C422 XYSCSS=422\n";
  if (std::fputs(header.c_str(), file_) < 0) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool Y4m422Writer::WriteFrame(const std::vector<uint8_t>& frame, std::string* error) {
  if (std::fputs("FRAME\n", file_) < 0 ||
      std::fwrite(frame.data(), 1, frame.size(), file_) != frame.size()) {
    *error = "cannot write " + path_;
    return false;
  }
  return true;
}

}  // namespace velvane_quality
