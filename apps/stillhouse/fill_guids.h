#pragma once
// `stillhouse content fill-guids [FILE...]`: gives every saveable value of the scene files that
// has no Guid a new one, editing the files in place.

#include <filesystem>
#include <string_view>
#include <vector>

/// Fills the named scene files (default: every content/scenes/*.json). Text is edited in place:
/// comments, order and layout stay; only the inserted or replaced pieces are new (written
/// inline, on the line where they belong). A SaveableObject also gets the starting pose and
/// flags it needs (placed world position and rotation, active, enabled, parented, not
/// destroyed) where its values lack a "Value". Prints one line per file; 0 on success, 1 if a
/// file could not be read, parsed or written.
int FillGuids(const std::filesystem::path& contentDir, const std::vector<std::string_view>& files);
