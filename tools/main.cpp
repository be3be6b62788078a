// velvane: YUV4MPEG2 4:2:0 in, 4:2:2 out.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/console.h"
#include "tools/convert_stream.h"
#include "tools/demo.h"
#include "tools/options.h"
#include "tools/output_file.h"

using namespace velvane::cli;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  Status status = ParseCommandLine(args, &options);
  if (!status.ok()) {
    std::fprintf(stderr, "velvane: %s\nTry 'velvane --help' for more information.\n",
                 status.message().c_str());
    return status.exitStatus();
  }
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return kExitOk;
  }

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
