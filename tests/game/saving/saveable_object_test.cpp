// A level saved, changed and loaded comes back: SaveableObjects restore pose, active and
// enabled flags, detachment and destruction, from a real scene file through the bootstrapper.

#include "game/saving/saveable_object.h"
#include "game/saving/register_saving.h"
#include "game/saving/save_event.h"
#include "game/saving/save_system.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"
#include "game/services/services_bootstrapper.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/register_engine.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace Ferrowin::SavingSystem;
using Halvory::ServiceLocator::ServiceLocator;
using lantern::Vector3;
using testing::HasSubstr;

/// A SaveableObject entry whose scene data holds the placed state (Guids "<id>.<value>").
std::string Saveable(const std::string& id, Vector3 position, bool active, bool parented) {
    // Builds one JSON member. For id "moved", IsActive and "true" it gives "IsActive": {"Guid":
    // "moved.IsActive", "Value": true}. The value is inserted unquoted, so v has to be valid JSON
    // text already.
    auto value = [&](const char* name, const std::string& v) {
        return "\"" + std::string(name) + "\": {\"Guid\": \"" + id + "." + name +
               "\", \"Value\": " + v + "}";
    };
    // to_string writes six decimals, so {1, 0, 0} becomes [1.000000, 0.000000, 0.000000], which is
    // exact for the whole numbers used here.
    auto vec = [](Vector3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               "]";
    };
    // The group's own Guid is the bare id. It can't be left out, because a group without a Guid
    // loads none of its values.
    return R"({"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": {"Guid": ")" +
           id + "\", " + value("Position", vec(position)) + ", " + value("Rotation", "[0, 0, 0]") +
           ", " + value("IsActive", active ? "true" : "false") + ", " + value("IsEnabled", "true") +
           ", " + value("IsParented", parented ? "true" : "false") + ", " +
           value("WasDestroyed", "false") + "}}";
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before anything reads it.
    std::ofstream(file) << text;
}

