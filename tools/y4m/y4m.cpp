// SPDX-License-Identifier: MIT
#include "tools/y4m/y4m.h"

#include <cctype>
#include <cstring>

namespace velvane::cli {
namespace {

// Reads YUV4MPEG2 input and builds the header lines of the 4:2:2 output. A reader first takes the
// stream header, which fixes the picture size and sample depth, and then uses that header to read
// frames: a text line followed by exactly the number of raw bytes the header implies. Lines are
// split into tags that are kept verbatim, so the output functions can pass them on. Reads go
// through one counting function, whose running total gives the header lengths, and failures come
// back as a Status with the offending text quoted.
constexpr char kSignature[] = "YUV4MPEG2";
constexpr size_t kSignatureLength = sizeof(kSignature) - 1;

// Splits on single spaces; empty tokens (doubled spaces) are skipped.
std::vector<std::string> SplitTags(const std::string& text, size_t from) {
  std::vector<std::string> tags;
  size_t start = from;
  // `from` may lie past the end, as for a bare "FRAME" split from 6: the loop then does not run
  // and the list is empty. The last token sets `start` to size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) tags.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tags;
}

// A whole decimal number without sign. Values beyond int32 are clamped to
// INT32_MAX, which every size check then rejects.
bool ParseSide(const std::string& digits, int32_t* value) {
  if (digits.empty()) return false;
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    // Once past INT32_MAX the value stops growing, so int64 cannot overflow however many digits
    // follow. The loop still goes on, so a letter after a long run of digits is refused.
    if (v <= INT32_MAX) v = v * 10 + (c - '0');
  }
  *value = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
  return true;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 0x7f can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A text shorter than the prefix compares unequal rather than reading past its end, so callers
// need no length check.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

Status UnsupportedChroma(const std::string& tag) {
  return Status::InputError("chroma format " + Quote(tag) +
                            " is not supported: the input must be 4:2:0 "
                            "(C420jpeg, C420mpeg2, C420paldv or C420 for 8 bits; C420p9, "
                            "C420p10, C420p12, C420p14 or C420p16 for more)");
}

// The sampling of a C or XYSCSS value, in lower case: 420jpeg ... 420 for
// bytes, 420p10 and the like for words.
bool ParseSampling(const std::string& value, Chroma420* chroma, int32_t* bits) {
  *bits = 8;
  if (value == "420jpeg") {
    *chroma = Chroma420::kJpeg;
  } else if (value == "420mpeg2") {
    *chroma = Chroma420::kMpeg2;
  } else if (value == "420paldv") {
    *chroma = Chroma420::kPalDv;
  } else if (value == "420") {
    *chroma = Chroma420::kPlain;
  } else {
    // Only these depths match: "420p10" sets 10 bits, while "420p8" or "420p11" falls through to
    // false.
    for (int32_t depth : {9, 10, 12, 14, 16}) {
      if (value == "420p" + std::to_string(depth)) {
        *chroma = Chroma420::kPlain;
        *bits = depth;
        return true;
      }
    }
    return false;
  }
  return true;
}

const char* PlaneName(int plane) { return plane == 0 ? "Y" : plane == 1 ? "U" : "V"; }

}  // namespace

// Both sides are widened before multiplying, so the product is not formed in 32 bits.
size_t StreamHeader::LumaBytes() const {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerSample();
}

// Odd sides round up, so the last column or row still has chroma: a width of 5 gives 3 samples.
size_t StreamHeader::ChromaPlaneBytes() const {
  return static_cast<size_t>((width + 1) >> 1) * static_cast<size_t>((height + 1) >> 1) *
         BytesPerSample();
}

std::string DepthTagSuffix(int32_t bits) { return bits > 8 ? "p" + std::to_string(bits) : ""; }

// Depths of 8 and 16 return at once, since all values of a byte or a 16-bit word are valid there.
// `data` must hold a whole frame.
Status CheckSampleRange(const StreamHeader& stream, const uint8_t* data, int64_t index) {
  if (stream.bits <= 8 || stream.bits >= 16) return Status::Ok();
  const uint32_t maximum = (1u << stream.bits) - 1;
  // Whole frames are checked first, eight bytes at a time with no branch:
  // every sample is at most the maximum (all ones in its low bits) exactly
  // when the OR of all high bytes is. Only a frame that fails is searched
  // for its first offending sample.
  const size_t bytes = stream.FrameBytes();
  uint64_t acc = 0;
  size_t at = 0;
  for (; at + 8 <= bytes; at += 8) {
    uint64_t chunk;
    // memcpy lets the chunk be loaded from any address, whatever its alignment.
    std::memcpy(&chunk, data + at, 8);
    acc |= chunk;
  }
  // Copying back to bytes restores memory order, so odd positions are the high bytes of
  // little-endian words on a host of either byte order.
  uint8_t folded[8];
  std::memcpy(folded, &acc, 8);
  uint32_t high = 0;
  for (size_t i = 1; i < 8; i += 2) high |= folded[i];  // odd bytes are high bytes
  // `at` is a multiple of 8 here and the frame a whole number of words, so data[at + 1] is again a
  // high byte and stays in range.
  for (; at < bytes; at += 2) high |= data[at + 1];
  // For 10 bits the maximum is 0x3FF: high bytes that OR to 3 give 0x3FF and pass, while a 4 among
  // them gives at least 0x4FF and fails.
  if ((high << 8 | 0xFF) <= maximum) return Status::Ok();
  const size_t words = bytes / 2;
  const size_t lumaWords = stream.LumaBytes() / 2, chromaWords = stream.ChromaPlaneBytes() / 2;
  const int32_t cw = (stream.width + 1) >> 1;
  for (size_t i = 0; i < words; ++i) {
    const uint32_t sample = data[2 * i] | uint32_t{data[2 * i + 1]} << 8;
    if (sample <= maximum) continue;
    const int plane = i < lumaWords ? 0 : i < lumaWords + chromaWords ? 1 : 2;
    const size_t inPlane = plane == 0 ? i : (i - lumaWords) % chromaWords;
    const int32_t rowLength = plane == 0 ? stream.width : cw;
    return Status::InputError(
        "frame " + std::to_string(index) + ": " + PlaneName(plane) + " sample " +
        std::to_string(sample) + " at line " + std::to_string(inPlane / size_t(rowLength)) +
        ", column " + std::to_string(inPlane % size_t(rowLength)) + " is above " +
        std::to_string(maximum) + ", the largest " + std::to_string(stream.bits) +
        "-bit value (is the stream of another depth?)");
  }
  return Status::Ok();
}

size_t StreamHeader::FrameBytes() const { return LumaBytes() + 2 * ChromaPlaneBytes(); }

std::string OtherFormatName(const uint8_t* start, size_t size) {
  // The size is checked before the bytes are compared, so a short input just fails to match.
  auto at = [&](size_t offset, const char* bytes, size_t length) {
    return size >= offset + length && std::memcmp(start + offset, bytes, length) == 0;
  };
  struct Signature {
    size_t offset;
    const char* bytes;
    // Stored rather than measured, because some signatures contain zero bytes, where strlen would
    // stop.
    size_t length;
    const char* name;
  };
  static const Signature kSignatures[] = {
      {0, "\x1a\x45\xdf\xa3", 4, "a Matroska or WebM file"},
      {4, "ftyp", 4, "an MP4 or QuickTime file"},
      {4, "moov", 4, "a QuickTime file"},
      {4, "mdat", 4, "a QuickTime file"},
      {0, "RIFF", 4, nullptr},  // told apart below
      {0, "OggS", 4, "an Ogg file"},
      {0, "FLV\x01", 4, "an FLV file"},
      {0, "\x30\x26\xb2\x75", 4, "an ASF or WMV file"},
      {0, "DKIF", 4, "an IVF file (VP8, VP9 or AV1)"},
      {0, "\x00\x00\x01\xba", 4, "an MPEG program stream"},
      {0, "\x00\x00\x01\xb3", 4, "an MPEG video stream"},
      {0, "\x00\x00\x00\x01", 4, "a raw H.264 or H.265 stream"},
      {0, "\x89PNG", 4, "a PNG picture"},
      {0, "\xff\xd8\xff", 3, "a JPEG picture"},
      {0, "GIF8", 4, "a GIF picture"},
  };
  for (const Signature& s : kSignatures) {
    if (!at(s.offset, s.bytes, s.length)) continue;
    if (s.name) return s.name;
    // Bytes 8 and 9 tell the kinds of RIFF apart. An input too short to hold them gets the general
    // name.
    if (at(8, "AV", 2)) return "an AVI file";
    if (at(8, "WA", 2)) return "a WAV file";
    return "a RIFF file";
  }
  return "";
}

const char* ChromaName(Chroma420 chroma) {
  switch (chroma) {
    case Chroma420::kJpeg:
      return "420jpeg";
    case Chroma420::kMpeg2:
      return "420mpeg2";
    case Chroma420::kPalDv:
      return "420paldv";
    case Chroma420::kPlain:
      return "420";
  }
  // Reached only by a value outside the enumeration, since the switch returns for all four names.
  return "?";
}

std::string InterlaceTagText(Interlace interlace) {
  switch (interlace) {
    case Interlace::kAbsent:
      return "no I tag";
    case Interlace::kProgressive:
      return "Ip";
    case Interlace::kTopFirst:
      return "It";
    case Interlace::kBottomFirst:
      return "Ib";
    case Interlace::kMixed:
      return "Im";
    case Interlace::kUnknown:
      return "I?";
  }
  return "?";
}

Status ParseStreamHeader(const std::string& line, StreamHeader* header) {
  if (line.compare(0, kSignatureLength, kSignature) != 0 ||
      (line.size() > kSignatureLength && line[kSignatureLength] != ' ')) {
    return Status::InputError("not a YUV4MPEG2 stream: it starts with " + Quote(line, 12));
  }
  StreamHeader h;
  // The + 1 steps over the space after the signature. With no tags at all the start lies past the
  // end and the list is empty.
  h.tags = SplitTags(line, kSignatureLength + 1);
  // Kept apart from the values so that a missing tag and a zero get different messages: "W0" is
  // reported as too small, not as absent.
  bool haveWidth = false, haveHeight = false;
  std::string widthText, heightText;  // as written, for messages
  std::string sampling;               // an XYSCSS extension tag, when there is one
  for (const std::string& tag : h.tags) {
    // SplitTags drops empty tokens, so tag[0] exists and substr(1) cannot throw; a lone "W" gives
    // an empty value, which ParseSide refuses.
    const std::string value = tag.substr(1);
    switch (tag[0]) {
      case 'W':
        if (!ParseSide(value, &h.width))
          return Status::InputError("bad width tag " + Quote(tag) +
                                    ": expected W and a whole number");
        haveWidth = true;
        widthText = value;
        break;
      case 'H':
        if (!ParseSide(value, &h.height))
          return Status::InputError("bad height tag " + Quote(tag) +
                                    ": expected H and a whole number");
        haveHeight = true;
        heightText = value;
        break;
      case 'C':
        if (!ParseSampling(value, &h.chroma, &h.bits)) return UnsupportedChroma(tag);
        h.chromaTagPresent = true;
        break;
      case 'I':
        if (value == "p") {
          h.interlace = Interlace::kProgressive;
        } else if (value == "t") {
          h.interlace = Interlace::kTopFirst;
        } else if (value == "b") {
          h.interlace = Interlace::kBottomFirst;
        } else if (value == "m") {
          h.interlace = Interlace::kMixed;
        } else if (value == "?") {
          h.interlace = Interlace::kUnknown;
        } else {
          return Status::InputError("unknown interlace tag " + Quote(tag) +
                                    ": expected Ip, It, Ib, Im or I?");
        }
        break;
      case 'X':
        // The first XYSCSS tag is kept, and is only remembered here because a C tag may still
        // follow it.
        if (StartsWith(tag, "XYSCSS=") && sampling.empty()) sampling = tag;
        if (StartsWith(tag, "XCOLORRANGE=")) h.fullRange = Lower(tag.substr(12)) == "full";
        break;
      default:
        break;  // frame rate, pixel shape, other extensions: carried through unread
    }
  }
  // Some writers name the sampling only in XYSCSS; a C tag, when present,
  // is what counts.
  if (!h.chromaTagPresent && !sampling.empty()) {
    // 7 is the length of "XYSCSS=". The value is lowered first, so "420JPEG" matches; a C tag's
    // value is matched as written.
    if (!ParseSampling(Lower(sampling.substr(7)), &h.chroma, &h.bits))
      return UnsupportedChroma(sampling);
  }
  if (!haveWidth) return Status::InputError("stream header has no width (W tag)");
  if (!haveHeight) return Status::InputError("stream header has no height (H tag)");
  // Digits only by now; very long ones are cut.
  auto cut = [](const std::string& digits) {
    // ParseSide accepts any number of digits, so the text is shortened to keep the message
    // bounded.
    return digits.size() <= 20 ? digits : digits.substr(0, 20) + "...";
  };
  const std::string size = cut(widthText) + "x" + cut(heightText);
  if (h.width < kMinWidth || h.height < kMinHeight) {
    return Status::InputError("picture size " + size + " is too small: at least " +
                              std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) +
                              " is needed");
  }
  // Sides that ParseSide clamped to INT32_MAX end here. The area has its own limit: 16384x4096 is
  // exactly 1 << 26 pixels and passes, 16384x4097 does not.
  if (h.width > kMaxSide || h.height > kMaxSide ||
      int64_t{h.width} * int64_t{h.height} > kMaxPixels) {
    return Status::InputError("picture size " + size + " is too large: at most " +
                              std::to_string(kMaxSide) + " on a side and " +
                              std::to_string(kMaxPixels) + " pixels");
  }
  *header = std::move(h);
  return Status::Ok();
}

