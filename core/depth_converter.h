// SPDX-License-Identifier: MIT
// A converter of bytes (8 bits) or of words (9 to 16 bits), chosen by the
// setup it is made with, behind one set of calls: the C interface's
// velvane_converter and the command-line tool's frame converter are one of
// these.
#pragma once

#include <cstdint>

#include "core/converter.h"
#include "core/routine_choice.h"
#include "core/word_converter.h"

namespace velvane {

class DepthConverter {
 public:
  explicit DepthConverter(const ConverterSetup& setup);
  explicit DepthConverter(const WordConverterSetup& setup);
  DepthConverter(const DepthConverter&) = delete;
  DepthConverter& operator=(const DepthConverter&) = delete;

  ConverterStatus status() const { return words_ ? wordConverter_.status() : converter_.status(); }
  // 8 for bytes, else the word converter's setup's depth.
  int32_t depth() const { return depth_; }
  bool words() const { return words_; }

  ConverterStatus SetMode(int32_t mode);
  ConverterStatus SetThreshold(int32_t threshold);
  ConverterStatus SetFilter(int32_t filter);
  ConverterStatus SetSiting(int32_t siting);

  // A frame of the converter's kind; one of the other kind is refused with
  // BadDepth and nothing written.
  ConverterStatus Convert(const FramePlanes& frame);
  ConverterStatus Convert(const WordFramePlanes& frame);

  InstructionSet instructionSet() const;
  // The name of the routine that converts the next frame ("" if it has none).
  const char* routineName() const;

 private:
  // One of the two converts: the other is made with a refused setup and
  // holds nothing.
  Converter converter_;
  WordConverter wordConverter_;
  int32_t depth_ = 8;
  bool words_ = false;
};

}  // namespace velvane
