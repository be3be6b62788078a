// SPDX-License-Identifier: MIT
// The C interface: a thin shell over velvane::Converter. Nothing here
// throws (allocation is nothrow) and no C++ type reaches the caller.
#include "velvane/velvane.h"

#include <climits>
#include <cstdint>
#include <new>

#include "core/depth_converter.h"
#include "core/stream_converter.h"

using velvane::ConverterStatus;

// A converter of bytes or of words, as velvane_converter_create or
// velvane_converter_create16 made it.
struct velvane_converter : velvane::DepthConverter {
  using DepthConverter::DepthConverter;
};

// A stream converter, as velvane_stream_create made it.
struct velvane_stream : velvane::StreamConverter {
  using StreamConverter::StreamConverter;
};

namespace {

// The cast looks nothing up: it holds only while both enumerations number a status alike. The
// assertions below pin the listed pairs at compile time, so a new ConverterStatus needs its C
// constant and its own line there.
velvane_status ToC(ConverterStatus status) { return static_cast<velvane_status>(status); }

// The braces in int{c} reject a constant that would be narrowed, while the C++ side needs the
// explicit cast because a scoped enumerator does not convert to int by itself. #c puts the C name
// into the compile error.
#define VELVANE_SAME_VALUE(c, cpp) static_assert(int{c} == static_cast<int>(cpp), #c)
VELVANE_SAME_VALUE(VELVANE_OK, ConverterStatus::Ok);
VELVANE_SAME_VALUE(VELVANE_ERROR_NULL_ARGUMENT, ConverterStatus::NullArgument);
VELVANE_SAME_VALUE(VELVANE_ERROR_NULL_PLANE, ConverterStatus::NullPlane);
VELVANE_SAME_VALUE(VELVANE_ERROR_TOO_SMALL, ConverterStatus::TooSmall);
VELVANE_SAME_VALUE(VELVANE_ERROR_TOO_LARGE, ConverterStatus::TooLarge);
VELVANE_SAME_VALUE(VELVANE_ERROR_UNKNOWN_LAYOUT, ConverterStatus::UnknownLayout);
VELVANE_SAME_VALUE(VELVANE_ERROR_UNKNOWN_MODE, ConverterStatus::UnknownMode);
VELVANE_SAME_VALUE(VELVANE_ERROR_BAD_THRESHOLD, ConverterStatus::BadThreshold);
VELVANE_SAME_VALUE(VELVANE_ERROR_UNKNOWN_PATH, ConverterStatus::UnknownInstructionSet);
VELVANE_SAME_VALUE(VELVANE_ERROR_BAD_PITCH, ConverterStatus::BadPitch);
VELVANE_SAME_VALUE(VELVANE_ERROR_OUT_OF_MEMORY, ConverterStatus::OutOfMemory);
VELVANE_SAME_VALUE(VELVANE_ERROR_UNKNOWN_FILTER, ConverterStatus::UnknownFilter);
// Filter and siting numbers pass through the setters below as plain ints, with no translation, so
// these pairs have to agree as strictly as the statuses do.
VELVANE_SAME_VALUE(VELVANE_FILTER_BILINEAR, velvane::FilterNumber(velvane::Filter::Bilinear));
VELVANE_SAME_VALUE(VELVANE_FILTER_SHARP, velvane::FilterNumber(velvane::Filter::Sharp));
VELVANE_SAME_VALUE(VELVANE_ERROR_BAD_DEPTH, ConverterStatus::BadDepth);
VELVANE_SAME_VALUE(VELVANE_ERROR_UNKNOWN_SITING, ConverterStatus::UnknownSiting);
VELVANE_SAME_VALUE(VELVANE_SITING_CENTRE, velvane::SitingNumber(velvane::Siting::Centre));
VELVANE_SAME_VALUE(VELVANE_SITING_TOP, velvane::SitingNumber(velvane::Siting::Top));
VELVANE_SAME_VALUE(VELVANE_LAYOUT_P210, velvane::LayoutNumber(velvane::Layout::P210));
VELVANE_SAME_VALUE(VELVANE_LAYOUT_V210, velvane::LayoutNumber(velvane::Layout::V210));
VELVANE_SAME_VALUE(VELVANE_LAYOUT_YUY2, velvane::OutputYUY2);
VELVANE_SAME_VALUE(VELVANE_LAYOUT_UYVY, velvane::OutputUYVY);
VELVANE_SAME_VALUE(VELVANE_LAYOUT_PLANAR422, velvane::OutputPlanar422);
// The same C constant is checked against a second name here, because both create functions take
// it: once it stands for OutputPlanar422 and once for Layout::Planar16.
VELVANE_SAME_VALUE(VELVANE_LAYOUT_PLANAR422, velvane::LayoutNumber(velvane::Layout::Planar16));
VELVANE_SAME_VALUE(VELVANE_MODE_PROGRESSIVE, velvane::ModeProgressive);
VELVANE_SAME_VALUE(VELVANE_MODE_INTERLACED, velvane::ModeInterlaced);
VELVANE_SAME_VALUE(VELVANE_MODE_AUTOMATIC, velvane::ModeAutomatic);
VELVANE_SAME_VALUE(VELVANE_MODE_TEST, velvane::ModeTest);
VELVANE_SAME_VALUE(VELVANE_MODE_ADAPTIVE, velvane::ModeAdaptive);
VELVANE_SAME_VALUE(VELVANE_MODE_MOTION, velvane::ModeMotion);
VELVANE_SAME_VALUE(VELVANE_ERROR_NEEDS_STREAM, ConverterStatus::NeedsStream);
VELVANE_SAME_VALUE(VELVANE_ERROR_MOTION_SETTING, ConverterStatus::MotionSetting);
VELVANE_SAME_VALUE(VELVANE_ERROR_SIZE_CHANGED, ConverterStatus::SizeChanged);
VELVANE_SAME_VALUE(VELVANE_ERROR_NO_FRAME, ConverterStatus::NoFrame);
// Path numbers travel both ways. The create functions hand them to the setup unchanged, and
// velvane_converter_path returns them through LimitTo, so a caller may compare its answer with
// these constants.
VELVANE_SAME_VALUE(VELVANE_PATH_AUTOMATIC, velvane::kAnyInstructionSet);
VELVANE_SAME_VALUE(VELVANE_PATH_SCALAR, velvane::LimitTo(velvane::InstructionSet::Scalar));
VELVANE_SAME_VALUE(VELVANE_PATH_SSE2, velvane::LimitTo(velvane::InstructionSet::Sse2));
VELVANE_SAME_VALUE(VELVANE_PATH_AVX2, velvane::LimitTo(velvane::InstructionSet::Avx2));
VELVANE_SAME_VALUE(VELVANE_PATH_AVX512, velvane::LimitTo(velvane::InstructionSet::Avx512));
VELVANE_SAME_VALUE(VELVANE_PATH_NEON, velvane::LimitTo(velvane::InstructionSet::Neon));
#undef VELVANE_SAME_VALUE

}  // namespace

