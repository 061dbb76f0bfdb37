// The save system. Sections: members of a registered value, the save walk, the load walk,
// the service. What kind of member a value is comes from member_kind.h.

#include "game/saving/save_system.h"

#include "game/saving/guid.h"
#include "game/saving/i_saveable.h"
#include "game/saving/member_kind.h"
#include "game/saving/save_file_graph.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_parameters.h"
#include "game/services/default_implementation_attribute.h"
#include "game/services/i_file_manager.h"
#include "game/services/service_locator.h"

#include "engine/core/game_object.h"
#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"

namespace Ferrowin::SavingSystem {

using Halvory::ServiceLocator::ServiceLocator;
using lantern::TypeInfo;

namespace {

constexpr int kMaxDepth = 3;

const std::string& SystemName() { return lantern::TypeOf<SaveSystem>().FullName(); }

/// "Owner.path" + "." + "member".
std::string MemberPath(const std::string& owner, const std::string& member) {
    std::string out;
    out.reserve(owner.size() + 1 + member.size());
    out += owner;
    out += '.';
    out += member;
    return out;
}

// ======================================================================== members of a value

/// Calls visit(field, value) for each member of an instance of `type`: the fields the class
/// declares (any access), then the non-private ones of its bases, with the value pointer of
/// each (null for none; lists are skipped: the walks never look inside them).
template <typename Visit>
void ForEachMember(const TypeInfo& type, void* self, Visit&& visit) {
    void* owner = self;
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        for (const lantern::FieldInfo& field : t->OwnFields()) {
            if (field.shape == lantern::FieldShape::List || !field.type) continue;
            if (t != &type && field.access == lantern::Access::Private) continue;
            visit(field, field.ValuePointer(owner));
        }
        owner = t->ToBase(owner);
    }
}

}  // namespace

// ======================================================================== the save walk

void SaveSystem::SaveObject(SaveableComponent& target) {
    const TypeInfo* type = target.GetTypeInfo();
    if (!type) return;
    std::string path = target.GetGameObject().Name();
    ForEachMember(*type, dynamic_cast<void*>(&target),
                  [&](const lantern::FieldInfo& field, void* value) {
                      const MemberShape& shape = MemberShape::Of(*field.type);
                      if (shape.IsSaveable() || shape.Kind() == MemberKind::ParameterGroup) {
                          SaveField(field.name, *field.type, value, path, 0);
                      }
                  });
}

void SaveSystem::SaveField(const std::string& name, const TypeInfo& type, void* value,
                           std::string& path, int depth) {
    if (depth > kMaxDepth) return;
    const MemberShape& shape = MemberShape::Of(type);
    if (shape.Kind() != MemberKind::Plain) {
        if (!value) return;
        std::string* guid = shape.Guid(value);
        if (!guid) return;
        // A value without a Guid is stored under a fresh one (in memory only: the scene data
        // keeps it empty, so no later run finds the record).
        if (guid->empty()) *guid = NewGuid();
        if (shape.Kind() == MemberKind::Unsaved) return;
        if (shape.Kind() == MemberKind::SaveableValue) {
            const bool* isSave = shape.IsSave(value);
            if (!isSave || !*isSave) return;
            ISaveable<>* saveable = shape.AsSaveable(value);
            if (!saveable) return;
            // Read the key first: a handler raised by Save may change the Guid.
            const std::string key = *guid;
            Datum datum = saveable->Save();
            dataDictionary.Set(key, SaveData{MemberPath(path, name), std::move(datum)});
        }
    }
    if (!value) return;
    // The members' owner is this member: one buffer for the whole walk, no text per member.
    const std::size_t owner = path.size();
    path += '.';
    path += name;
    ForEachMember(type, value, [&](const lantern::FieldInfo& field, void* member) {
        SaveField(field.name, *field.type, member, path, depth + 1);
    });
    path.resize(owner);
}

// ======================================================================== the load walk

