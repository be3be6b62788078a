// SPDX-License-Identifier: MIT
#include "tests/guarded_planes.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velvane_test {

namespace {

// Kept at least this far from the row on the sentinel side, so every slot
// has spare bytes to check even for rows close to a page.
constexpr size_t kMinSpare = 16;

// A fixed array, so the fault report needs no heap. SetCrashContext cuts longer text to 511
// characters plus the terminator.
char g_crashContext[512] = "(no context set)";

// The POSIX branch uses write() because OnFault calls this from a signal handler, where stdio is
// not allowed.
void WriteAll(const char* text) {
#ifdef _WIN32
  std::fputs(text, stderr);
  std::fflush(stderr);
#else
  size_t left = std::strlen(text);
  // write() may take fewer bytes than it was given, so the loop goes on from where it stopped. An
  // error or a zero result ends the attempt, as a fault report has nowhere else to go.
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
#endif
}

// Formats by hand to keep printf out of the signal handler. With 8-byte pointers the buffer is 2 +
// 16 + 1 = 19 bytes.
void ReportFault(uintptr_t value) {
  char address[2 + 2 * sizeof(void*) + 1];
  address[0] = '0';
  address[1] = 'x';
  // Goes from the last digit to the first, taking the low four bits each time, so leading zeros
  // stay: 0x7f00 is printed as 0x0000000000007f00.
  for (int i = static_cast<int>(2 * sizeof(void*)) - 1; i >= 0; --i) {
    address[2 + i] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  }
  address[sizeof(address) - 1] = '\0';
  WriteAll("\n*** memory fault at ");
  WriteAll(address);
  WriteAll(" (a guard page: access outside a plane) while: ");
  WriteAll(g_crashContext);
  WriteAll("\n");
}

#ifdef _WIN32

// Reports an access violation and lets it go on to end the process.
LONG CALLBACK OnFault(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  // For an access violation, element 1 is the address touched and element 0 the kind of access,
  // hence the need for two parameters.
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2)
    ReportFault(static_cast<uintptr_t>(record.ExceptionInformation[1]));
  return EXCEPTION_CONTINUE_SEARCH;
}

void InstallFaultReporter() {
  // The static's initialiser runs once, however often this is called. The argument 1 puts the
  // handler ahead of those already registered.
  static const void* handler = AddVectoredExceptionHandler(1, OnFault);
  (void)handler;
}

size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

uint8_t* MapNoAccess(size_t bytes) {
  // The pages are committed at once, because VirtualProtect can only change the protection of
  // committed pages.
  return static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
}

bool MakeReadWrite(uint8_t* start, size_t bytes) {
  // VirtualProtect fails without a place for the old protection, so this is needed though nobody
  // reads it.
  DWORD previous;
  return VirtualProtect(start, bytes, PAGE_READWRITE, &previous) != 0;
}

// MEM_RELEASE demands size 0 and the very address VirtualAlloc returned, and gives back the whole
// mapping.
void Unmap(uint8_t* start, size_t) { VirtualFree(start, 0, MEM_RELEASE); }

#else

// Both are filled when FaultReporter installs OnFault and are read by OnFault when it steps aside.
struct sigaction g_previousSegv;
struct sigaction g_previousBus;

// Reports the fault, puts the previous handler back and returns, so the
// faulting access runs again and ends the process the usual way (or through
// a sanitizer's own report).
void OnFault(int signal, siginfo_t* info, void*) {
  ReportFault(reinterpret_cast<uintptr_t>(info->si_addr));
  // If OnFault stayed installed, the repeated access would bring it back without end.
  sigaction(signal, signal == SIGSEGV ? &g_previousSegv : &g_previousBus, nullptr);
}

struct FaultReporter {
  FaultReporter() {
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    // SA_SIGINFO selects the three-argument handler, which is what provides si_addr.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previousSegv);
    sigaction(SIGBUS, &action, &g_previousBus);
  }
};

// Installation must happen once. A second one would save OnFault itself as the previous handler,
// and OnFault could then never hand the fault on.
void InstallFaultReporter() { static FaultReporter reporter; }

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