extern "C" {

int velvane_version(void) { return VELVANE_VERSION_NUMBER; }

// Two macros are needed because # does not expand its argument. The outer one expands the version
// macros first, then passes the numbers on. With 1, 2 and 3 the result is "1" "." "2" "." "3",
// which the compiler joins into "1.2.3".
#define VELVANE_TEXT_OF(x) #x
#define VELVANE_VERSION_TEXT_OF(major, minor, patch) \
  VELVANE_TEXT_OF(major) "." VELVANE_TEXT_OF(minor) "." VELVANE_TEXT_OF(patch)

// The text is a string literal: it lives as long as the library is loaded, and the caller must not
// free it.
const char* velvane_version_text(void) {
  return VELVANE_VERSION_TEXT_OF(VELVANE_VERSION_MAJOR, VELVANE_VERSION_MINOR,
                                 VELVANE_VERSION_PATCH);
}

// Takes an int, so a caller can ask about any number. It is not checked against the known statuses
// here; ConverterStatusText has to answer for the others too.
const char* velvane_status_text(int status) {
  return velvane::ConverterStatusText(static_cast<ConverterStatus>(status));
}

velvane_status velvane_converter_create(int width, int height, int layout, int mode,
                                        int threshold, int path,
                                        velvane_converter** converter) {
  // Without a place for the handle nothing can be returned, so this comes first. The handle is
  // then cleared before any other check, and each later failure leaves the caller with null
  // instead of a stale pointer.
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  *converter = nullptr;
  // Refused before the allocation, and so before the remaining arguments are looked at: motion
  // mode with a width of 0 reports NEEDS_STREAM, not a size error.
  if (mode == VELVANE_MODE_MOTION) return VELVANE_ERROR_NEEDS_STREAM;
  auto* made = new (std::nothrow)
      velvane_converter(velvane::ConverterSetup{width, height, layout, mode, threshold, path});
  // Null here means only that the object's own block could not be had. Whatever the constructor
  // itself objects to is reported through status() just below.
  if (made == nullptr) return VELVANE_ERROR_OUT_OF_MEMORY;
  // Copied out before the delete, since the object that holds it is gone by the time the status is
  // returned.
  const ConverterStatus status = made->status();
  if (status != ConverterStatus::Ok) {
    delete made;
    return ToC(status);
  }
  *converter = made;
  return VELVANE_OK;
}

velvane_status velvane_converter_create16(int width, int height, int depth, int layout, int mode,
                                          int threshold, int path,
                                          velvane_converter** converter) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  *converter = nullptr;
  // Checked first: a depth outside the word converter's is refused before
  // anything else, and before any allocation.
  if (depth < velvane::kMinWordBits || depth > velvane::kMaxWordBits)
    return VELVANE_ERROR_BAD_DEPTH;
  // Comes after the depth check, so a call with both a bad depth and motion mode reports
  // BAD_DEPTH.
  if (mode == VELVANE_MODE_MOTION) return VELVANE_ERROR_NEEDS_STREAM;
  // The type of the setup selects the word constructor of the shared handle type. Its fields are
  // filled by position from plain ints, so two swapped arguments would still compile.
  auto* made = new (std::nothrow) velvane_converter(
      velvane::WordConverterSetup{width, height, depth, layout, mode, threshold, path});
  if (made == nullptr) return VELVANE_ERROR_OUT_OF_MEMORY;
  const ConverterStatus status = made->status();
  if (status != ConverterStatus::Ok) {
    delete made;
    return ToC(status);
  }
  *converter = made;
  return VELVANE_OK;
}

