// SPDX-License-Identifier: MIT
#include "tests/windows/frame_digests.h"

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/convert_frame.h"
#include "core/picture.h"
#include "core/settings.h"
#include "core/velvane_data.h"

namespace velvane_test {
namespace {

// xorshift32: the same sequence on every compiler and library.
class Sequence {
 public:
  // Zero must be replaced: shifts and XORs of zero give zero, so the sequence would never leave
  // it.
  explicit Sequence(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Takes the top eight bits: 0x12345678 gives 0x12.
  uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }

 private:
  uint32_t state_;
};

// The running hash goes in and comes out, so several planes can be chained into one digest. An
// empty plane leaves it unchanged.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes, uint64_t hash) {
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

// A plane of `rows` rows of `rowBytes` bytes, `pad` bytes between rows, with
// row 0 at the start (pitch > 0) or at the end (pitch < 0) of the buffer.
struct Plane {
  // Padding follows the last row in memory too, so the buffer is rows * (rowBytes + pad) long.
  // With 8 rows of 4 bytes, pad 3 and sign -1 it has 56 bytes and a pitch of -7; row 0 starts at
  // offset 49 and row 7 at offset 0.
  Plane(int32_t rows, int32_t rowBytes, int32_t pad, int sign)
      : bytes(static_cast<size_t>(rows) * static_cast<size_t>(rowBytes + pad)),
        pitch(sign * (rowBytes + pad)),
        rows_(rows) {}
  uint8_t* Row0() {
    return sign() > 0 ? bytes.data() : bytes.data() + (rows_ - 1) * static_cast<size_t>(-pitch);
  }
  int sign() const { return pitch > 0 ? 1 : -1; }
  // The product is signed, so a negative pitch steps back towards the start of the buffer.
  uint8_t* Row(int32_t r) { return Row0() + static_cast<std::ptrdiff_t>(r) * pitch; }

  std::vector<uint8_t> bytes;
  int32_t pitch;

