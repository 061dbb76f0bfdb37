/*
 * Loads the JSON files of a content folder one by one and gathers what goes wrong into one list of
 * problem lines. CheckContent sorts the files, gives each readable one a fresh world, loads it
 * according to its folder or keys, drains the errors Resources collected and hands the loaded
 * roots to the registered checkers. The checkers outlive those worlds and finish once after the
 * loop. Logging is silenced until then, so problems and summary are printed only after the quiet
 * scope closes.
 */
#include "engine/runtime/content_check.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/data/resources.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"

#include <algorithm>
#include <vector>

namespace lantern {

namespace fs = std::filesystem;

namespace {
/// Swallows the log while checking; problems are collected by Resources and printed once.
class QuietLog {
public:
    QuietLog() {
        m_previous = Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink(m_previous); }

private:
    LogSink m_previous;
};

// A function-local static is built on the first call, so a checker can be registered even during
// static initialization of another source file.
std::vector<std::function<std::unique_ptr<ContentChecker>()>>& CheckerFactories() {
    static std::vector<std::function<std::unique_ptr<ContentChecker>()>> factories;
    return factories;
}
}  // namespace

// Walks up from the object and puts each parent's name in front: Drawer, then Cabinet/Drawer, then
// Room/Cabinet/Drawer.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

void AddContentChecker(std::function<std::unique_ptr<ContentChecker>()> make) {
    CheckerFactories().push_back(std::move(make));
}

int CheckContent(const fs::path& contentDir, const std::function<bool(World&)>& setup) {
    std::vector<std::string> problems;
    std::vector<std::unique_ptr<ContentChecker>> checkers;
    // One set of checkers serves the whole run, so they can carry findings from file to file, but
    // not object pointers, since each file's world is gone before the next.
    for (const auto& make : CheckerFactories()) checkers.push_back(make());
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that cannot be opened or read further ends the walk through `ec` instead of
    // throwing; files found before that are still checked.
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) problems.push_back(contentDir.string() + ": cannot be read: " + ec.message());
    // Directory order is unspecified; sorting keeps the report's order stable between runs.
    std::sort(files.begin(), files.end());

    int scenes = 0, templates = 0, assets = 0;
    bool buildListChecked = false;
    {
        QuietLog quiet;
        for (const auto& file : files) {
            nlohmann::json j;
            std::string error;
            if (!ReadJsonFile(file, j, error)) {
                problems.push_back(error);
                continue;
            }
            // Each file is checked in a world of its own, so that one file's templates and
            // ids cannot hide another's problems.
            World world;
            Application app;
            // Set before the systems are installed, because the path is resolved on first use; it
            // keeps the check out of the user's own preferences and saves.
            app.SetPersistentDataPath(fs::temp_directory_path() / "stillhouse-content-check");
            Resources* resources = InstallEngineSystems(world, app, {contentDir, true});
            if (!resources) {
                if (auto* r = Resources::Of(world)) {
                    for (auto& e : r->TakeErrors()) problems.push_back(e);
                }
                // The next file would be installed from the same folder, so the whole loop ends
                // here; Finish and the summary still run.
                break;
            }
            if (!buildListChecked) {
                // The game starts with the build list's scenes: each must be there (the loop
                // below loads every scene file).
                buildListChecked = true;
                for (const std::string& name : resources->Project().scenes) {
                    const fs::path scene = contentDir / "scenes" / (name + ".json");
                    if (!fs::is_regular_file(scene, ec)) {
                        problems.push_back((contentDir / "project.json").string() +
                                           ": the build list's scene '" + name + "' has no file " +
                                           scene.string());
                    }
                }
            }
            if (setup) setup(world);
            // A scene with load errors is still built (its errors are collected above), so that
            // the game's checkers see its objects and one bad field hides nothing else.
            world.SetSceneSource([resources](World&, Scene& scene) {
                resources->LoadSceneInto(scene);
                return true;
            });
            // For scenes/Level_A.json, relText stays whole for reports while rel becomes
            // scenes/Level_A; a scene load takes only Level_A, template and asset loads the whole
            // rel.
            fs::path rel = fs::relative(file, contentDir);
            const std::string relText = rel.generic_string();
            rel.replace_extension();
            CheckedFile checked{world, relText, {}};
            if (relText.rfind("scenes/", 0) == 0) {
                ++scenes;
                world.LoadSceneNow(rel.filename().string());
                for (Scene* scene : world.LoadedScenes()) {
                    const auto& roots = scene->Roots();
                    checked.roots.insert(checked.roots.end(), roots.begin(), roots.end());
                }
            } else if (j.is_object() && j.contains("template")) {
                ++templates;
                if (GameObject* root = resources->LoadTemplate(rel.generic_string(), error)) {
                    checked.roots.push_back(root);
                } else {
                    problems.push_back(error);
                }
            } else if (j.is_object() && j.contains("type") && j["type"].is_string()) {
                ++assets;
                if (!resources->LoadAsset(rel.generic_string(), TypeOf<DataAsset>(), error))
                    problems.push_back(error);
            }
            // A line already in the list is dropped, so an error both returned through `error` and
            // collected here, or met again from another file, counts once.
            for (auto& e : resources->TakeErrors()) {
                if (std::find(problems.begin(), problems.end(), e) == problems.end())
                    problems.push_back(e);
            }
            if (!checked.roots.empty()) {
                for (auto& checker : checkers) checker->CheckFile(checked, problems);
            }
        }
        for (auto& checker : checkers) checker->Finish(contentDir, problems);
    }
    // Each problem is one line, whatever text of the files it quotes.
    for (const auto& p : problems) Log::Error(Log::Printable(p));
    Log::Info("content check: {0} scenes, {1} templates, {2} data assets, {3} problems", scenes,
              templates, assets, problems.size());
    return static_cast<int>(problems.size());
}

}  // namespace lantern