// Each test gets its own content and data directories, a scene written to disk and a world that
// has already run one step. The service locator is shared by the whole process, so it is emptied
// before and after each test. Objects are looked up by name whenever they are needed, because a
// load replaces them.
class SaveableLevel : public testing::Test {
protected:
    void SetUp() override {
        // The types have to be registered before the scene is loaded, since the scene file refers
        // to its components by type name.
        lantern::RegisterEngine();
        Ferrowin::RegisterGameServices();
        Ferrowin::RegisterGameSaving();
        ServiceLocator::Dispose();
        Write(content / "project.json", R"({"scenes": ["Level"]})");
        // The scene's bootstrapper names this file as "data/BootstrapperConfig", without the
        // extension. It provides the file manager that reports a missing save file in the tests
        // below.
        Write(content / "data/BootstrapperConfig.json",
              R"({"type": "Halvory.ServiceLocator.BootstrapperConfig", "Entries": [
                  {"m_Interface": "Ferrowin.FileSystem.IFileManager",
                   "m_Implementation": "Ferrowin.FileSystem.StandaloneFileManager"}]})");
        // "pos" is relative to the parent, while the saved Position is in world space: Child sits
        // at {0, 1, 0} under a parent at {10, 0, 0}, so its Saveable entry says {10, 1, 0}.
        Write(content / "scenes/Level.json",
              R"({"objects": [
                {"name": "Services", "components": [
                  {"type": "Halvory.ServiceLocator.ServicesBootstrapper", "m_Config": "data/BootstrapperConfig"}]},
                {"id": "saver", "name": "Saver", "components": [{"type": "Ferrowin.SavingSystem.SaveEvent"}]},
                {"name": "Moved", "pos": [1, 0, 0], "components": [)" +
                  Saveable("moved", {1, 0, 0}, true, false) + R"(]},
                {"name": "Hidden", "pos": [2, 0, 0], "components": [)" +
                  Saveable("hidden", {2, 0, 0}, true, false) + R"(]},
                {"name": "Parent", "pos": [10, 0, 0], "children": [
                  {"name": "Child", "pos": [0, 1, 0], "components": [)" +
                  Saveable("child", {10, 1, 0}, true, true) + R"(]},
                  {"name": "Held", "pos": [0, 2, 0], "components": [)" +
                  Saveable("held", {10, 2, 0}, true, true) + R"(]}]},
                {"name": "Doomed", "pos": [3, 0, 0], "components": [)" +
                  Saveable("doomed", {3, 0, 0}, true, false) + R"(]},
                {"name": "Capsule", "pos": [0, 1, 0], "components": [{"type": "Lantern.CharacterController"}, )" +
                  Saveable("capsule", {0, 1, 0}, true, false) + R"(]}
              ]})");
        // Set before the world exists, so everything that asks for the persistent data path gets
        // the temporary directory.
        app.SetPersistentDataPath(data.Path());
        world = std::make_unique<lantern::World>();
        world->AddSystem(std::make_unique<lantern::AppServices>(app));
        world->AddSystem(std::make_unique<lantern::PhysicsWorld>(*world));
        auto* resources =
            world->AddSystem(std::make_unique<lantern::Resources>(*world, content.Path()));
        ASSERT_TRUE(resources->Install());
        ASSERT_TRUE(world->LoadSceneNow("Level"));
        world->Step(0.02f);
    }
    void TearDown() override {
        // The world goes first, while the services its objects may use are still there; only then
        // is the locator emptied.
        world.reset();
        ServiceLocator::Dispose();
    }

    // Returns the first object of that name and also finds inactive ones, which the tests need for
    // Hidden. A missing name throws, so a test stops with the name instead of using a null
    // reference. The reference is good only until the next load.
    lantern::GameObject& Named(const std::string& name) {
        lantern::GameObject* found = nullptr;
        world->ForEachObject([&](lantern::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    SaveEvent& Saver() { return *Named("Saver").GetComponent<SaveEvent>(); }
    // The cast to the concrete class is needed to get at Table(), which the tests read directly.
    SaveSystem& System() { return *dynamic_cast<SaveSystem*>(ServiceLocator::Get<ISaveSystem>()); }
    void LoadLevel() {
        Saver().Load();
        world->Step(0.02f);  // the reload, at the end of the frame
        world->Step(0.02f);  // destruction asked for by the load
    }

    lantern::test::TempDir content{"stillhouse-content"};
    lantern::test::TempDir data{"stillhouse-data"};
    lantern::Application app;
    // Declared after the application and the directories, so it is destroyed before them even if
    // TearDown did not reset it.
    std::unique_ptr<lantern::World> world;
};

// Positions pass through parent transforms and back as floats, so each axis may be off by 0.0001.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SaveableLevel, ASavedChangedAndLoadedLevelComesBack) {
    Named("Moved").GetTransform().SetPosition({5, 0, 0});
    Named("Moved").GetTransform().SetRotation(lantern::Quaternion::Euler(0, 90, 0));
    Named("Hidden").SetActive(false);
    // The second argument keeps the world position: local {0, 1, 0} under {10, 0, 0} becomes {10,
    // 1, 0} without a parent, and this is the position expected after the load.
    Named("Child").GetTransform().SetParent(nullptr, true);
    world->Destroy(&Named("Doomed"));
    // A capsule mover is taken out of physics while it is placed somewhere else.
    auto* mover = Named("Capsule").GetComponent<lantern::CharacterController>();
    mover->SetEnabled(false);
    Named("Capsule").GetTransform().SetPosition({3, 1, 3});
    mover->SetEnabled(true);
    // Lets the destruction of Doomed and the other changes take effect before the save is made.
    world->Step(0.02f);
    Saver().Save();
    EXPECT_EQ(System().Table().Find("doomed.WasDestroyed")->Data, Datum(true));

    // Changes after the save are undone by the load.
    Named("Moved").GetTransform().SetPosition({9, 9, 9});
    Named("Hidden").SetActive(true);
    Named("Capsule").GetTransform().SetPosition({-4, 1, 0});
    LoadLevel();

    ExpectNear(Named("Moved").GetTransform().Position(), {5, 0, 0});
    // The angle between the two rotations is compared instead of their components, so a small
    // float error in any of the four does not matter.
    EXPECT_NEAR(lantern::Quaternion::Angle(Named("Moved").GetTransform().Rotation(),
                                           lantern::Quaternion::Euler(0, 90, 0)),
                0.0f, 0.01f);
    EXPECT_FALSE(Named("Hidden").ActiveSelf());
    ExpectNear(Named("Hidden").GetTransform().Position(), {2, 0, 0});
    // The scene file places Child under Parent, so a missing parent here can only come from the
    // saved state. Held is the counterpart: it was never detached and has to keep its parent.
    EXPECT_EQ(Named("Child").GetTransform().Parent(), nullptr);
    ExpectNear(Named("Child").GetTransform().Position(), {10, 1, 0});
    ASSERT_NE(Named("Held").GetTransform().Parent(), nullptr);
    EXPECT_EQ(Named("Held").GetTransform().Parent()->GetGameObject().Name(), "Parent");
    // The destroyed object is back, without its SaveableObject, and recorded destroyed again.
    EXPECT_EQ(Named("Doomed").GetComponent<SaveableObject>(), nullptr);
    EXPECT_EQ(System().Table().Find("doomed.WasDestroyed")->Data, Datum(true));
    ExpectNear(Named("Capsule").GetTransform().Position(), {3, 1, 3});
    // The earlier pointer belongs to the replaced scene, so the controller is looked up again.
    mover = Named("Capsule").GetComponent<lantern::CharacterController>();
    EXPECT_TRUE(mover->IsEnabled());
    // Exactly one: the controller of the replaced scene has left physics, and the new one was not
    // added twice while it was being moved.
    EXPECT_EQ(world->GetSystem<lantern::PhysicsWorld>()->Stats().controllers, 1);
    // Asks the controller as well as the transform, because a controller left at its old place
    // would pull the capsule back.
    ExpectNear(mover->WorldCenter(), {3, 1, 3});
    // The reloaded scene's bootstrapper removed itself.
    EXPECT_EQ(world->FindObjectsOfType<Halvory::ServiceLocator::ServicesBootstrapper>(true).size(),
              1u);
}

TEST_F(SaveableLevel, LoadWithoutASaveFileGivesTheSceneState) {
    // Neither change is saved, so both have to be gone afterwards: the scene is reloaded even
    // though there is no file to read.
    Named("Moved").GetTransform().SetPosition({5, 0, 0});
    Named("Hidden").SetActive(false);
    lantern::test::LogCapture log;
    LoadLevel();
    ExpectNear(Named("Moved").GetTransform().Position(), {1, 0, 0});
    EXPECT_TRUE(Named("Hidden").ActiveSelf());
    // The failed read is logged before the complaints about single values. Only a part of the
    // message is checked, as the rest contains the path and the cause.
    EXPECT_THAT(log.Errors().front(),
                HasSubstr("[StandaloneFileManager.LoadFile] Error occured while loading file"));
    EXPECT_THAT(log.Errors(),
                testing::Contains(
                    "[Ferrowin.SavingSystem.SaveSystem.LoadObject] Tried to load a "
                    "[Moved.saveableParameters.Position] that wasn't previously saved. Mark it "
                    "saveable and re-save"));
}

TEST_F(SaveableLevel, EndingTheRunWritesNothing) {
    Saver().Save();
    const fs::path file = SaveSystem::SaveFilePath();
    const auto written = fs::last_write_time(file);
    const auto size = fs::file_size(file);
    // Leaves a change that the file does not have, so a save made at shutdown would have something
    // new to write.
    Named("Moved").GetTransform().SetPosition({7, 0, 0});
    // Ends the run early; the reset in TearDown then finds an empty pointer and does nothing. The
    // services have to be gone at this point without a call to Dispose.
    world.reset();
    EXPECT_TRUE(ServiceLocator::Services().empty());
    // Time and size are both checked because the move may leave the size the same, and a coarse
    // file clock may leave the time the same.
    EXPECT_EQ(fs::last_write_time(file), written);
    EXPECT_EQ(fs::file_size(file), size);
}

}  // namespace
