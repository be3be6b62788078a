// SPDX-License-Identifier: MIT
// The C interface's calls for samples of 9 to 16 bits: every refusal, every
// word layout and mode at each depth on both paths and both pitch signs
// against the word reference, with the bytes around every row untouched,
// and the calls that refuse a frame of the other depth.
#include "velvane/velvane.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "tests/api/c_caller.h"
#include "tests/frame_rig.h"
#include "tests/api/allocation_sweep.h"
#include "tests/reference.h"
#include "tests/word_reference.h"

namespace velvane_test {
namespace {

// One row is one create16 call and the status it must give. The first five rows must succeed, with
// depths down to 9 and up to 16 and thresholds 0 and 255 among them. Status and handle have to
// agree: a converter on success, null on a refusal.
TEST(CInterfaceWords, CreateRefusesWhatNoRoutineConverts) {
  const struct {
    int width, height, depth, layout, mode, threshold, path;
    velvane_status status;
  } cases[] = {
      {64, 16, 10, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, VELVANE_OK},
      {64, 16, 9, VELVANE_LAYOUT_PLANAR422, 4, 4, 1, VELVANE_OK},
      {64, 16, 16, VELVANE_LAYOUT_PLANAR422, 3, 255, 2, VELVANE_OK},
      {64, 16, 10, VELVANE_LAYOUT_P210, 2, 4, 3, VELVANE_OK},
      {64, 16, 10, VELVANE_LAYOUT_V210, 1, 0, 0, VELVANE_OK},
      {64, 16, 8, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, VELVANE_ERROR_BAD_DEPTH},
      {64, 16, 17, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, VELVANE_ERROR_BAD_DEPTH},
      {64, 16, 12, VELVANE_LAYOUT_V210, 0, 4, 0, VELVANE_ERROR_BAD_DEPTH},
      {64, 16, 16, VELVANE_LAYOUT_P210, 0, 4, 0, VELVANE_ERROR_BAD_DEPTH},
      {64, 16, 10, VELVANE_LAYOUT_YUY2, 0, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {64, 16, 10, VELVANE_LAYOUT_UYVY, 0, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {64, 16, 10, 5, 0, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {2, 16, 10, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {64, 16, 10, VELVANE_LAYOUT_PLANAR422, 9, 4, 0, VELVANE_ERROR_UNKNOWN_MODE},
      {64, 16, 10, VELVANE_LAYOUT_PLANAR422, 0, -1, 0, VELVANE_ERROR_BAD_THRESHOLD},
      {64, 16, 10, VELVANE_LAYOUT_PLANAR422, 0, 4, 7, VELVANE_ERROR_UNKNOWN_PATH},
      {40000, 30000, 16, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, VELVANE_ERROR_TOO_LARGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " bits, layout " + std::to_string(c.layout));
    // Starts as its own address, a value that is not null, so the null check below passes for a
    // refused row only if create16 itself stored null.
    velvane_converter* converter = reinterpret_cast<velvane_converter*>(&converter);
    EXPECT_EQ(velvane_converter_create16(c.width, c.height, c.depth, c.layout, c.mode,
                                         c.threshold, c.path, &converter),
              c.status);
    EXPECT_EQ(converter == nullptr, c.status != VELVANE_OK);
    if (converter != nullptr) {
      EXPECT_EQ(velvane_converter_depth(converter), c.depth);
      EXPECT_NE(std::string(velvane_converter_routine(converter)).find("Convert"), std::string::npos);
    }
    // Runs for refused rows too, where the handle is null, so destroy has to accept null.
    velvane_converter_destroy(converter);
  }
  EXPECT_EQ(velvane_converter_create16(64, 16, 10, 2, 0, 4, 0, nullptr), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_converter_depth(nullptr), -1);
  // Worked in groups of 48: 1920 pixels are 40 groups and 40 * 128 = 5120, 720 are 15 groups and
  // 1920 bytes. One pixel past a full group, 49, already costs a second 128 bytes.
  EXPECT_EQ(velvane_v210_row_bytes(1920), 5120);
  EXPECT_EQ(velvane_v210_row_bytes(720), 1920);
  EXPECT_EQ(velvane_v210_row_bytes(48), 128);
  EXPECT_EQ(velvane_v210_row_bytes(49), 256);
  EXPECT_EQ(velvane_v210_row_bytes(0), 0);
}

// A V210 row is 128 bytes for each 48 pixels begun; a row that an int
// cannot hold (2 GB or more) gives 0, as a width below 1 does, never a
// wrapped count.
TEST(CInterfaceWords, V210RowBytesAreTheRowOrZero) {
  // 805306320 is 16777215 * 48, and 16777215 * 128 = 2147483520 still fits an int. One more pixel
  // begins another group, and 2147483648 is one past INT_MAX. INT_MAX as a width also catches
  // rounding up by adding 47 in an int, which would overflow before the division.
  const struct {
    int width, bytes;
  } cases[] = {
      {1, 128},      {6, 128},   {47, 128},     {96, 256},
      {97, 384},     {3840, 10240},
      {805306320, 2147483520},  // the widest whose row fits
      {805306321, 0},           {805306368, 0}, {INT_MAX, 0},
      {0, 0},        {-1, 0},    {INT_MIN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(velvane_v210_row_bytes(c.width), c.bytes) << c.width;
}

// Planes of one frame in a buffer with room and a sentinel pattern around
// every row; a negative pitch puts row 0 last in memory. Rows start on even
// addresses and the pitch is even; `shift` moves every row one byte up, and
// `oddPitch` makes the pitch one byte longer.
class PaddedPlane {
 public:
  // Each row gets a slot of its bytes plus 134, or 135 with an odd pitch: 76 bytes a row give a
  // pitch of 210. At least 128 bytes lie before the first row in memory and 133 behind the last,
  // so a write that strays a little still lands in the buffer, where Untouched sees it. rowBytes
  // must be even for the pitch to be even.
  PaddedPlane(int rows, int rowBytes, int sign, bool shift = false, bool oddPitch = false)
      : rows_(rows), rowBytes_(rowBytes), slot_(rowBytes + 2 * kMargin + 6 + (oddPitch ? 1 : 0)),
        shift_(shift ? 1 : 0), bytes_(static_cast<size_t>(slot_) * rows + 2 * kMargin) {
    // The odd factor 31 runs through all 256 byte values before repeating, so neighbouring bytes
    // differ and a stray run of two or more equal bytes cannot match the pattern.
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<uint8_t>(i * 31 + 7);
    pattern_ = bytes_;
    sign_ = sign;
  }
  // Row(r) is Row(0) plus r * pitch() for either sign, so callers can hand just those two to the
  // converter. With 4 rows and a negative sign, row 0 sits in slot 3 and row 3 in slot 0. The
  // margin is added twice, so slot 0 starts 128 bytes in. r must lie in 0 to rows_ - 1.
  uint8_t* Row(int r) {
    const int slot = sign_ > 0 ? r : rows_ - 1 - r;
    return bytes_.data() + kMargin + static_cast<size_t>(slot) * slot_ + kMargin + shift_;
  }
  // Not a byte written.
  bool Unchanged() const { return bytes_ == pattern_; }
  int pitch() const { return sign_ * slot_; }
  // Takes rows packed back to back, rowBytes_ / 2 words each, top row first; words must hold all
  // of them. Copying by bytes also works where a row starts on an odd address.
  void Load(const std::vector<uint16_t>& words) {
    for (int r = 0; r < rows_; ++r) std::memcpy(Row(r), words.data() + r * rowBytes_ / 2, rowBytes_);
    // The loaded state becomes the new baseline for Unchanged and Untouched, in place of the
    // constructor's fill.
    pattern_ = bytes_;
  }
  // Packs the rows top first with the padding left out, whatever the pitch sign, so the result
  // compares directly with a plane of a reference image.
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> out;
    for (int r = 0; r < rows_; ++r) out.insert(out.end(), Row(r), Row(r) + rowBytes_);
    return out;
  }
  // Every byte outside the rows as it was.
  bool Untouched() {
    std::vector<uint8_t> rows = Read();
    std::vector<uint8_t> now = bytes_;
    // Puts the baseline back over the rows in a copy, so changes inside rows are ignored and the
    // comparison can fail only on padding bytes.
    for (int r = 0; r < rows_; ++r) {
      const size_t at = static_cast<size_t>(Row(r) - bytes_.data());
      std::memcpy(now.data() + at, pattern_.data() + at, rowBytes_);
    }
    return now == pattern_;
  }

 private:
  static constexpr int kMargin = 64;
  // Members are initialized in declaration order, and the size of bytes_ is computed from slot_,
  // so slot_ has to stay declared before bytes_.
  int rows_, rowBytes_, slot_, shift_, sign_ = 1;
  std::vector<uint8_t> bytes_, pattern_;
};

TEST(CInterfaceWords, EveryLayoutAndModeEqualsTheReference) {
  std::mt19937 rng(1919);
  const struct {
    int depth, layout;
    WordShape shape;
  } cells[] = {{10, VELVANE_LAYOUT_PLANAR422, WordShape::Planar16},
               {12, VELVANE_LAYOUT_PLANAR422, WordShape::Planar16},
               {16, VELVANE_LAYOUT_PLANAR422, WordShape::Planar16},
               {10, VELVANE_LAYOUT_P210, WordShape::P210},
               {10, VELVANE_LAYOUT_V210, WordShape::V210}};
  const int sizes[][2] = {{38, 20}, {17, 9}, {100, 16}};
  int index = 0;
  for (const auto& cell : cells) {
    for (const auto& size : sizes) {
      // Chroma rounds up in both directions: 17x9 luma has 9x5 chroma.
      const int w = size[0], h = size[1], cw = (w + 1) / 2, ch = (h + 1) / 2;
      const WordFrame420 source = WordFrameFrom(
          index % 2 ? CombedFrame(w, h, rng) : RandomFrame(w, h, rng), cell.depth, true, rng);
      for (int path : {VELVANE_PATH_SCALAR, VELVANE_PATH_AUTOMATIC}) {
        const int sign = index++ % 2 ? -1 : 1;
        velvane_converter* converter = nullptr;
        // Mode 0 and threshold 4 are only a start; the loop below takes this same converter
        // through the modes, so state wrongly kept from one mode can show in the next.
        ASSERT_EQ(velvane_converter_create16(w, h, cell.depth, cell.layout, 0, 4, path, &converter),
                  VELVANE_OK);
        // Y and V run one way in memory and U the other, so a routine that used one plane's pitch
        // for another would read the wrong rows.
        PaddedPlane y(h, 2 * w, sign), u(ch, 2 * cw, -sign), v(ch, 2 * cw, sign);
        y.Load(source.y), u.Load(source.u), v.Load(source.v);
        const WordImage shape = WordImageOf(WordReference(source, Mode::Progressive, cell.depth, 4),
                                            cell.shape, cell.depth);
        std::vector<PaddedPlane> out;
        for (int p = 0; p < shape.planes; ++p) out.emplace_back(h, shape.rowBytes[p], p % 2 ? sign : -sign);
        for (Mode mode : kAllModes) {
          // Multiples of 3 are never the 4 given at creation, so a converter still holding its old
          // threshold would work with a different value than the reference.
          const int threshold = static_cast<int>(mode) * 3;
          SCOPED_TRACE(std::string(WordShapeName(cell.shape)) + " " + std::to_string(cell.depth) +
                       " bits " + ModeName(mode) + " " + std::to_string(w) + "x" +
                       std::to_string(h) + " path " + std::to_string(path) + " sign " +
                       std::to_string(sign));
          ASSERT_EQ(velvane_converter_set_mode(converter, static_cast<int>(mode)), VELVANE_OK);
          ASSERT_EQ(velvane_converter_set_threshold(converter, threshold), VELVANE_OK);
          // A layout with fewer than three destination planes passes null and pitch 0 for the
          // others, which the call has to accept.
          void* d[3] = {nullptr, nullptr, nullptr};
          int dp[3] = {0, 0, 0};
          for (int p = 0; p < shape.planes; ++p) d[p] = out[p].Row(0), dp[p] = out[p].pitch();
          ASSERT_EQ(velvane_convert16(converter, reinterpret_cast<const uint16_t*>(y.Row(0)),
                                      y.pitch(), reinterpret_cast<const uint16_t*>(u.Row(0)),
                                      u.pitch(), reinterpret_cast<const uint16_t*>(v.Row(0)),
                                      v.pitch(), d[0], dp[0], d[1], dp[1], d[2], dp[2]),
                    VELVANE_OK);
          WordImage got;
          got.planes = shape.planes;
          got.rows = h;
          // The destinations are not refilled between modes. Untouched still works, since it
          // ignores the rows, and a row byte the converter failed to write would keep the previous
          // mode's value.
          for (int p = 0; p < shape.planes; ++p) {
            got.rowBytes[p] = shape.rowBytes[p];
            got.bytes[p] = out[p].Read();
            EXPECT_TRUE(out[p].Untouched()) << "destination plane " << p;
          }
          EXPECT_TRUE(WordImagesEqual(
              WordImageOf(WordReference(source, mode, cell.depth, static_cast<uint8_t>(threshold)),
                          cell.shape, cell.depth),
              got));
        }
        EXPECT_TRUE(y.Untouched() && u.Untouched() && v.Untouched());
        velvane_converter_destroy(converter);
      }
    }
  }
}

// Word planes are read and written as 16-bit words, so a word plane whose
// rows would start on odd addresses, by an odd first address or an odd
// pitch, is refused before a byte is read or written; a V210 destination is
// bytes and may start anywhere. Each plane in turn, in every word layout, on
// both paths, both pitch signs and every mode.
TEST(CInterfaceWords, OddWordAddressesAndPitchesAreRefused) {
  const struct {
    int depth, layout;
    WordShape shape;
  } cells[] = {{10, VELVANE_LAYOUT_PLANAR422, WordShape::Planar16},
               {16, VELVANE_LAYOUT_PLANAR422, WordShape::Planar16},
               {10, VELVANE_LAYOUT_P210, WordShape::P210},
               {10, VELVANE_LAYOUT_V210, WordShape::V210}};
  const char* const planeNames[] = {"source Y", "source U", "source V",
                                    "destination 0", "destination 1", "destination 2"};
  std::mt19937 rng(2027);
  int index = 0;
  for (const auto& cell : cells) {
    for (const auto& size : {std::pair<int, int>{64, 16}, {37, 9}}) {
      const int w = size.first, h = size.second, cw = (w + 1) / 2, ch = (h + 1) / 2;
      const WordFrame420 source = WordFrameFrom(CombedFrame(w, h, rng), cell.depth, true, rng);
      const WordImage shape = WordImageOf(WordReference(source, Mode::Progressive, cell.depth, 4),
                                          cell.shape, cell.depth);
      for (int path : {VELVANE_PATH_SCALAR, VELVANE_PATH_AUTOMATIC}) {
        // Planes 0 to 2 are the sources Y, U and V, and from 3 on come the destinations;
        // planeNames and make use the same numbers.
        for (int plane = 0; plane < 3 + shape.planes; ++plane) {
          for (bool oddPitch : {false, true}) {
            // One running index picks both: the mode moves on with each case and the sign every
            // three, so 0 to 2 run with 1 and 3 to 5 with -1. The mode has to be read first, as
            // the next line advances the index.
            const Mode mode = kAllModes[index % std::size(kAllModes)];
            const int sign = index++ / 3 % 2 ? -1 : 1;
            const bool bytes = plane >= 3 && cell.shape == WordShape::V210;
            SCOPED_TRACE(std::string(WordShapeName(cell.shape)) + " " +
                         std::to_string(cell.depth) + " bits " + std::to_string(w) + "x" +
                         std::to_string(h) + " path " + std::to_string(path) + ", " +
                         planeNames[plane] + (oddPitch ? " with an odd pitch" : " at an odd address") +
                         ", " + ModeName(mode) + ", sign " + std::to_string(sign));
            velvane_converter* converter = nullptr;
            ASSERT_EQ(velvane_converter_create16(w, h, cell.depth, cell.layout,
                                                 static_cast<int>(mode), 4, path, &converter),
                      VELVANE_OK);
            // Only the plane under test gets the odd byte, so a refusal can come from no other
            // plane. With a negative sign and 16 rows an odd pitch also moves row 0 to an odd
            // address, since it lies 15 pitches in; with 9 rows it lies 8 in and stays even.
            auto make = [&](int p, int rows, int rowBytes, int planeSign) {
              return PaddedPlane(rows, rowBytes, planeSign, p == plane && !oddPitch,
                                 p == plane && oddPitch);
            };
            PaddedPlane y = make(0, h, 2 * w, sign), u = make(1, ch, 2 * cw, -sign),
                        v = make(2, ch, 2 * cw, sign);
            y.Load(source.y), u.Load(source.u), v.Load(source.v);
            std::vector<PaddedPlane> out;
            for (int p = 0; p < shape.planes; ++p)
              out.push_back(make(3 + p, h, shape.rowBytes[p], p % 2 ? sign : -sign));
            void* d[3] = {nullptr, nullptr, nullptr};
            int dp[3] = {0, 0, 0};
            for (int p = 0; p < shape.planes; ++p) d[p] = out[p].Row(0), dp[p] = out[p].pitch();
            const velvane_status status = velvane_convert16(
                converter, reinterpret_cast<const uint16_t*>(y.Row(0)), y.pitch(),
                reinterpret_cast<const uint16_t*>(u.Row(0)), u.pitch(),
                reinterpret_cast<const uint16_t*>(v.Row(0)), v.pitch(), d[0], dp[0], d[1], dp[1],
                d[2], dp[2]);
            // Destroyed before any check, because a refused case leaves by continue and a failed
            // ASSERT returns from the test.
            velvane_converter_destroy(converter);
            if (!bytes) {
              EXPECT_EQ(status, VELVANE_ERROR_BAD_PITCH);
              // Unchanged and not Untouched, because a refused call may not write inside the rows
              // either.
              for (int p = 0; p < shape.planes; ++p)
                EXPECT_TRUE(out[p].Unchanged()) << "destination plane " << p << " was written";
              continue;
            }
            ASSERT_EQ(status, VELVANE_OK);
            WordImage got;
            got.planes = shape.planes;
            got.rows = h;
            for (int p = 0; p < shape.planes; ++p) {
              got.rowBytes[p] = shape.rowBytes[p];
              got.bytes[p] = out[p].Read();
              EXPECT_TRUE(out[p].Untouched()) << "destination plane " << p;
            }
            EXPECT_TRUE(WordImagesEqual(
                WordImageOf(WordReference(source, mode, cell.depth, 4), cell.shape, cell.depth),
                got));
          }
        }
      }
    }
  }
}

TEST(CInterfaceWords, FrameCallsOfTheOtherDepthAreRefused) {
  velvane_converter* bytes = nullptr;
  velvane_converter* words = nullptr;
  ASSERT_EQ(velvane_converter_create(16, 8, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, &bytes), VELVANE_OK);
  ASSERT_EQ(velvane_converter_create16(16, 8, 12, VELVANE_LAYOUT_PLANAR422, 0, 4, 0, &words),
            VELVANE_OK);
  EXPECT_EQ(velvane_converter_set_filter(words, VELVANE_FILTER_SHARP), VELVANE_OK);
  // Changing the filter after creation has to change the routine as well. rfind from position 0
  // can match only at the start, so this tests the prefix and leaves the rest of the name open.
  EXPECT_EQ(std::string(velvane_converter_routine(words)).rfind("ConvertSharpProgressivePlanar16", 0),
            0u)
      << velvane_converter_routine(words);
  EXPECT_EQ(velvane_converter_set_filter(words, 7), VELVANE_ERROR_UNKNOWN_FILTER);
  EXPECT_EQ(velvane_converter_set_filter(words, VELVANE_FILTER_BILINEAR), VELVANE_OK);
  EXPECT_EQ(velvane_converter_depth(bytes), 8);
  EXPECT_EQ(velvane_converter_depth(words), 12);
  // The planes can share one buffer, as every call below has to be refused. Pitches are in bytes:
  // 16 words of luma make 32 and 8 words of chroma 16, while the 8-bit call passes 16 and 8.
  std::vector<uint16_t> src(16 * 8, 100), dst(16 * 8, 0);
  std::vector<uint8_t> srcBytes(16 * 8, 100), dstBytes(16 * 8, 0);
  EXPECT_EQ(velvane_convert16(bytes, src.data(), 32, src.data(), 16, src.data(), 16, dst.data(), 32,
                              dst.data(), 16, dst.data(), 16),
            VELVANE_ERROR_BAD_DEPTH);
  EXPECT_EQ(velvane_convert(words, srcBytes.data(), 16, srcBytes.data(), 8, srcBytes.data(), 8,
                            dstBytes.data(), 16, dstBytes.data(), 8, dstBytes.data(), 8),
            VELVANE_ERROR_BAD_DEPTH);
  EXPECT_EQ(dst, std::vector<uint16_t>(16 * 8, 0));
  EXPECT_EQ(dstBytes, std::vector<uint8_t>(16 * 8, 0));
  // Odd source pitches cannot address words.
  EXPECT_EQ(velvane_convert16(words, src.data(), 33, src.data(), 16, src.data(), 16, dst.data(), 32,
                              dst.data(), 16, dst.data(), 16),
            VELVANE_ERROR_BAD_PITCH);
  EXPECT_EQ(velvane_convert16(nullptr, src.data(), 32, src.data(), 16, src.data(), 16, dst.data(),
                              32, dst.data(), 16, dst.data(), 16),
            VELVANE_ERROR_NULL_ARGUMENT);
  velvane_converter_destroy(bytes);
  velvane_converter_destroy(words);
}

// Each allocation of a create16 fails in turn: out of memory, no converter,
// nothing leaked (the sanitizer build checks); the one after succeeds.
TEST(CInterfaceWords, FailedAllocationsAreReportedAsOutOfMemory) {
  const AllocationSweep sweep = SweepFailingAllocations(8, [](velvane_converter** c) {
    return velvane_converter_create16(640, 16, 10, VELVANE_LAYOUT_V210, VELVANE_MODE_ADAPTIVE,
                                      4, VELVANE_PATH_AUTOMATIC, c);
  });
  EXPECT_TRUE(sweep.made);
  // A lower bound, so create16 may make further allocations without breaking the test.
  EXPECT_GE(sweep.refusals, 2)
      << "the scratch and the sums of Adaptive's decision should have failed once each";
}

TEST(CInterfaceWords, ACallerWrittenInC) { EXPECT_EQ(velvane_test_convert16_from_c(), 0); }

}  // namespace
}  // namespace velvane_test
