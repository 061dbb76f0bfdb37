#pragma once
// The content folder as the running game sees it: project settings (build list, layers),
// scene files, templates, data assets and text resources, each loaded once and cached.
//
// Paths are relative to the content folder, with "/" and without extension:
//   scenes      content/scenes/<name>.json          {"objects": [ ... ]}
//   templates   content/<path>.json                 {"template": { one object }}
//   data assets content/<path>.json                 {"type": "Full.Name", fields...}
//   resources   content/resources/<path>.txt|.json  looked up by LoadText / LoadAllTemplatesWith
//
// One object in a scene or template file:
//   {"id": "door", "name": "Door", "tag": "Untagged", "layer": "Default", "active": true,
//    "pos": [x, y, z], "rot": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "Full.Or.Short.Name", "id": "...", "enabled": true, field: value}],
//    (a component whose class has a field named "id" takes "id" as that field and its own id as
//    "componentId"),
//    "children": [ ... ]}
// An object made from a template names it ("template": "templates/Door") and lists only what it
// changes; a component entry whose type the template's root already has changes that component,
// any other is added. Keys left out keep their defaults. References name an "id" of the same
// file, or "id/Child/Grandchild" for an object inside a template copy.
// Objects inside a copy change through its "inside" list, one entry per object, named by its
// path below the copy's root (the part after "id/" in a reference):
//   {"id": "player", "template": "templates/player/Player", "inside": [
//     {"path": "Player", "components": [{"type": "Health", "health": 3}]},
//     {"path": "Player/Head/Main Camera", "children": [{"name": "Lamp"}]}]}
// An entry takes the keys of an object entry except "name", "template" and "inside": its
// components change or are added as on the copy's root, its children are added under that
// object. A path that names no object of the copy is one error line; the rest is still read.

#include "engine/core/data_asset.h"
#include "engine/core/system.h"
#include "engine/core/type_info.h"
#include "engine/core/type_of.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class World;
class GameObject;
class Scene;

/// What content/project.json sets.
struct ProjectSettings {
    std::vector<std::string> scenes;     ///< the build list; index 0 is the first scene
    std::array<std::string, 32> layers;  ///< layer names by index ("" for unused)
    std::vector<std::string> tags;       ///< tags designers may use (besides "Untagged")
};

class Resources final : public System {
public:
    /// Content of `root` for `world`. Call Install to hook scene loading into the world.
    Resources(World& world, std::filesystem::path root);
    ~Resources() override;

    /// The Resources system of a world (null if none was installed).
    static Resources* Of(World& world);

    /// Reads content/project.json and gives the world its build list, layer names and this
    /// scene source. False (with one error line) if the project file is unusable.
    bool Install();

    const std::filesystem::path& Root() const { return m_root; }
    const ProjectSettings& Project() const { return m_project; }

    /// Makes `scene` (empty: the build list's first) the run's first scene, build index 0, so
    /// that a reload of the level returns to it. None, with one error line, when the build
    /// list does not hold it.
    std::optional<std::string> MakeFirstScene(const std::string& scene);

    /// Builds the named scene's objects into `scene` (all inactive until the world activates
    /// the scene). Every problem is logged as one error line; false if there was any.
    bool LoadSceneInto(Scene& scene);

    /// A template's root object (loaded once; never active). Null with `error` on failure.
    GameObject* LoadTemplate(const std::string& path, std::string& error);
    /// A data asset (loaded once), null with `error` on failure or if it is not an `expected`.
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path, const TypeInfo& expected,
                                         std::string& error);
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& path, std::string& error) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, TypeOf<T>(), error));
    }
    /// The text of content/resources/<path>.txt (or the file with any extension); none if
    /// missing.
    std::optional<std::string> LoadText(const std::string& path);
    /// Every template under content/resources/<folder> whose root carries a component of
    /// `type`, in path order.
    std::vector<GameObject*> LoadAllTemplatesWith(const std::string& folder, const TypeInfo& type);

    /// Errors reported since the last call (also logged).
    std::vector<std::string> TakeErrors();

    /// Internal: reports one problem (logs it and keeps it for TakeErrors).
    void ReportError(const std::string& message);

private:
    World& m_world;
    std::filesystem::path m_root;
    ProjectSettings m_project;
    std::map<std::string, Ref<GameObject>> m_templates;
    std::map<std::string, std::shared_ptr<DataAsset>> m_assets;
    std::vector<std::string> m_loading;  // templates and assets being read (cycle guard)
    std::vector<std::string> m_errors;
    std::map<const GameObject*, std::size_t> m_templateSizes;  // objects in each loaded template
    std::map<std::string, std::pair<std::string, bool>> m_failedTemplates;  // error, limit hit
    bool m_limitHit = false;  // a template being read stopped at a limit (already reported)
    std::string m_limitMessage;
    std::size_t TemplateSize(const GameObject& root) const;
    friend class FileReader;
};

}  // namespace lantern
