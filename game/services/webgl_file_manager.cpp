/*
 * Serves text reads from the resources of the host world and refuses the rest. Exists and
 * ReadAllText both end in Resources::LoadText, while WriteAllText, SaveFile and LoadFile log an
 * error and return false without looking at their arguments. No state is kept between calls, since
 * the world and its resources are looked up afresh for each read.
 */
#include "game/services/webgl_file_manager.h"

#include "game/services/service_locator.h"

#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <filesystem>

namespace Ferrowin::FileSystem {

namespace {

lantern::Resources* ShippedResources() {
    // There may be no host world at the time of the call, so callers must expect null.
    lantern::World* world = lantern::HostWorld::Get();
    return world ? lantern::Resources::Of(*world) : nullptr;
}

}  // namespace

void WebGLFileManager::Bind(lantern::TypeBuilder<WebGLFileManager>& type) {
    type.Name("Ferrowin.FileSystem.WebGLFileManager");
}

// The check loads the text and drops it, so it costs as much as a read. A resource with an empty
// text still counts as existing, because only the presence of a value is tested.
bool WebGLFileManager::Exists(const std::string& path) { return ReadAllText(path).has_value(); }

std::optional<std::string> WebGLFileManager::ReadAllText(const std::string& path) {
    lantern::Resources* resources = ShippedResources();
    // Without a world or resources the answer is the same as for a missing resource, with nothing
    // logged here.
    return resources ? resources->LoadText(path) : std::nullopt;
}

bool WebGLFileManager::WriteAllText(const std::string&, const std::string&) {
    lantern::Log::Error("Cannot save data on WEBGL");
    return false;
}

bool WebGLFileManager::SaveFile(const std::string&, const ObjectGraph&) {
    lantern::Log::Error("[WebGLFileManager.SaveFile] Not supported on WebGL");
    return false;
}

bool WebGLFileManager::LoadFile(const std::string&, ObjectGraph&) {
    lantern::Log::Error("[WebGLFileManager.LoadFile] Not supported on WebGL");
    return false;
}

std::string WebGLFileManager::Combine(const std::vector<std::string>& paths) {
    std::filesystem::path joined;
    // Empty parts add nothing (a trailing one would otherwise leave a separator behind).
    for (const std::string& part : paths) {
        if (!part.empty()) joined /= part;
    }
    return joined.string();
}

}  // namespace Ferrowin::FileSystem
