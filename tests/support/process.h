#pragma once
// Running programs from tests: the stillhouse program of this build, or any other, to its end;
// and the headless scene runs the end-to-end tests make of it.

#include <filesystem>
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

/// The source tree ($STILLHOUSE_SOURCE_DIR, set by CTest), or empty outside CTest.
std::filesystem::path SourceDir();

/// Runs the stillhouse program with `args`.
ProcessOutcome RunStillhouse(const std::vector<std::string>& args);

/// One `stillhouse run --headless` of a scene. Empty texts leave their option out.
struct HeadlessRun {
    std::string scene{};                 ///< --scene (empty: the build list's first scene)
    std::string seconds{};               ///< --seconds of game time, as written ("2.5")
    std::string dt{};                    ///< --dt, the fixed frame time
    std::string seed{};                  ///< --seed
    std::filesystem::path input{};       ///< --input; a relative path is in the source tree
    std::filesystem::path dataDir{};     ///< --data-dir (preferences and the save file)
    std::vector<std::string> options{};  ///< further options, after the ones above
};

/// Runs the stillhouse program headless as `run` says, to its end.
ProcessOutcome RunHeadless(const HeadlessRun& run);

}  // namespace lantern::test