void SaveSystem::LoadObject(SaveableComponent& target) {
    if (const TypeInfo* type = target.GetTypeInfo()) {
        std::string path = target.GetGameObject().Name();
        ForEachMember(*type, dynamic_cast<void*>(&target),
                      [&](const lantern::FieldInfo& field, void* value) {
                          LoadField(field.name, *field.type, value, path, 0);
                      });
    }
    target.OnObjectLoaded();
}

void SaveSystem::LoadField(const std::string& name, const TypeInfo& type, void* value,
                           std::string& path, int depth) {
    if (depth > kMaxDepth) return;
    const MemberShape& shape = MemberShape::Of(type);
    // Already loaded through another component's reference: no second load, no descent.
    if (const bool* loaded = shape.IsLoaded(value); loaded && *loaded) return;
    if (shape.Kind() != MemberKind::Plain) {
        if (!value) return;
        const std::string* guid = shape.Guid(value);
        if (!guid) return;
        if (guid->empty()) {
            lantern::Log::Error("[{0}.LoadObject] [{1}.{2}] has no Guid assigned. WTF?!",
                                SystemName(), path, name);
            return;
        }
        if (shape.Kind() == MemberKind::Unsaved) return;
        if (shape.Kind() == MemberKind::SaveableValue) {
            const bool* isSave = shape.IsSave(value);
            if (!isSave || !*isSave) return;
            ISaveable<>* saveable = shape.AsSaveable(value);
            if (!saveable) return;
            if (const SaveData* record = dataDictionary.Find(*guid)) {
                std::string error;
                if (saveable->Load(record->Data, error)) {
                    saveable->SetIsLoaded(true);
                } else {
                    // A datum of the wrong kind: this value keeps its content, the load goes on.
                    lantern::Log::Error(
                        "[{0}.LoadObject] [{1}.{2}] with Guid '{3}' could not be loaded: {4}",
                        SystemName(), path, name, *guid, error);
                }
            } else {
                lantern::Log::Error(
                    "[{0}.LoadObject] Tried to load a [{1}.{2}] that wasn't previously saved. Mark it saveable and "
                    "re-save",
                    SystemName(), path, name);
            }
        }
    }
    if (!value) return;
    const std::size_t owner = path.size();
    path += '.';
    path += name;
    ForEachMember(type, value, [&](const lantern::FieldInfo& field, void* member) {
        if (!member && MemberShape::Of(*field.type).HoldsSavedValues()) {
            lantern::Log::Error(
                "[SaveSystem.LoadFieldRecursive] Trying to get a value from null field. Field:'" +
                path + "'");
            return;
        }
        LoadField(field.name, *field.type, member, path, depth + 1);
    });
    path.resize(owner);
}

// ======================================================================== the service

void SaveSystem::Bind(lantern::TypeBuilder<SaveSystem>& type) {
    type.Name("Ferrowin.SavingSystem.SaveSystem");
    type.Marker(Halvory::ServiceLocator::DefaultImplementationAttribute::kMarkerName,
                lantern::TypeOf<ISaveSystem>());
}

void ISaveSystem::Bind(lantern::TypeBuilder<ISaveSystem>& type) {
    type.Name("Ferrowin.SavingSystem.ISaveSystem");
}

SaveSystem::~SaveSystem() { EndPendingLoad(); }

void SaveSystem::EndPendingLoad() {
    if (m_loadingWorld) {
        if (m_loadSubscription != 0) m_loadingWorld->sceneLoaded.Remove(m_loadSubscription);
        if (m_failSubscription != 0) m_loadingWorld->sceneLoadFailed.Remove(m_failSubscription);
    }
    m_loadSubscription = 0;
    m_failSubscription = 0;
    m_loadingWorld = nullptr;
}

std::string SaveSystem::SaveFilePath() {
    lantern::World* world = lantern::HostWorld::Get();
    lantern::AppServices* services = world ? lantern::AppServices::Of(*world) : nullptr;
    static lantern::Application standalone;  // a world without app services: the default folder
    const std::filesystem::path& folder =
        services ? services->App().PersistentDataPath() : standalone.PersistentDataPath();
    return folder.string() + "/SomeData/d.snap";
}