// -1 marks a null handle, as no accepted depth is negative.
int velvane_converter_depth(const velvane_converter* converter) {
  return converter == nullptr ? -1 : converter->depth();
}

// 0 answers both a width below 1 and a row too long for an int, so a caller has to test for it
// before using the result as a pitch or an allocation size.
int velvane_v210_row_bytes(int width) {
  if (width < 1) return 0;
  // 0 rather than a wrapped count where the row does not fit the int.
  const int64_t bytes = velvane::V210RowBytes(width);
  // Compared while still 64 bits wide. With a 32-bit int, 2147483647 bytes are returned as they
  // are and 2147483648 become 0.
  return bytes > INT_MAX ? 0 : static_cast<int>(bytes);
}

// The destinations are untyped because the layout decides what a row holds. They travel on as byte
// pointers, and the casts convert no samples.
velvane_status velvane_convert16(velvane_converter* converter, const uint16_t* src_y,
                                 int src_pitch_y, const uint16_t* src_u, int src_pitch_u,
                                 const uint16_t* src_v, int src_pitch_v, void* dst_y,
                                 int dst_pitch_y, void* dst_u, int dst_pitch_u, void* dst_v,
                                 int dst_pitch_v) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  // Gathers addresses and pitches in the order Y, U, V without copying samples. Only the handle is
  // checked in this function; null planes and pitches go to Convert as given, and its status comes
  // back.
  const velvane::WordFramePlanes planes{
      {src_y, src_u, src_v},
      {src_pitch_y, src_pitch_u, src_pitch_v},
      {static_cast<uint8_t*>(dst_y), static_cast<uint8_t*>(dst_u), static_cast<uint8_t*>(dst_v)},
      {dst_pitch_y, dst_pitch_u, dst_pitch_v}};
  return ToC(converter->Convert(planes));
}

// Deleting null does nothing, so the null left by a failed create may be passed here. The pointer
// has the very type that new made, so the right destructor runs without a virtual one.
void velvane_converter_destroy(velvane_converter* converter) { delete converter; }

velvane_status velvane_converter_set_mode(velvane_converter* converter, int mode) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  // The same refusal as at creation, so neither route puts a plain converter into motion mode.
  // SetMode is not called, and the mode in force stays.
  if (mode == VELVANE_MODE_MOTION) return VELVANE_ERROR_NEEDS_STREAM;
  return ToC(converter->SetMode(mode));
}

velvane_status velvane_converter_set_threshold(velvane_converter* converter, int threshold) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  // The accepted range is left to the converter, so this layer holds no second copy of the limits
  // that could drift from it.
  return ToC(converter->SetThreshold(threshold));
}

// Neither create function has a filter or siting parameter, so this call and the next are how a C
// caller departs from the defaults.
velvane_status velvane_converter_set_filter(velvane_converter* converter, int filter) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(converter->SetFilter(filter));
}

velvane_status velvane_converter_set_siting(velvane_converter* converter, int siting) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(converter->SetSiting(siting));
}

// 0 means the scalar routines or a null handle; velvane_converter_path tells the two apart.
int velvane_converter_uses_simd(const velvane_converter* converter) {
  if (converter == nullptr) return 0;
  return converter->instructionSet() != velvane::InstructionSet::Scalar ? 1 : 0;
}

int velvane_converter_path(const velvane_converter* converter) {
  if (converter == nullptr) return -1;
  // Reports the set in use, not the number asked for: a converter created with
  // VELVANE_PATH_AUTOMATIC that settled on AVX2 answers VELVANE_PATH_AVX2.
  return velvane::LimitTo(converter->instructionSet());
}