uint8_t* MapNoAccess(size_t bytes) {
  void* memory = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, not null. Turning it into null lets the constructor test
  // both platforms alike.
  return memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
}

bool MakeReadWrite(uint8_t* start, size_t bytes) {
  return mprotect(start, bytes, PROT_READ | PROT_WRITE) == 0;
}

void Unmap(uint8_t* start, size_t bytes) { munmap(start, bytes); }

#endif

// Works in every build, where assert would vanish with NDEBUG.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    std::abort();
  }
}

uint8_t SentinelByte(size_t offset) {
  // Offset 0 gives 0xA5, offset 1 gives 0xA5 ^ 0x25 = 0x80. As 37 is odd, no value repeats within
  // a block of 128 offsets, so a stray run of one repeated value can match at most one byte there.
  // The shift varies the sequence from block to block.
  return static_cast<uint8_t>(0xA5 ^ (offset * 37) ^ (offset >> 7));
}

}  // namespace

const char* PlacementName(Placement placement) {
  return placement == Placement::GuardAfter ? "guard after row" : "guard before row";
}

void SetCrashContext(const std::string& context) {
  InstallFaultReporter();
  // The "%s" keeps a percent sign in the context from being read as a format.
  std::snprintf(g_crashContext, sizeof(g_crashContext), "%s", context.c_str());
}

// Maps everything inaccessible, then opens one region per row. With 4096-byte pages, 240 rows of
// 320 bytes and no extra pages, a slot is 4096 accessible plus 4096 guard bytes, and the mapping
// is 242 * 8192 + 4096 bytes.
GuardedPlane::GuardedPlane(int32_t rows, int32_t bytesPerRow, Placement placement, int pitchSign,
                           int32_t extraGuardPages)
    : rows_(rows), bytesPerRow_(bytesPerRow), placement_(placement), pitchSign_(pitchSign) {
  InstallFaultReporter();
  Check(rows >= 1 && bytesPerRow >= 1 && pitchSign != 0 && extraGuardPages >= 0,
        "GuardedPlane arguments");
  page_ = PageSize();
  // Rounds up to whole pages after adding the spare bytes: a row of 4090 bytes needs 4106 and so
  // gets two pages, not one.
  const size_t dataPages = (static_cast<size_t>(bytesPerRow) + kMinSpare + page_ - 1) / page_;
  accessible_ = dataPages * page_;
  const size_t guard = (1 + static_cast<size_t>(extraGuardPages)) * page_;
  slot_ = accessible_ + guard;
  // A whole inaccessible slot before row slot 0 and after the last one, so
  // that rows -1 and `rows` (one pitch off the plane, either sign) fault too,
  // and one more page to close the open end of the outermost row slot.
  mapped_ = static_cast<size_t>(rows + 2) * slot_ + page_;
  mapping_ = MapNoAccess(mapped_);
  Check(mapping_ != nullptr, "mapping a guarded plane");
  // Only slots 0 to rows - 1 are opened; slots -1 and `rows` stay closed.
  for (int32_t s = 0; s < rows; ++s) {
    Check(MakeReadWrite(AccessibleStart(s), accessible_), "opening a row of a guarded plane");
  }
  // One copy serves every slot, since the sentinel depends on the offset in the accessible region
  // and not on the slot.
  pattern_.resize(accessible_);
  for (size_t i = 0; i < accessible_; ++i) pattern_[i] = SentinelByte(i);
  // Covers the sample bytes too, so a new plane holds the pattern there until it is filled.
  for (int32_t s = 0; s < rows; ++s) std::memcpy(AccessibleStart(s), pattern_.data(), accessible_);
  pitch_ = pitchSign > 0 ? static_cast<int32_t>(slot_) : -static_cast<int32_t>(slot_);
}

GuardedPlane::~GuardedPlane() { Unmap(mapping_, mapped_); }

// Accepts slots -1 to rows_, hence the + 1. With GuardAfter the mapping's extra page comes first
// and each region is followed by its guard. With GuardBefore the guard opens the slot and the
// extra page ends the mapping.
uint8_t* GuardedPlane::AccessibleStart(int32_t slot) const {
  const size_t slotStart = static_cast<size_t>(slot + 1) * slot_;
  if (placement_ == Placement::GuardAfter) return mapping_ + page_ + slotStart;
  return mapping_ + slotStart + (slot_ - accessible_);
}

