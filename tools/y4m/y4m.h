// SPDX-License-Identifier: MIT
// YUV4MPEG2 streams: a text header line "YUV4MPEG2 W.. H.. ..." and then, for
// every frame, a line "FRAME ..." followed by the raw planes.
//
// The reader is fed untrusted bytes: header lines are bounded, sizes are
// capped before any arithmetic that could overflow, and every failure comes
// back as a Status that names the problem and the offending value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/status.h"

namespace velvane::cli {

// Longest header line (stream or frame) accepted, end of line included.
constexpr size_t kMaxHeaderLine = 4096;
// Picture size limits: the converters need 4 by 8; the upper caps keep every
// plane offset inside 32-bit pitch arithmetic and a frame in a few hundred MB.
constexpr int32_t kMinWidth = 4;
constexpr int32_t kMinHeight = 8;
constexpr int32_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// The 4:2:0 chroma sitings a stream may declare. Without a C tag, an XYSCSS
// extension tag names it; without either it is 420jpeg.
enum class Chroma420 { kJpeg, kMpeg2, kPalDv, kPlain };

// The stream header's interlace tag; kAbsent when the header has none.
enum class Interlace { kAbsent, kProgressive, kTopFirst, kBottomFirst, kMixed, kUnknown };

struct StreamHeader {
  int32_t width = 0;
  int32_t height = 0;
  Chroma420 chroma = Chroma420::kJpeg;
  bool chromaTagPresent = false;
  // Bits per sample: 8 (bytes), or 9, 10, 12, 14 or 16 (C420p10 and the like:
  // 16-bit little-endian words, the sample in the low bits).
  int32_t bits = 8;
  Interlace interlace = Interlace::kAbsent;
  // XCOLORRANGE=FULL: the samples span 0..255 (at 8 bits), not the limited
  // range; only the preview's colours depend on it.
  bool fullRange = false;
  // Every tag after the signature, verbatim and in order ("W720", "F25:1", ...).
  std::vector<std::string> tags;

  size_t BytesPerSample() const { return bits > 8 ? 2 : 1; }
  size_t LumaBytes() const;
  size_t ChromaPlaneBytes() const;  // one 4:2:0 chroma plane
  size_t FrameBytes() const;        // Y, then U, then V
};

// What a frame's own I tag says about its chroma: only mixed (Im) streams
// carry one that counts.
enum class FrameChroma { kUnknown, kProgressive, kInterlaced };

struct FrameHeader {
  std::vector<std::string> tags;  // every tag after "FRAME", verbatim
  FrameChroma chroma = FrameChroma::kUnknown;
};

// Checks that no sample of a frame of words lies above the depth's maximum
// (frame `index`, counting from 0), and names the first one that does.
Status CheckSampleRange(const StreamHeader& stream, const uint8_t* data, int64_t index);

// "420p10" and the like: the chroma tag's value for a depth (just "420" for 8).
std::string DepthTagSuffix(int32_t bits);

// Parses a stream header line without its end of line.
Status ParseStreamHeader(const std::string& line, StreamHeader* header);
// Parses a FRAME line without its end of line; `index` counts from 0.
Status ParseFrameHeader(const std::string& line, int64_t index, FrameHeader* header);

// What a file that is no YUV4MPEG2 stream seems to be, told by its first
// bytes ("a Matroska or WebM file" and the like), or "" when they tell
// nothing.
std::string OtherFormatName(const uint8_t* start, size_t size);

const char* ChromaName(Chroma420 chroma);
std::string InterlaceTagText(Interlace interlace);  // "Ip", ..., or "no I tag"

// Where the reader's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; fewer only at the end of the data or on error.
  virtual size_t Read(uint8_t* data, size_t size) = 0;
  // After a short read: a message if it was an error rather than the end.
  virtual bool Failed(std::string* message) const = 0;
  // Total bytes the source holds from its start, or -1 when unknown (a pipe).
  virtual int64_t KnownSize() const { return -1; }
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(uint8_t* data, size_t size) override;
  bool Failed(std::string*) const override { return false; }
  int64_t KnownSize() const override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

class Y4mReader {
 public:
  explicit Y4mReader(ByteSource& source) : source_(source) {}

  Status ReadStreamHeader(StreamHeader* header);

  enum class Next { kFrame, kEnd };
  // Reads the next FRAME line and the header's FrameBytes() of data into
  // `data`. kEnd when the stream ends cleanly before a FRAME line.
  Status ReadFrame(const StreamHeader& stream, FrameHeader* frame, uint8_t* data, Next* next);

  int64_t framesRead() const { return framesRead_; }
  int64_t bytesRead() const { return bytesRead_; }
  // Bytes of the stream header line, end of line included.
  int64_t streamHeaderBytes() const { return streamHeaderBytes_; }
  // Bytes of the first FRAME line, end of line included (0 before it).
  int64_t firstFrameLineBytes() const { return firstFrameLineBytes_; }
  // After ReadStreamHeader failed: the input does not start as a YUV4MPEG2
  // stream at all.
  bool otherFormat() const { return otherFormat_; }

 private:
  enum class Line { kComplete, kEnd, kTruncated, kTooLong };
  // Appends bytes to `line` up to '\n' (consumed, not stored), at most
  // kMaxHeaderLine bytes in all. kEnd: no byte at all was there.
  Line ReadLine(std::string* line);
  size_t ReadBytes(uint8_t* data, size_t size);
  // The source's own error when it had one, else `otherwise`.
  Status SourceFailure(const std::string& otherwise) const;

  ByteSource& source_;
  int64_t framesRead_ = 0;
  int64_t bytesRead_ = 0;
  int64_t streamHeaderBytes_ = 0;
  int64_t firstFrameLineBytes_ = 0;
  bool otherFormat_ = false;
};

// The header of the 4:2:2 stream written for `input`: chroma tag C422 in place
// of the input's (or added at the end), the XYSCSS extension dropped since it
// restates the old chroma format, every other tag kept. Ends with '\n'.
std::string OutputStreamHeader(const StreamHeader& input);
// "FRAME" and the input frame's tags, with '\n'.
std::string OutputFrameLine(const FrameHeader& input);

}  // namespace velvane::cli
