#pragma once
/// The runner's command line (`shmup run|check|list-types ...`), callable from tests.

#include <iosfwd>

namespace app {

/// Parses the arguments and runs the command; returns the exit status (2 for bad arguments, 0 for --help
/// and --version). `terminal` says whether progress may be shown.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool terminal);

} // namespace app
