// The scalar word kernel set, routines and table: every row from its first
// column by the loops of kernels/words/word_rows.h.
#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_routines.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace scalar {
namespace {

using WordKernels = WordKernelSet<NoWordSteps>;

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
