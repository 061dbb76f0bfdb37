#pragma once
// Running programs from tests: the stillhouse program of this build, or any other, to its end.

#include <string>
#include <vector>

namespace lantern::test {

struct ProcessOutcome {
    int status = -1;     ///< exit status; -1 if it could not run or did not exit
    std::string output;  ///< stdout and stderr together, as they came
    std::string errors;  ///< stderr alone
};

/// Runs `argv` (argv[0] is the program's path; no shell) to its end.
ProcessOutcome RunProcess(const std::vector<std::string>& argv);

/// The stillhouse program of this build ($STILLHOUSE_BINARY_DIR/apps/stillhouse/stillhouse, set
/// by CTest), or empty outside CTest.
std::string StillhouseBinary();

/// Runs the stillhouse program with `args`.
ProcessOutcome RunStillhouse(const std::vector<std::string>& args);

}  // namespace lantern::test