 private:
  int32_t rows_;
};

// One sign per plane, luma first. In "mixed" each plane's source and destination run in opposite
// directions.
struct PitchSigns {
  const char* name;
  int source[3];
  int destination[3];
};

constexpr PitchSigns kPitchSigns[] = {
    {"up", {1, 1, 1}, {1, 1, 1}},
    {"down", {-1, -1, -1}, {-1, -1, -1}},
    {"mixed", {1, -1, 1}, {-1, 1, -1}},
};

struct Size {
  int32_t width, height;
};

// The position in this table decides the seeds and the order of the lines, so after any edit the
// native reference has to be made again.
constexpr Size kSizes[] = {{4, 8},   {5, 8},   {6, 9},    {7, 10},   {8, 11},  {9, 12},
                           {16, 13}, {17, 16}, {31, 20},  {33, 24},  {64, 27}, {97, 36},
                           {15, 64}, {720, 16}, {720, 576}, {721, 575}};

// The name alone does not identify a run, as several differ only in threshold; the digest line
// therefore carries both.
struct ModeRun {
  const char* name;
  uint8_t mode;
  uint8_t threshold;
};

constexpr ModeRun kModeRuns[] = {
    {"progressive", velvane::ModeProgressive, 4}, {"interlaced", velvane::ModeInterlaced, 4},
    {"automatic", velvane::ModeAutomatic, 0},     {"automatic", velvane::ModeAutomatic, 4},
    {"automatic", velvane::ModeAutomatic, 30},    {"test", velvane::ModeTest, 0},
    {"test", velvane::ModeTest, 4},               {"test", velvane::ModeTest, 30},
};

struct LayoutRun {
  const char* name;
  uint8_t outputFormat;
};

constexpr LayoutRun kLayoutRuns[] = {
    {"yuy2", velvane::OutputYUY2},
    {"uyvy", velvane::OutputUYVY},
    {"planar", velvane::OutputPlanar422},
};

// Luma is noise. Chroma: in most columns a value that alternates between
// the fields by a column's own amplitude, with a little noise; in every
// fifth column plain noise.
void FillSource(Plane* planes, int32_t width, int32_t height, Sequence& random) {
  for (int32_t r = 0; r < height; ++r)
    for (int32_t x = 0; x < width; ++x) planes[0].Row(r)[x] = random.Byte();
  const int32_t cw = velvane::ChromaWidth(width), ch = velvane::ChromaHeight420(height);
  // With base 100 and amplitude 20, even rows get 77 to 83 and odd rows 117 to 123. Each
  // expression draws at most one number, so the sequence does not depend on the compiler's order
  // of evaluation.
  for (int p = 1; p < 3; ++p) {
    for (int32_t x = 0; x < cw; ++x) {
      const int base = random.Byte();
      const int amplitude = static_cast<int>(random.Next() % 40);
      const bool noise = x % 5 == 4;
      for (int32_t k = 0; k < ch; ++k) {
        int value = noise ? random.Byte()
                          : base + ((k & 1) ? amplitude : -amplitude) +
                                static_cast<int>(random.Next() % 7) - 3;
        // Base and amplitude together can leave the byte range: 10 - 39 is negative and becomes 0
        // instead of wrapping.
        value = value < 0 ? 0 : value > 255 ? 255 : value;
        planes[p].Row(k)[x] = static_cast<uint8_t>(value);
      }
    }
  }
}

}  // namespace

// Runs 16 sizes, 3 pitch patterns, 3 layouts and 8 mode runs, 1152 lines in all. Their order is
// part of the result, because the Wine test compares the two lists index by index.
std::vector<std::string> FrameDigests(velvane::InstructionSet set) {
  const velvane::RoutineTable& routines = velvane::RoutinesFor(set);
  std::vector<std::string> lines;
  uint32_t seed = 20240611;
  for (const Size& size : kSizes) {
    const int32_t w = size.width, h = size.height;
    const int32_t cw = velvane::ChromaWidth(w), ch = velvane::ChromaHeight420(h);
    for (const PitchSigns& signs : kPitchSigns) {
      // Each size and pitch pattern gets its own picture, which all its layouts and modes then
      // share.
      Sequence random(seed++);
      Plane source[3] = {Plane(h, w, 3, signs.source[0]), Plane(ch, cw, 5, signs.source[1]),
                         Plane(ch, cw, 9, signs.source[2])};
      // Fills whole buffers first, so the padding holds noise as well; FillSource then overwrites
      // only the rows.
      for (Plane& plane : source)
        for (uint8_t& b : plane.bytes) b = random.Byte();
      FillSource(source, w, h, random);
      const velvane::PictureGeometry sourceGeometry = {
          w, h, {source[0].pitch, source[1].pitch, source[2].pitch}};

      for (const LayoutRun& layout : kLayoutRuns) {
        const bool planar = layout.outputFormat == velvane::OutputPlanar422;
        for (const ModeRun& run : kModeRuns) {
          // A packed row has four bytes for each chroma column: two luma, one U and one V. Packed
          // layouts leave the other two planes with no rows.
          Plane destination[3] = {
              Plane(h, planar ? w : 4 * cw, 7, signs.destination[0]),
              Plane(planar ? h : 0, cw, 2, signs.destination[1]),
              Plane(planar ? h : 0, cw, 6, signs.destination[2])};
          // Seeded by the number of lines so far, so the pattern differs between conversions yet
          // repeats in every build.
          Sequence garbage(0x5eed0000u + static_cast<uint32_t>(lines.size()));
          for (Plane& plane : destination)
            for (uint8_t& b : plane.bytes) b = garbage.Byte();
          const velvane::PictureGeometry destinationGeometry = {
              w,
              h,
              {destination[0].pitch, planar ? destination[1].pitch : 0,
               planar ? destination[2].pitch : 0}};

          TAMRO_VelvaneData data;
          data.plan = velvane::BuildConversionPlan(sourceGeometry, destinationGeometry,
                                                   layout.outputFormat);
          data.settings.outputFormat = layout.outputFormat;
          data.settings.convertMode = run.mode;
          data.settings.threshold = run.threshold;
          // Must come before ConvertFrame, which is handed these lines.
          data.AllocateFlagLines(w);
          // A plane without rows has no row 0 to point at, so packed layouts pass null for both
          // chroma planes.
          velvane::ConvertFrame(routines, data.flagLines, data.plan, data.settings, source[0].Row0(),
                                source[1].Row0(), source[2].Row0(), destination[0].Row0(),
                                planar ? destination[1].Row0() : nullptr,
                                planar ? destination[2].Row0() : nullptr);

          uint64_t digest = 0xcbf29ce484222325ull;
          for (const Plane& plane : destination) digest = Fnv1a(plane.bytes, digest);
          char line[128];
          // PRIx64 supplies the right length modifier where uint64_t is a different type in the
          // two builds.
          std::snprintf(line, sizeof line, "%dx%d %s %s %s t%d %016" PRIx64, w, h, signs.name,
                        run.name, layout.name, run.threshold, digest);
          lines.emplace_back(line);
        }
      }
    }
  }
  return lines;
}

}  // namespace velvane_test
