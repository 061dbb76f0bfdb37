#pragma once
// `stillhouse content check`: loads every scene, template and data asset of a content folder
// and reports what is wrong with them.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class GameObject;
class World;

/// One scene or template file as the check loaded it; valid during the call only.
struct CheckedFile {
    World& world;
    std::string path;                ///< relative to the content folder ("scenes/Level_A.json")
    std::vector<GameObject*> roots;  ///< the scene's root objects, or the template's root
};

/// A check the game adds: it sees every loaded scene and template, then reports once at the
/// end. Problems are one line each, appended to `problems`.
class ContentChecker {
public:
    virtual ~ContentChecker() = default;
    virtual void CheckFile(const CheckedFile& /*file*/, std::vector<std::string>& /*problems*/) {}
    virtual void Finish(const std::filesystem::path& /*contentDir*/,
                        std::vector<std::string>& /*problems*/) {}
};

/// The object's place in its tree, for problem lines: "Room/Cabinet/Drawer".
std::string ObjectPath(const GameObject& object);

/// Adds a checker to every later CheckContent call: `make` gives a fresh one per call.
/// Process-wide, main thread only.
void AddContentChecker(std::function<std::unique_ptr<ContentChecker>()> make);

/// Prints one line per problem and a summary; returns the number of problems found.
/// `setup` adds the game's systems to each world used for checking (optional).
int CheckContent(const std::filesystem::path& contentDir,
                 const std::function<bool(World&)>& setup = {});

}  // namespace lantern