Status ParseFrameHeader(const std::string& line, int64_t index, FrameHeader* header) {
  // The sixth character must be a space when there is one, so "FRAMES" is refused while a bare
  // "FRAME" is accepted.
  if (!StartsWith(line, "FRAME") || (line.size() > 5 && line[5] != ' ')) {
    return Status::InputError("bad FRAME line before frame " + std::to_string(index) + ": " +
                              Quote(line));
  }
  FrameHeader f;
  f.tags = SplitTags(line, 6);
  for (const std::string& tag : f.tags) {
    // Ixyz: presentation, temporal sampling, chroma subsampling; the last
    // letter tells how this frame's chroma was made.
    if (tag[0] == 'I' && tag.size() == 4) {
      // Another last letter leaves the chroma as it was, kUnknown unless an earlier tag set it.
      if (tag[3] == 'p') f.chroma = FrameChroma::kProgressive;
      if (tag[3] == 'i') f.chroma = FrameChroma::kInterlaced;
    }
  }
  *header = std::move(f);
  return Status::Ok();
}

size_t MemorySource::Read(uint8_t* data, size_t size) {
  // `position_` never passes `size_`, so the subtraction cannot wrap; at the end it gives 0 and
  // the read returns nothing.
  const size_t n = size < size_ - position_ ? size : size_ - position_;
  if (n > 0) std::memcpy(data, data_ + position_, n);
  position_ += n;
  return n;
}