const char* velvane_converter_routine(const velvane_converter* converter) {
  // An empty string instead of null, so the result can go straight to a call that expects a C
  // string.
  if (converter == nullptr) return "";
  return converter->routineName();
}

velvane_status velvane_convert(velvane_converter* converter, const uint8_t* src_y,
                               int src_pitch_y, const uint8_t* src_u, int src_pitch_u,
                               const uint8_t* src_v, int src_pitch_v, uint8_t* dst_y,
                               int dst_pitch_y, uint8_t* dst_u, int dst_pitch_u, uint8_t* dst_v,
                               int dst_pitch_v) {
  if (converter == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  // FramePlanes selects the byte overload of Convert, as WordFramePlanes selects the other in
  // velvane_convert16.
  const velvane::FramePlanes planes{{src_y, src_u, src_v},
                                    {src_pitch_y, src_pitch_u, src_pitch_v},
                                    {dst_y, dst_u, dst_v},
                                    {dst_pitch_y, dst_pitch_u, dst_pitch_v}};
  return ToC(converter->Convert(planes));
}

velvane_status velvane_stream_create(int width, int height, int depth, int layout, int mode,
                                     int threshold, int path, velvane_stream** stream) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  *stream = nullptr;
  // Streams work on bytes only. The depth is checked and then dropped, as ConverterSetup has no
  // field for it. Motion mode is not refused here, unlike in the converter's create functions.
  if (depth != 8) return VELVANE_ERROR_BAD_DEPTH;
  velvane::ConverterSetup setup{width, height, layout, mode, threshold, path};
  auto* made = new (std::nothrow) velvane_stream(setup);
  if (made == nullptr) return VELVANE_ERROR_OUT_OF_MEMORY;
  const ConverterStatus status = made->status();
  if (status != ConverterStatus::Ok) {
    delete made;
    return ToC(status);
  }
  *stream = made;
  return VELVANE_OK;
}

void velvane_stream_destroy(velvane_stream* stream) { delete stream; }

// Any mode number goes on to SetMode, motion included. The latency follows the mode, so ask for it
// again after a change.
velvane_status velvane_stream_set_mode(velvane_stream* stream, int mode) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(stream->SetMode(mode));
}

velvane_status velvane_stream_set_threshold(velvane_stream* stream, int threshold) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(stream->SetThreshold(threshold));
}

velvane_status velvane_stream_set_filter(velvane_stream* stream, int filter) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(stream->SetFilter(filter));
}

velvane_status velvane_stream_set_siting(velvane_stream* stream, int siting) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(stream->SetSiting(siting));
}

// The size comes with each frame, although the stream was created with one, and goes to Push along
// with the planes.
velvane_status velvane_stream_push(velvane_stream* stream, int width, int height,
                                   const uint8_t* src_y, int src_pitch_y, const uint8_t* src_u,
                                   int src_pitch_u, const uint8_t* src_v, int src_pitch_v) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  const velvane::StreamPlanes source{{src_y, src_u, src_v}, {src_pitch_y, src_pitch_u, src_pitch_v}};
  return ToC(stream->Push(width, height, source));
}

// Taking is apart from pushing because a push need not make a frame available at once;
// velvane_stream_ready can be asked first.
velvane_status velvane_stream_take(velvane_stream* stream, uint8_t* dst_y, int dst_pitch_y,
                                   uint8_t* dst_u, int dst_pitch_u, uint8_t* dst_v,
                                   int dst_pitch_v) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  const velvane::StreamDestination destination{{dst_y, dst_u, dst_v},
                                               {dst_pitch_y, dst_pitch_u, dst_pitch_v}};
  return ToC(stream->Take(destination));
}

velvane_status velvane_stream_flush(velvane_stream* stream) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  return ToC(stream->Flush());
}

velvane_status velvane_stream_reset(velvane_stream* stream) {
  if (stream == nullptr) return VELVANE_ERROR_NULL_ARGUMENT;
  // Reset reports nothing, so a null handle is the only failure this call can return.
  stream->Reset();
  return VELVANE_OK;
}

int velvane_stream_ready(const velvane_stream* stream) {
  // -1 keeps a null handle distinct from 0, a stream with nothing ready.
  return stream == nullptr ? -1 : stream->ready();
}

int velvane_stream_latency(const velvane_stream* stream) {
  if (stream == nullptr) return -1;
  // Motion mode rebuilds a frame with the help of the one after it, so its output trails the input
  // by one frame.
  return stream->mode() == velvane::ModeMotion ? 1 : 0;
}

}  // extern "C"
