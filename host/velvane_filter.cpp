// SPDX-License-Identifier: MIT
#include "host/velvane_filter.h"

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/converter.h"
#include "core/picture.h"
#include "core/picture_limits.h"
#include "core/routine_choice.h"
#include "host/format_codes.h"
#include "host/setting_strings.h"
#include "host/velvane_dialog.h"

using velvane::host::Bitmap;
using velvane::host::FormatBounded;
using velvane::host::Pixmap;

namespace {

// The output formats a destination may have. CheckStart asks this before it hands the code to
// OutputFormatOfCode, so that only one of these three reaches the size check.
bool IsDestinationFormat(int32_t format) {
  return format == velvane::FormatYUY2 || format == velvane::FormatUYVY ||
         format == velvane::FormatPlanar422;
}

velvane::PictureGeometry GeometryOf(const Pixmap& pixmap) {
  return {pixmap.width, pixmap.height, {pixmap.pitches[0], pixmap.pitches[1], pixmap.pitches[2]}};
}

// Messages that name a value; long enough for any of them.
using MessageText = char[160];

// One wording for CheckStart and Run, which both refuse a mode above ModeTest. The text is taken
// by reference to the array, so sizeof gives its full 160 bytes; a pointer parameter would cut the
// message to a few characters.
void FormatModeError(MessageText& text, uint8_t mode) {
  FormatBounded(text, sizeof(text),
                "Convert mode must be 0 (Progressive), 1 (Interlaced), 2 (Automatic) or "
                "3 (Test), not %u !",
                static_cast<unsigned>(mode));
}

}  // namespace

TAMRO_Velvane::~TAMRO_Velvane() = default;

bool TAMRO_Velvane::Initialise() {
  tables.Fill();
  return true;
}

uint32_t TAMRO_Velvane::DescribeOutput() {
  using namespace velvane::host;
  // Both refusals return before the destination is touched.
  if (HostApiVersion() < kHostApiVersion) return kOutputRefused;
  const Bitmap& source = *activation->src;
  Bitmap& destination = *activation->dst;
  if (source.layout->format != velvane::FormatPlanar420) return kOutputRefused;
  destination.bufferOffset = source.bufferOffset;
  destination.depth = 0;
  // A setting above 2 leaves the destination's format as it was. Negotiation raises no error for
  // it; CheckStart refuses it at start.
  if (data.settings.outputFormat <= velvane::OutputPlanar422)
    destination.layout->format = FormatCodeOf(data.settings.outputFormat);
  destination.layout->pitches[0] = 0;
  return kOutputOwnBuffer | kOutputAnyFormat;
}

// The checks form one chain, so a start raises a single error, for the first reason met. Their
// order matters: formats are known good before the plane spans are worked out from them, and the
// two sizes are known equal before the last message quotes the source's alone.
bool TAMRO_Velvane::CheckStart(const Pixmap& source, const Pixmap& destination) const {
  MessageText text;
  const velvane::Settings& settings = data.settings;
  if (velvane::host::HostApiVersion() < velvane::host::kHostApiVersion) {
    RaiseError(velvane::host::kVersionError);
  } else if (source.height < velvane::kMinPictureHeight ||
             source.width < velvane::kMinPictureWidth) {
    RaiseError(velvane::host::kSizeError);
  } else if (settings.outputFormat > velvane::OutputPlanar422) {
    // Negotiation would have left the host's format and every frame unwritten.
    FormatBounded(text, sizeof(text),
                  "Output format must be 0 (YUY2), 1 (UYVY) or 2 (Planar 4:2:2), not %u !",
                  static_cast<unsigned>(settings.outputFormat));
    RaiseError(text);
  } else if (settings.convertMode > velvane::ModeTest) {
    FormatModeError(text, settings.convertMode);
    RaiseError(text);
  } else if (source.format != velvane::FormatPlanar420) {
    FormatBounded(text, sizeof(text), "Source format %d is not planar 4:2:0 !",
                  static_cast<int>(source.format));
    RaiseError(text);
  } else if (!IsDestinationFormat(destination.format)) {
    FormatBounded(text, sizeof(text), "Destination format %d is not YUY2, UYVY or planar 4:2:2 !",
                  static_cast<int>(destination.format));
    RaiseError(text);
  } else if (destination.width != source.width || destination.height != source.height) {
    FormatBounded(text, sizeof(text), "Destination size %dx%d differs from the source's %dx%d !",
                  static_cast<int>(destination.width), static_cast<int>(destination.height),
                  static_cast<int>(source.width), static_cast<int>(source.height));
    RaiseError(text);
  } else if (!velvane::SourceFits(GeometryOf(source)) ||
             !velvane::DestinationFits(GeometryOf(destination),
                                       velvane::host::OutputFormatOfCode(destination.format))) {
    FormatBounded(text, sizeof(text),
                  "Size %dx%d is too large: every plane, pitches included, must span less "
                  "than 2 GB !",
                  static_cast<int>(source.width), static_cast<int>(source.height));
    RaiseError(text);
  } else {
    return true;
  }
  // Reached after each refusal whose error call returns; Start must then stop as well.
  return false;
}