// Header lines and planes are both read through here, which keeps `bytesRead_` equal to the
// position in the stream.
size_t Y4mReader::ReadBytes(uint8_t* data, size_t size) {
  const size_t n = source_.Read(data, size);
  bytesRead_ += static_cast<int64_t>(n);
  return n;
}

// Reads byte by byte so as not to take anything beyond the '\n', where the raw planes begin. Text
// already in `line` counts towards the limit: 4095 characters and the '\n' are accepted, a 4096th
// character gives kTooLong.
Y4mReader::Line Y4mReader::ReadLine(std::string* line) {
  bool any = false;
  while (line->size() < kMaxHeaderLine) {
    uint8_t c;
    if (ReadBytes(&c, 1) == 0) return any ? Line::kTruncated : Line::kEnd;
    any = true;
    if (c == '\n') return Line::kComplete;
    line->push_back(static_cast<char>(c));
  }
  return Line::kTooLong;
}

// A read error also shows up as a short read, so the source is asked first; otherwise an I/O
// failure would be reported as a truncated stream.
Status Y4mReader::SourceFailure(const std::string& otherwise) const {
  std::string message;
  if (source_.Failed(&message)) return Status::InputError(message);
  return Status::InputError(otherwise);
}

Status Y4mReader::ReadStreamHeader(StreamHeader* header) {
  // Look at the signature before reading a whole line, so that a file of
  // another kind is named as such rather than as an overlong header.
  uint8_t start[kSignatureLength + 1];
  // Ten bytes: the nine of the signature and the one after it, which must be a space or the end of
  // the line.
  const size_t n = ReadBytes(start, sizeof start);
  if (n == 0) return SourceFailure("input is empty: no YUV4MPEG2 header");
  std::string line(reinterpret_cast<const char*>(start), n);
  const bool signature = n == sizeof start && line.compare(0, kSignatureLength, kSignature) == 0 &&
                         (start[kSignatureLength] == ' ' || start[kSignatureLength] == '\n');
  if (!signature) {
    if (n < sizeof start) {
      std::string message;
      if (source_.Failed(&message)) return Status::InputError(message);
      // Input that stops inside the signature, such as "YUV4", is a cut-off header rather than
      // another kind of file, so `otherFormat_` stays false.
      if (line.compare(0, n, kSignature, n) == 0)
        return Status::InputError("stream header ends without an end of line: " + Quote(line));
    }
    otherFormat_ = true;
    const std::string kind = OtherFormatName(start, n);
    return Status::InputError("not a YUV4MPEG2 stream: it starts with " + Quote(line, 12) +
                              (kind.empty() ? "" : " (" + kind + ")"));
  }
  if (start[kSignatureLength] == '\n') {
    // The end of line was already taken as the tenth byte. Calling ReadLine here would append the
    // first FRAME line to the header.
    line.pop_back();
  } else {
    switch (ReadLine(&line)) {
      case Line::kComplete:
        break;
      case Line::kTooLong:
        return Status::InputError("stream header is longer than " + std::to_string(kMaxHeaderLine) +
                                  " bytes: " + Quote(line));
      // kEnd only means that this call found no byte; ten were read before it, so both cases are a
      // header that was cut off.
      case Line::kEnd:
      case Line::kTruncated:
        return SourceFailure("stream header ends without an end of line: " + Quote(line));
    }
  }
  // Must be taken before any frame is read, while the count covers just the header line.
  streamHeaderBytes_ = bytesRead_;
  return ParseStreamHeader(line, header);
}