void SaveSystem::InitDeps() { fileManager = ServiceLocator::Get<FileSystem::IFileManager>(); }

void SaveSystem::Start() {
    lantern::World* world = lantern::HostWorld::Get();
    if (!world) return;
    for (SaveableComponent* component : world->FindObjectsOfType<SaveableComponent>(true)) {
        component->SubscribeForSaving(*this);
    }
}

void SaveSystem::Save() {
    lantern::World* world = lantern::HostWorld::Get();
    if (!fileManager || !world) {
        lantern::Log::Error("[{0}.Save] No file manager is registered: nothing is saved",
                            SystemName());
        return;
    }
    for (SaveableComponent* component : world->FindObjectsOfType<SaveableComponent>(true))
        SaveObject(*component);
    // A failed write has logged its line; the save still counts as done for listeners.
    fileManager->SaveFile(SaveFilePath(), SaveFileGraph(dataDictionary));
    OnDataSaved.Raise();
}

void SaveSystem::Load() {
    lantern::World* world = lantern::HostWorld::Get();
    if (!fileManager || !world) {
        lantern::Log::Error("[{0}.Load] No file manager is registered: nothing is loaded",
                            SystemName());
        return;
    }
    // One pending load at a time: the level reloads once however often Load is asked for in
    // a frame, and OnDataLoaded is raised once.
    if (m_loadSubscription != 0) return;
    m_loadingWorld = world;
    m_loadSubscription =
        world->sceneLoaded.Add([this](lantern::Scene& scene) { OnSceneLoaded(scene); });
    m_failSubscription =
        world->sceneLoadFailed.Add([this](const std::string& scene) { OnSceneLoadFailed(scene); });
    if (!world->LoadScene(0)) EndPendingLoad();
}

void SaveSystem::OnSceneLoadFailed(const std::string& scene) {
    // The level is gone and nothing was loaded into it; a later Load tries again.
    EndPendingLoad();
    lantern::Log::Error("[{0}.Load] The level '{1}' could not be loaded again: nothing is loaded",
                        SystemName(), scene);
}

void SaveSystem::OnSceneLoaded(lantern::Scene&) {
    lantern::World* world = m_loadingWorld;
    EndPendingLoad();

    OnDataLoaded.RemoveAll();
    const std::vector<SaveableComponent*> components =
        world->FindObjectsOfType<SaveableComponent>(true);
    for (SaveableComponent* component : components) component->SubscribeForSaving(*this);
    ReadSaveFile();
    for (SaveableComponent* component : components) LoadObject(*component);
    OnDataLoaded.Raise();
}

void SaveSystem::ReadSaveFile() {
    const std::string path = SaveFilePath();
    SaveFileGraph graph;
    // A file that is there but cannot be taken is kept aside (as "<file>.bad"): the next save
    // would otherwise overwrite the player's progress with an empty table.
    auto setAside = [&] {
        if (fileManager->SetAside(path)) {
            lantern::Log::Error("[{0}.Load] The damaged save file is kept as '{1}.bad'",
                                SystemName(), path);
        }
    };
    if (!fileManager || !fileManager->LoadFile(path, graph)) {
        // Nothing saved yet (or unreadable, which the file manager has reported).
        if (fileManager && fileManager->Exists(path)) setAside();
        dataDictionary = SaveTable();
        return;
    }
    if (!graph.RootError().empty()) {
        lantern::Log::Error(
            "[{0}.Load] The save file '{1}' does not hold a Guid-to-SaveData map ({2}): loading as if "
            "nothing was saved",
            SystemName(), path, graph.RootError());
        setAside();
        dataDictionary = SaveTable();
        return;
    }
    dataDictionary = std::move(graph.Table());
}

}  // namespace Ferrowin::SavingSystem
