// SPDX-License-Identifier: MIT
// The YUV4MPEG2 reader and header writer, in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/y4m/y4m.h"

namespace velvane::cli {
namespace {

// Feeds header lines, frame lines and whole streams held in memory to the YUV4MPEG2 code and
// compares the parsed fields, messages, byte counts and rewritten lines with tables. The line
// parsers are called directly first; the stream tests then go through a reader on a memory source,
// where the stream header must be read before any frame because it gives the frame's size. The
// last test parses lines and writes them out again. Expected messages are fragments, so wording
// around them may change without failing a test.
struct GoodHeader {
  const char* line;
  int32_t width, height;
  Chroma420 chroma;
  // True only for a C tag: a siting taken from XYSCSS sets the chroma but leaves this false.
  bool chromaTagPresent;
  Interlace interlace;
  // Luma plus two chroma planes, with odd sizes rounded up: 5x9 gives 45 luma bytes and two planes
  // of 3x5, or 75 in all.
  size_t frameBytes;
};

TEST(CliY4mReader, AcceptsEveryFormOf420) {
  // Tags may come in any order, with doubled or trailing blanks, and a repeated size tag replaces
  // the earlier one: W8192 H8192 W8 H8 is an 8x8 picture of 64 + 2 * 16 = 96 bytes.
  const GoodHeader cases[] = {
      {"YUV4MPEG2 W4 H8", 4, 8, Chroma420::kJpeg, false, Interlace::kAbsent, 48},
      {"YUV4MPEG2 W720 H576 F25:1 It A16:15 C420mpeg2 XYSCSS=420MPEG2", 720, 576, Chroma420::kMpeg2,
       true, Interlace::kTopFirst, 622080},
      {"YUV4MPEG2 W720 H480 C420paldv Ib", 720, 480, Chroma420::kPalDv, true,
       Interlace::kBottomFirst, 518400},
      {"YUV4MPEG2 C420 W5 H9 Ip", 5, 9, Chroma420::kPlain, true, Interlace::kProgressive,
       45 + 2 * 15},
      {"YUV4MPEG2 W16 H16 C420jpeg Im", 16, 16, Chroma420::kJpeg, true, Interlace::kMixed, 384},
      {"YUV4MPEG2  W16  H16 I? ", 16, 16, Chroma420::kJpeg, false, Interlace::kUnknown, 384},
      {"YUV4MPEG2 W16384 H4096", 16384, 4096, Chroma420::kJpeg, false, Interlace::kAbsent,
       size_t{16384} * 4096 * 3 / 2},
      {"YUV4MPEG2 W8192 H8192 W8 H8", 8, 8, Chroma420::kJpeg, false, Interlace::kAbsent, 96},
      // Without a C tag, XYSCSS names the siting; with one, the C tag counts.
      {"YUV4MPEG2 W8 H8 XYSCSS=420PALDV", 8, 8, Chroma420::kPalDv, false, Interlace::kAbsent, 96},
      {"YUV4MPEG2 W8 H8 XYSCSS=420mpeg2", 8, 8, Chroma420::kMpeg2, false, Interlace::kAbsent, 96},
      {"YUV4MPEG2 W8 H8 XYSCSS=420JPEG", 8, 8, Chroma420::kJpeg, false, Interlace::kAbsent, 96},
      {"YUV4MPEG2 W8 H8 XYSCSS=444 C420mpeg2", 8, 8, Chroma420::kMpeg2, true, Interlace::kAbsent,
       96},
  };
  for (const GoodHeader& c : cases) {
    SCOPED_TRACE(c.line);
    StreamHeader h;
    const Status s = ParseStreamHeader(c.line, &h);
    // Stops the test at the first header refused, since the fields compared below mean nothing
    // after a failed parse.
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.chroma, c.chroma);
    EXPECT_EQ(h.chromaTagPresent, c.chromaTagPresent);
    EXPECT_EQ(h.interlace, c.interlace);
    EXPECT_EQ(h.FrameBytes(), c.frameBytes);
  }
}

struct BadHeader {
  const char* line;
  const char* message;
};

TEST(CliY4mReader, RefusesBadHeadersNamingTheValue) {
  // The size rows sit next to the limits: 16384 columns are accepted above and 16385 refused here.
  // 4294967300 is 2^32 + 4, which would pass as 4 if it wrapped to 32 bits. An overlong number is
  // quoted cut short, and control bytes are quoted as \x escapes. A bad XYSCSS is refused even
  // when a good one follows it, though a C tag, as in the table above, overrides it.
  const BadHeader cases[] = {
      {"", "not a YUV4MPEG2 stream"},
      {"YUV4MPEG W4 H8", "not a YUV4MPEG2 stream: it starts with 'YUV4MPEG W4 ...'"},
      {"YUV4MPEG2X W4 H8", "not a YUV4MPEG2 stream"},
      {"RIFF\x01\x02", "it starts with 'RIFF\\x01\\x02'"},
      {"YUV4MPEG2 H8", "stream header has no width (W tag)"},
      {"YUV4MPEG2 W4 F25:1", "stream header has no height (H tag)"},
      {"YUV4MPEG2 Wabc H8", "bad width tag 'Wabc'"},
      {"YUV4MPEG2 W-4 H8", "bad width tag 'W-4'"},
      {"YUV4MPEG2 W+4 H8", "bad width tag 'W+4'"},
      {"YUV4MPEG2 W4 H", "bad height tag 'H'"},
      {"YUV4MPEG2 W4 H8.5", "bad height tag 'H8.5'"},
      {"YUV4MPEG2 W3 H8", "picture size 3x8 is too small: at least 4x8"},
      {"YUV4MPEG2 W4 H7", "picture size 4x7 is too small"},
      {"YUV4MPEG2 W0 H0", "picture size 0x0 is too small"},
      {"YUV4MPEG2 W16385 H8", "picture size 16385x8 is too large"},
      {"YUV4MPEG2 W8192 H8193", "picture size 8192x8193 is too large"},
      {"YUV4MPEG2 W99999999999999999999999 H8", "picture size 99999999999999999999...x8 is too"},
      {"YUV4MPEG2 W4294967300 H4294967300", "is too large"},
      {"YUV4MPEG2 W4 H8 C422", "chroma format 'C422' is not supported"},
      {"YUV4MPEG2 W4 H8 C444", "chroma format 'C444'"},
      {"YUV4MPEG2 W4 H8 C420p8", "chroma format 'C420p8'"},
      {"YUV4MPEG2 W4 H8 C420p11", "chroma format 'C420p11'"},
      {"YUV4MPEG2 W4 H8 C444p10", "chroma format 'C444p10'"},
      {"YUV4MPEG2 W4 H8 XYSCSS=420P13", "chroma format 'XYSCSS=420P13'"},
      {"YUV4MPEG2 W4 H8 Cmono", "chroma format 'Cmono'"},
      {"YUV4MPEG2 W4 H8 C", "chroma format 'C'"},
      {"YUV4MPEG2 W4 H8 XYSCSS=444", "chroma format 'XYSCSS=444' is not supported"},
      {"YUV4MPEG2 XYSCSS=422 W4 H8", "chroma format 'XYSCSS=422'"},
      {"YUV4MPEG2 W4 H8 XYSCSS=MONO XYSCSS=420JPEG", "chroma format 'XYSCSS=MONO'"},
      {"YUV4MPEG2 W4 H8 XYSCSS=", "chroma format 'XYSCSS='"},
      {"YUV4MPEG2 W4 H8 Ix", "unknown interlace tag 'Ix'"},
      {"YUV4MPEG2 W4 H8 Ipp", "unknown interlace tag 'Ipp'"},
  };
  for (const BadHeader& c : cases) {
    SCOPED_TRACE(c.line);
    StreamHeader h;
    const Status s = ParseStreamHeader(c.line, &h);
    // This status also proves that the parse failed, so ok() needs no check of its own.
    EXPECT_EQ(s.exitStatus(), kExitInputError);
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
  }
}

TEST(CliY4mReader, FrameLinesAndTheirChromaLetter) {
  struct Case {
    const char* line;
    bool ok;
    FrameChroma chroma;
    // Counts the tags after the word FRAME, including ones the parser does not interpret.
    size_t tags;
  };
  // The chroma kind comes from the third letter after the I: Ibip ends in p and is progressive,
  // although its second letter is i. A question mark or a missing third letter gives unknown
  // rather than an error. Only a blank may follow the word FRAME, so a tab or another letter makes
  // the line bad.
  const Case cases[] = {
      {"FRAME", true, FrameChroma::kUnknown, 0},
      {"FRAME Itpp", true, FrameChroma::kProgressive, 1},
      {"FRAME Itii", true, FrameChroma::kInterlaced, 1},
      {"FRAME Ibip", true, FrameChroma::kProgressive, 1},
      {"FRAME Itp?", true, FrameChroma::kUnknown, 1},
      {"FRAME Iti", true, FrameChroma::kUnknown, 1},
      {"FRAME Xfoo=1 Itpi", true, FrameChroma::kInterlaced, 2},
      {"FRAMES", false, FrameChroma::kUnknown, 0},
      {"frame", false, FrameChroma::kUnknown, 0},
      {"FRAME\tItpp", false, FrameChroma::kUnknown, 0},
      {"", false, FrameChroma::kUnknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FrameHeader f;
    // The 3 is the frame's index, which the error message must repeat.
    const Status s = ParseFrameHeader(c.line, 3, &f);
    EXPECT_EQ(s.ok(), c.ok) << s.message();
    if (c.ok) {
      EXPECT_EQ(f.chroma, c.chroma);
      EXPECT_EQ(f.tags.size(), c.tags);
    } else {
      EXPECT_NE(s.message().find("bad FRAME line before frame 3"), std::string::npos)
          << s.message();
    }
  }
}

// Reads a whole stream from memory: the frame count on success, else the
// reader's message.
struct ReadOutcome {
  bool ok;
  // Whole frames read before the end or the error; a frame cut short is not counted.
  int64_t frames;
  std::string message;
};

ReadOutcome ReadAll(const std::string& bytes) {
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Y4mReader reader(source);
  StreamHeader stream;
  Status s = reader.ReadStreamHeader(&stream);
  if (!s.ok()) return {false, 0, s.message()};
  // Can be sized only now that the header is parsed; the one buffer is then reused for each frame.
  std::vector<uint8_t> frame(stream.FrameBytes());
  for (;;) {
    FrameHeader header;
    Y4mReader::Next next;
    s = reader.ReadFrame(stream, &header, frame.data(), &next);
    // The status is tested before next, which is looked at only after a successful read.
    if (!s.ok()) return {false, reader.framesRead(), s.message()};
    if (next == Y4mReader::Next::kEnd) return {true, reader.framesRead(), ""};
  }
}

TEST(CliY4mReader, StreamsEndCleanlyOrNameWhatIsWrong) {
  const std::string header = "YUV4MPEG2 W4 H8\n";
  // One 4x8 frame: 32 luma bytes and two chroma planes of 8.
  const std::string frame(48, 'x');
  struct Case {
    std::string name;
    // A std::string rather than a C string, because one case starts with a zero byte and so gives
    // its length, 12, explicitly.
    std::string bytes;
    bool ok;
    int64_t frames;
    const char* message;
  };
  // The header alone decides where a frame ends: two surplus bytes are taken as the start of the
  // next frame line, hence 'xxFRAME'. Input may end before a FRAME line without error, but not
  // inside one or inside the data: 10 bytes of a second frame give an error with one frame
  // counted. The 5000 letters pass the 4096-byte limit on a line, which is reported even where no
  // end of line follows.
  const Case cases[] = {
      {"no frames", header, true, 0, ""},
      {"two frames", header + "FRAME\n" + frame + "FRAME Ixx X=1\n" + frame, true, 2, ""},
      {"empty input", "", false, 0, "input is empty: no YUV4MPEG2 header"},
      {"signature only", "YUV4MPEG2", false, 0, "stream header ends without an end of line"},
      {"header without end of line", "YUV4MPEG2 W4 H8", false, 0,
       "stream header ends without an end of line: 'YUV4MPEG2 W4 H8'"},
      {"overlong header", "YUV4MPEG2 W4 H8" + std::string(5000, 'A') + "\n", false, 0,
       "stream header is longer than 4096 bytes"},
      {"truncated last frame", header + "FRAME\n" + frame + "FRAME\n" + frame.substr(0, 10), false,
       1, "truncated frame 1: it has 10 of its 48 bytes"},
      {"frame line without data", header + "FRAME\n", false, 0,
       "truncated frame 0: it has 0 of its 48 bytes"},
      {"truncated FRAME line", header + "FRAME\n" + frame + "FRA", false, 1,
       "truncated FRAME line before frame 1: 'FRA'"},
      {"garbage after a frame", header + "FRAME\n" + frame + "JUNK\n", false, 1,
       "bad FRAME line before frame 1: 'JUNK'"},
      {"frame longer than declared", header + "FRAME\n" + frame + "xxFRAME\n" + frame, false, 1,
       "bad FRAME line before frame 1: 'xxFRAME'"},
      {"overlong FRAME line", header + "FRAME " + std::string(5000, 'A'), false, 0,
       "FRAME line before frame 0 is longer than 4096 bytes"},
      {"binary garbage", std::string("\x00\xff\x10YUV4MPEG2", 12), false, 0,
       "it starts with '\\x00\\xff\\x10YUV4MPE'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadOutcome r = ReadAll(c.bytes);
    EXPECT_EQ(r.ok, c.ok) << r.message;
    EXPECT_EQ(r.frames, c.frames);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST(CliY4mReader, CountsHeaderBytesForTheFrameTotal) {
  // The lines are 19 and 11 bytes long with their ends of line, and the data is 48, so the source
  // holds 78 bytes. Taking off 19 and dividing by 11 + 48 gives one frame.
  const std::string bytes = "YUV4MPEG2 W4 H8 It\nFRAME Itpi\n" + std::string(48, 'a');
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Y4mReader reader(source);
  StreamHeader stream;
  ASSERT_TRUE(reader.ReadStreamHeader(&stream).ok());
  EXPECT_EQ(reader.streamHeaderBytes(), 19);
  std::vector<uint8_t> frame(stream.FrameBytes());
  FrameHeader header;
  Y4mReader::Next next;
  ASSERT_TRUE(reader.ReadFrame(stream, &header, frame.data(), &next).ok());
  EXPECT_EQ(reader.firstFrameLineBytes(), 11);
  // Equal contents show that the data is read from right behind the frame line, with no byte
  // skipped or taken twice.
  EXPECT_EQ(frame, std::vector<uint8_t>(48, 'a'));
  EXPECT_EQ(source.KnownSize(), static_cast<int64_t>(bytes.size()));
}

TEST(CliY4mReader, OutputHeaderSaysC422AndKeepsTheRest) {
  // C422 takes the place of the C tag, or goes at the end when there is none. XYSCSS is dropped
  // because it would still name 4:2:0, other tags keep their order, and runs of blanks shrink to
  // one.
  const std::pair<const char*, const char*> cases[] = {
      {"YUV4MPEG2 W4 H8", "YUV4MPEG2 W4 H8 C422\n"},
      {"YUV4MPEG2 W320 H240 F25:1 It A1:1 C420jpeg XYSCSS=420JPEG XCOLORRANGE=LIMITED",
       "YUV4MPEG2 W320 H240 F25:1 It A1:1 C422 XCOLORRANGE=LIMITED\n"},
      {"YUV4MPEG2 C420paldv W8 H8 Im", "YUV4MPEG2 C422 W8 H8 Im\n"},
      {"YUV4MPEG2  W8 H8 XYSCSS=420MPEG2  C420mpeg2", "YUV4MPEG2 W8 H8 C422\n"},
  };
  for (const auto& [input, expected] : cases) {
    StreamHeader h;
    ASSERT_TRUE(ParseStreamHeader(input, &h).ok()) << input;
    EXPECT_EQ(OutputStreamHeader(h), expected) << input;
  }
  FrameHeader f;
  ASSERT_TRUE(ParseFrameHeader("FRAME Itpi XFOO=bar", 0, &f).ok());
  EXPECT_EQ(OutputFrameLine(f), "FRAME Itpi XFOO=bar\n");
  // Reuses the same header on purpose-free input: the two tags from the parse above must be gone,
  // or they would show up in the line written below.
  ASSERT_TRUE(ParseFrameHeader("FRAME", 0, &f).ok());
  EXPECT_EQ(OutputFrameLine(f), "FRAME\n");
}

}  // namespace
}  // namespace velvane::cli