void TAMRO_Velvane::Start() {
  // Stopped first, so that a refusal, or an error call that does not
  // return, leaves nothing in use; a second start also drops the old lines.
  data.FreeFlagLines();
  const Pixmap& source = *activation->src->pixmap;
  const Pixmap& destination = *activation->dst->pixmap;
  if (!CheckStart(source, destination)) return;
  // The plan is stored before the flag lines are allocated, because started() looks at the flag
  // lines only: once they exist, Run relies on the plan.
  data.plan =
      velvane::host::BuildPlugInPlan(GeometryOf(source), GeometryOf(destination), destination.format);
  if (!data.AllocateFlagLines(data.plan.destination.widths[0])) {
    RaiseOutOfMemory();
    return;
  }
  velvane::CpuFeatures features;
  // The host's flag alone decides SSE2, and it gates the wider sets too. With the flag clear on an
  // AVX2 processor, avx2 becomes false && true = false, so no vector set is offered.
  features.sse2 = (functions->processorFlags() & velvane::host::kProcessorSSE2) != 0;
  const velvane::CpuFeatures detected = velvane::DetectCpuFeatures();
  features.avx2 = features.sse2 && detected.avx2;
  features.avx512 = features.sse2 && detected.avx512;
  // Avx512 is the upper limit asked for, so the features decide. The picture then has its say,
  // through its planar layout and its chroma width.
  const velvane::InstructionSet set = velvane::InstructionSetForPicture(
      velvane::BestInstructionSet(velvane::InstructionSet::Avx512, features),
      data.plan.dstLayout() == velvane::LayoutPlanar422, data.plan.source.widths[1]);
  instructionSet = static_cast<uint8_t>(set);
}

void TAMRO_Velvane::Run() {
  // A stopped filter leaves the frame alone and raises no error.
  if (velvane::host::HostApiVersion() < velvane::host::kHostApiVersion || !started()) return;
  const velvane::Settings& settings = data.settings;
  if (settings.convertMode > velvane::ModeTest) {
    // Set by the script command after start; the frame would go out unwritten.
    MessageText text;
    FormatModeError(text, settings.convertMode);
    RaiseError(text);
    return;
  }
  // Frames follow the layout the start planned for, whatever the settings
  // say since; a plan of no known layout converts nothing.
  const int32_t layout = velvane::host::OutputFormatOfLayout(data.plan.dstLayout());
  if (layout < 0) return;
  // Only this copy gets the planned layout; the user's setting stays for the next start. If a
  // start planned YUY2 and a script then sets 2, frames still convert with 0. Mode and threshold
  // do follow the live settings.
  velvane::Settings frameSettings = settings;
  frameSettings.outputFormat = static_cast<uint8_t>(layout);
  // Plane addresses are fetched anew for each frame, but sizes and pitches come from the plan, so
  // they must still be those seen at start.
  const Pixmap& source = *activation->src->pixmap;
  const Pixmap& destination = *activation->dst->pixmap;
  const auto& routines =
      velvane::RoutinesFor(static_cast<velvane::InstructionSet>(instructionSet));
  velvane::ConvertFrame(routines, data.flagLines, data.plan, frameSettings, source.planes[0],
                        source.planes[1], source.planes[2], destination.planes[0],
                        destination.planes[1], destination.planes[2]);
}

// Dropping the flag lines is what makes started() false, so a later Run does nothing until the
// next successful Start.
void TAMRO_Velvane::End() { data.FreeFlagLines(); }

// The dialog edits this filter's own settings by reference. After OK, a new mode or threshold
// reaches the next frame, while a new output format waits for the next start.
bool TAMRO_Velvane::Configure(void* parentWindow) {
  TAMRO_VelvaneDialog dialog(data, activation->preview);
  return dialog.ShowModal(static_cast<HWND>(parentWindow));
}

// Describes the current settings, not the plan, so after a change it can name a layout that
// running frames do not have yet.
void TAMRO_Velvane::SettingString(char* buffer, int32_t size) {
  velvane::host::FormatSettingString(data.settings, buffer, size);
}

void TAMRO_Velvane::ScriptString(char* buffer, int32_t size) {
  velvane::host::FormatScriptString(data.settings, buffer, size);
}
