// SPDX-License-Identifier: MIT
#include "core/depth_converter.h"

namespace velvane {

// Forwards each call to a byte or a word converter, as words_ tells, and refuses frames of the
// other kind. Both members are always built, the idle one with a 0 by 0 size. Here words_ and
// depth_ keep their defaults, false and 8.
DepthConverter::DepthConverter(const ConverterSetup& setup)
    : converter_(setup), wordConverter_(WordConverterSetup{0, 0}) {}

// The idle byte converter stops at TooSmall before allocating. depth_ copies setup.bits even if
// the word converter refuses it, so status() comes first.
DepthConverter::DepthConverter(const WordConverterSetup& setup)
    : converter_(ConverterSetup{0, 0}), wordConverter_(setup), depth_(setup.bits), words_(true) {}

ConverterStatus DepthConverter::SetMode(int32_t mode) {
  return words_ ? wordConverter_.SetMode(mode) : converter_.SetMode(mode);
}

ConverterStatus DepthConverter::SetThreshold(int32_t threshold) {
  return words_ ? wordConverter_.SetThreshold(threshold) : converter_.SetThreshold(threshold);
}

ConverterStatus DepthConverter::SetFilter(int32_t filter) {
  return words_ ? wordConverter_.SetFilter(filter) : converter_.SetFilter(filter);
}

ConverterStatus DepthConverter::SetSiting(int32_t siting) {
  return words_ ? wordConverter_.SetSiting(siting) : converter_.SetSiting(siting);
}

ConverterStatus DepthConverter::Convert(const FramePlanes& frame) {
  return words_ ? ConverterStatus::BadDepth : converter_.Convert(frame);
}

ConverterStatus DepthConverter::Convert(const WordFramePlanes& frame) {
  return words_ ? wordConverter_.Convert(frame) : ConverterStatus::BadDepth;
}

InstructionSet DepthConverter::instructionSet() const {
  return words_ ? wordConverter_.instructionSet() : converter_.instructionSet();
}

const char* DepthConverter::routineName() const {
  const char* name = words_ ? wordConverter_.routine().name : converter_.routine().name;
  // An entry without a name gives an empty string, so callers need no null test.
  return name != nullptr ? name : "";
}

}  // namespace velvane
