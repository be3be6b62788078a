// SPDX-License-Identifier: MIT
// velvane: YUV4MPEG2 4:2:0 in, 4:2:2 out.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tools/console.h"
#include "tools/convert_stream.h"
#include "tools/demo/demo.h"
#include "tools/io/file_names.h"
#include "tools/io/output_file.h"
#include "tools/options.h"

using namespace velvane::cli;

namespace {

int ReportUsageError(const Status& status) {
  std::fprintf(stderr, "velvane: %s\nTry 'velvane --help' for more information.\n",
               status.message().c_str());
  return status.exitStatus();
}

// Help and version go to standard output, which may be closed or full.
int Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "velvane: cannot write to standard output: %s\n", std::strerror(errno));
    return kExitInputError;
  }
  return kExitOk;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  Status status = ParseCommandLine(args, &options);
  if (!status.ok()) return ReportUsageError(status);
  if (options.help) return Print(HelpText());
  if (options.version) return Print(VersionText());
  status = CheckDistinctFiles(options);
  if (!status.ok()) return ReportUsageError(status);

  InstallOutputCleanup();
  Console console = Console::ForStderr(options.quiet);
  if (!options.demoDirectory.empty()) {
    status = RunDemo(options, console);
  } else {
    ConversionReport report;
    status = ConvertStream(options, console, &report);
  }
  if (!status.ok()) {
    console.Error(status.message());
    return status.exitStatus();
  }
  return kExitOk;
}

// Where memory is so short that not even the exception reporting it can be
// made, the C++ runtime ends the program through std::terminate with no
// exception: that still ends as an input error with a message, as every
// other shortage of memory does, not as a crash.
[[noreturn]] void EndWithoutMemory() {
  if (std::current_exception() == nullptr) {
    static const char kMessage[] = "velvane: out of memory\n";
    (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(kExitInputError);
  }
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(EndWithoutMemory);
  // Before anything is opened: a closed standard descriptor would otherwise
  // be given to the output file, and messages would land in it.
  if (!OpenStandardDescriptors()) return kExitInputError;
  // Caught here, so that the stack unwinds and every temporary is removed.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("velvane: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velvane: %s\n", e.what());
  }
  return kExitInputError;
}