// Call after ReadStreamHeader, with the header it filled; `data` needs room for
// stream.FrameBytes(). Sample values are not checked here: that is CheckSampleRange's part.
// `*next` is set only on success.
Status Y4mReader::ReadFrame(const StreamHeader& stream, FrameHeader* frame, uint8_t* data,
                            Next* next) {
  const std::string where = "frame " + std::to_string(framesRead_);
  const int64_t lineStart = bytesRead_;
  std::string line;
  const Line result = ReadLine(&line);
  if (result == Line::kEnd) {
    std::string message;
    // No byte before the FRAME line is a clean end only if the source reports no error.
    if (source_.Failed(&message)) return Status::InputError(message);
    *next = Next::kEnd;
    return Status::Ok();
  }
  // A wrong start is named first: it usually means the previous frame's
  // size did not match the header.
  const size_t prefix = line.size() < 5 ? line.size() : 5;
  // Only as many characters as the line has are compared, so "FRA" at the end of the input passes
  // and is reported below as truncated. An empty line passes too and is refused by
  // ParseFrameHeader.
  if (line.compare(0, prefix, "FRAME", prefix) != 0) {
    return Status::InputError("bad FRAME line before " + where + ": " + Quote(line));
  }
  if (result == Line::kTooLong) {
    return Status::InputError("FRAME line before " + where + " is longer than " +
                              std::to_string(kMaxHeaderLine) + " bytes");
  }
  if (result == Line::kTruncated) {
    return SourceFailure("truncated FRAME line before " + where + ": " + Quote(line));
  }
  Status parsed = ParseFrameHeader(line, framesRead_, frame);
  if (!parsed.ok()) return parsed;
  // Measured before the planes are read, so the difference is the FRAME line with its end of line.
  if (framesRead_ == 0) firstFrameLineBytes_ = bytesRead_ - lineStart;

  const size_t size = stream.FrameBytes();
  const size_t got = ReadBytes(data, size);
  if (got < size) {
    return SourceFailure("truncated " + where + ": it has " + std::to_string(got) + " of its " +
                         std::to_string(size) + " bytes");
  }
  // Counted only once the whole frame is there, so until then the number is the index of the frame
  // being read, as the messages use it.
  ++framesRead_;
  *next = Next::kFrame;
  return Status::Ok();
}

// The new chroma tag takes the place of the first C tag, and further ones are dropped: "W720 H576
// C420p10 F25:1" becomes "W720 H576 C422p10 F25:1" after the signature.
std::string OutputStreamHeader(const StreamHeader& input) {
  std::string out = kSignature;
  bool chromaWritten = false;
  for (const std::string& tag : input.tags) {
    if (tag[0] == 'C') {
      if (!chromaWritten) out += " C422" + DepthTagSuffix(input.bits);
      chromaWritten = true;
    } else if (StartsWith(tag, "XYSCSS=")) {
      continue;
    } else {
      out += ' ';
      out += tag;
    }
  }
  // Input without a C tag still needs one here, since the output is 4:2:2 and a reader would
  // otherwise assume 4:2:0.
  if (!chromaWritten) out += " C422" + DepthTagSuffix(input.bits);
  out += '\n';
  return out;
}

// Tags are joined by single spaces, so a line with doubled spaces comes out shorter than it was
// read.
std::string OutputFrameLine(const FrameHeader& input) {
  std::string out = "FRAME";
  for (const std::string& tag : input.tags) {
    out += ' ';
    out += tag;
  }
  out += '\n';
  return out;
}

}  // namespace velvane::cli
