#pragma once
// The save service: the member walks over saveable components, the table, the save file.

#include "game/saving/i_save_system.h"
#include "game/saving/save_data.h"

#include "engine/core/event.h"
#include "engine/core/type_of.h"

#include <string>

namespace lantern {
class FieldInfo;
class Scene;
class World;
}  // namespace lantern

namespace Ferrowin::FileSystem {
class IFileManager;
}

namespace Ferrowin::SavingSystem {

/// The default implementation of ISaveSystem. Works in the services' host world
/// (lantern::HostWorld) and writes through the registered IFileManager.
///
/// The walks look at a component's registered fields (its own of any access, its bases'
/// non-private ones), by declared type:
///   saveable value   public "Guid" and "IsSave" fields (the SaveableBase family)
///   parameter group  public "Guid", no "IsSave", exactly SaveableParameters
///   dead end         any other type with a public "Guid"
///   container        anything else (plain rows, references to components and objects);
///                    lists are never looked into.
/// Paths start at the scene object's name and add each member's name; a record's FieldName is
/// path + "." + name. Members four levels below the component's own are ignored.
class SaveSystem final : public ISaveSystem {
    LANTERN_STRUCT(SaveSystem, ISaveSystem)
    SaveSystem() = default;
    ~SaveSystem() override;
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    /// Fetches the file manager.
    void InitDeps() override;
    /// Calls SubscribeForSaving on every saveable component of the loaded scenes.
    void Start() override;
    void Clean() override {}

    void Save() override;
    void Load() override;
    void SaveObject(SaveableComponent& target) override;
    void LoadObject(SaveableComponent& target) override;

    /// The persistent data folder followed by "/SomeData/d.snap".
    static std::string SaveFilePath();

    /// The table of stored records (what the next Save writes).
    const SaveTable& Table() const { return dataDictionary; }

private:
    void OnSceneLoaded(lantern::Scene& scene);
    void OnSceneLoadFailed(const std::string& scene);
    void EndPendingLoad();
    void ReadSaveFile();
    /// Stores the member `name` of the value at `path` ("Object.group"), and what it holds;
    /// `path` is extended in place while the member's own members are walked, then restored.
    void SaveField(const std::string& name, const lantern::TypeInfo& type, void* value,
                   std::string& path, int depth);
    /// Loads the member `name` of the value at `path` and what it holds (`path` as SaveField).
    void LoadField(const std::string& name, const lantern::TypeInfo& type, void* value,
                   std::string& path, int depth);

    FileSystem::IFileManager* fileManager = nullptr;
    SaveTable dataDictionary;
    lantern::World* m_loadingWorld = nullptr;      // where a requested Load is pending
    lantern::Subscription m_loadSubscription = 0;  // its one-shot scene-loaded handler
    lantern::Subscription m_failSubscription = 0;  // and its one-shot failed-load handler
};

}  // namespace Ferrowin::SavingSystem
