#pragma once
// The game without a window: the run of run.h stepped with a fixed frame time, printing the
// log. Used by `stillhouse run --headless`, end-to-end tests and bots.

#include "engine/runtime/run.h"

#include <string>

namespace lantern {

/// The options of a headless run are those of every run (the window's are left unused).
using HeadlessOptions = RunOptions;

/// The comment at the top of a headless run's record file: the seed, the frame time and the
/// replay command.
std::string RecordHeader(const RunOptions& options);

/// Runs the headless game for `options.seconds`; the process exit status of RunGame (also 1 when
/// the frame time is not above 0 or the seconds below 0).
int RunHeadless(const RunOptions& options, const WorldSetup& setup = {});

}  // namespace lantern
