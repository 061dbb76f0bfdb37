#pragma once
// `stillhouse content check`: loads every scene, template and data asset of a content folder
// and reports what is wrong with them.

#include <filesystem>
#include <functional>

namespace lantern {

class World;

/// Prints one line per problem and a summary; returns the number of problems found.
/// `setup` adds the game's systems to each world used for checking (optional).
int CheckContent(const std::filesystem::path& contentDir,
                 const std::function<bool(World&)>& setup = {});

}  // namespace lantern
