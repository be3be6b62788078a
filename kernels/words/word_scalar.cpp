// The scalar word kernel set, routines and table: every row from its first
// column by the loops of kernels/words/word_rows.h.
#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_routines.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace scalar {
namespace {

struct WordKernels {
  static void Blend(velvane::Blend blend, const uint16_t* a, const uint16_t* b, uint16_t* dst,
                    int32_t count, uint16_t maximum) {
    BlendWordsTail(blend, a, b, dst, 0, count, maximum);
  }
  static void Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    ClampWordsTail(src, dst, 0, count, maximum);
  }
  static void CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                        const WordDepth& depth) {
    CombFlagsWordsTail(rows, flags, 0, count, depth);
  }
  static void Middle(bool marker, const WordMiddleRows& rows, uint16_t* dstU, uint16_t* dstV,
                     int32_t count, const WordDepth& depth) {
    MiddleWordsTail(marker, rows, dstU, dstV, 0, count, depth);
  }
  static void Sharp(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                    int32_t count, uint16_t maximum) {
    SharpWordsTail(rows, kernel, dst, 0, count, maximum);
  }
  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                     uint16_t* dst, int32_t count) {
    SelectWordsTail(flagA, flagB, field, dst, 0, count);
  }
  static void PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                       int32_t width, uint16_t maximum) {
    PackV210Tail(y, u, v, dst, PackV210Groups(y, u, v, dst, width, maximum), width, maximum);
  }
  static void PackP210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint16_t* dstY,
                       uint16_t* dstUV, int32_t width, const WordDepth& depth) {
    PackP210LumaTail(y, dstY, 0, width, depth);
    PackP210ChromaTail(u, v, dstUV, 0, (width + 1) >> 1, depth);
  }
};

}  // namespace
}  // namespace scalar

#define VELVANE_DEFINE_WORD_ROUTINE(mode, layout)                                     \
  void Convert##mode##layout(VELVANE_WORD_PARAMETERS) {                                \
    VELVANE_WORD_FRAME_##mode(scalar::WordKernels, WordLayout::layout)(VELVANE_WORD_ARGUMENTS); \
  }
VELVANE_WORD_CELLS(VELVANE_DEFINE_WORD_ROUTINE)
#undef VELVANE_DEFINE_WORD_ROUTINE

#define VELVANE_DEFINE_SHARP_WORD_ROUTINE(mode, layout)                                       \
  void ConvertSharp##mode##layout(VELVANE_WORD_PARAMETERS) {                                   \
    VELVANE_SHARP_WORD_FRAME_##mode(scalar::WordKernels, WordLayout::layout)(VELVANE_WORD_ARGUMENTS); \
  }
VELVANE_SHARP_WORD_CELLS(VELVANE_DEFINE_SHARP_WORD_ROUTINE)
#undef VELVANE_DEFINE_SHARP_WORD_ROUTINE

namespace {

WordRoutineTable FillScalarWordTable() {
  WordRoutineTable t;
  t.instructionSet = "scalar";
#define VELVANE_PUT_WORD_ROUTINE(mode, layout)                                               \
  t.Put(RoutineFilter::Bilinear, RoutineMode::mode, WordLayout::layout, &Convert##mode##layout, \
        "Convert" #mode #layout);
  VELVANE_WORD_CELLS(VELVANE_PUT_WORD_ROUTINE)
#undef VELVANE_PUT_WORD_ROUTINE
#define VELVANE_PUT_SHARP_WORD_ROUTINE(mode, layout)                                          \
  t.Put(RoutineFilter::Sharp, RoutineMode::mode, WordLayout::layout, &ConvertSharp##mode##layout, \
        "ConvertSharp" #mode #layout);
  VELVANE_SHARP_WORD_CELLS(VELVANE_PUT_SHARP_WORD_ROUTINE)
#undef VELVANE_PUT_SHARP_WORD_ROUTINE
  // Test shows the detector's marks, the same with either filter.
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::Planar16, &ConvertTestPlanar16,
        "ConvertTestPlanar16");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::P210, &ConvertTestP210,
        "ConvertTestP210");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::V210, &ConvertTestV210,
        "ConvertTestV210");
  return t;
}

}  // namespace

const WordRoutineTable& ScalarWordRoutines() {
  static const WordRoutineTable table = FillScalarWordTable();
  return table;
}

}  // namespace velvane
