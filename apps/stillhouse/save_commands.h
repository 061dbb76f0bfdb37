#pragma once
// `stillhouse save ...`: reading and writing save files from the command line.

#include <string_view>
#include <vector>

/// Runs `save dump FILE` (prints the table as JSON on stdout) or `save write JSON FILE` (writes
/// a save file from that JSON, atomically). `args` are the positional arguments, "save" first.
/// Returns the exit status: 0 done, 1 the input is not a save file (or not valid JSON) or the
/// file cannot be read or written (one error line on stderr; nothing is written), 2 bad usage.
int RunSaveCommand(const std::vector<std::string_view>& args);