size_t GuardedPlane::RowOffsetInAccessible() const {
  // GuardAfter pushes the row against the end of its region: 320 bytes in a 4096-byte region start
  // at offset 3776, and the byte after the last sample is in the guard.
  return placement_ == Placement::GuardAfter ? accessible_ - static_cast<size_t>(bytesPerRow_)
                                             : 0;
}

uint8_t* GuardedPlane::row(int32_t r) const {
  // With a negative pitch the slots are mirrored: of 240 rows, row 0 takes slot 239, row -1 slot
  // 240 and row 240 slot -1.
  const int32_t slot = pitchSign_ > 0 ? r : rows_ - 1 - r;
  return AccessibleStart(slot) + RowOffsetInAccessible();
}

void GuardedPlane::Fill(uint8_t value) {
  for (int32_t r = 0; r < rows_; ++r) std::memset(row(r), value, static_cast<size_t>(bytesPerRow_));
}

void GuardedPlane::FillRandom(std::mt19937& rng) {
  for (int32_t r = 0; r < rows_; ++r) {
    uint8_t* p = row(r);
    // Each draw gives four bytes, lowest first, whatever the machine's byte order. The leftover
    // bytes of the last draw are dropped: a 317-byte row takes 80 draws and uses one byte of the
    // last.
    for (int32_t i = 0; i < bytesPerRow_; i += 4) {
      const uint32_t bits = rng();
      for (int32_t j = i; j < i + 4 && j < bytesPerRow_; ++j) {
        p[j] = static_cast<uint8_t>(bits >> (8 * (j - i)));
      }
    }
  }
}

void GuardedPlane::Write(const std::vector<uint8_t>& samples) {
  const size_t bytes = static_cast<size_t>(bytesPerRow_);
  // A shorter vector would make the copy below read past its end.
  Check(samples.size() == bytes * static_cast<size_t>(rows_), "GuardedPlane::Write size");
  for (int32_t r = 0; r < rows_; ++r) std::memcpy(row(r), samples.data() + r * bytes, bytes);
}

// Returns the rows packed in row order for either pitch sign, the form Write takes.
std::vector<uint8_t> GuardedPlane::Read() const {
  const size_t bytes = static_cast<size_t>(bytesPerRow_);
  std::vector<uint8_t> samples(bytes * static_cast<size_t>(rows_));
  for (int32_t r = 0; r < rows_; ++r) std::memcpy(samples.data() + r * bytes, row(r), bytes);
  return samples;
}

::testing::AssertionResult GuardedPlane::SentinelsIntact() const {
  const size_t rowOffset = RowOffsetInAccessible();
  const size_t rowEnd = rowOffset + static_cast<size_t>(bytesPerRow_);
  for (int32_t r = 0; r < rows_; ++r) {
    // Steps back to the start of the accessible region, where the pattern's offsets count from.
    const uint8_t* region = row(r) - rowOffset;
    // Spare bytes lie before the row (GuardAfter) or after it (GuardBefore).
    const size_t from = rowOffset == 0 ? rowEnd : 0;
    // The spare bytes keep a GuardAfter row's offset at 16 or more, so offset 0 means GuardBefore.
    const size_t to = rowOffset == 0 ? accessible_ : rowOffset;
    if (std::memcmp(region + from, pattern_.data() + from, to - from) == 0) continue;
    for (size_t i = from; i < to; ++i) {
      if (region[i] != pattern_[i]) {
        // Signed, because spare bytes before the row give negative distances: -1 is the byte just
        // ahead of it.
        const long distance = static_cast<long>(i) - static_cast<long>(rowOffset);
        return ::testing::AssertionFailure()
               << "spare byte of row " << r << " overwritten, " << distance
               << " bytes from the row's first sample (row has " << bytesPerRow_
               << " bytes): holds " << int{region[i]} << ", sentinel " << int{pattern_[i]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velvane_test
