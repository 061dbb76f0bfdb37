#pragma once
// Level_A loaded in this process (level_world.h) with the layout of new games forced, and the
// few moves of a player that the route tests need: pick an item up, select it, use it on
// something, stand somewhere looking at something, press a key, click on the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_system.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/language/hint_manager.h"
#include "game/player/fp_camera_look.h"
#include "game/scripting/saved_layout.h"
#include "game/ui/manager_menu.h"
#include "level_world.h"
#include "support/temp_dir.h"

namespace stillhouse::test {

/// Runs its pending action in the next OnUpdate, once.
class RouteFrameCall final : public lantern::Component {
public:
    std::function<void()> action;
    void OnUpdate() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class RouteFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    static std::filesystem::path Content() {
        return std::filesystem::path(__FILE__)
                   .parent_path()
                   .parent_path()
                   .parent_path()
                   .parent_path() /
               "content";
    }

    /// A new world with Level_A at its main menu; new games take layout `layout` (0 = A).
    bool Open(int layout) {
        if (!level.Load()) return false;
        world = &level.World();
        world->AddSystem(std::make_unique<Ferrowin::ForcedLayout>(layout));
        Run(0.2);
        return true;
    }

    /// Presses Play on the main menu.
    void Play() {
        level.Play();
        Run(0.2);
    }

    ManagerMenu& Menu() const { return *Named("Menu")->GetComponent<ManagerMenu>(); }
    HintManager& Hints() const { return *Named("Menu")->GetComponent<HintManager>(); }

    /// The first active object with this name (the test fails without one).
    lantern::GameObject* Named(const std::string& name) const {
        lantern::GameObject* go = world->Find(name);
        EXPECT_NE(go, nullptr) << "no active object '" << name << "'";
        return go;
    }

    Ferrowin::Interactions::Interactable& Use(const std::string& name) {
        auto* thing = Named(name)->GetComponent<Ferrowin::Interactions::Interactable>();
        EXPECT_NE(thing, nullptr) << name;
        InFrame([&] { thing->Interact(); });
        Run(1.3);  // the longest open movement
        return *thing;
    }

    bool IsOpen(const std::string& name) const {
        return Named(name)->GetComponent<Ferrowin::Interactions::Interactable>()->IsOpened();
    }

    /// The item of this id lying in the level (active), or null.
    Ferrowin::InventorySystem::Item* Lying(const std::string& id) const {
        for (auto* item : world->FindObjectsOfType<Ferrowin::InventorySystem::Item>(false)) {
            if (item->id == id) return item;
        }
        return nullptr;
    }

    /// Picks up the item of this id that lies in the level; true when it went into a slot.
    bool Take(const std::string& id) {
        Ferrowin::InventorySystem::Item* item = Lying(id);
        EXPECT_NE(item, nullptr) << "no " << id << " lies in the level";
        if (!item) return false;
        auto* thing = item->GetComponent<Ferrowin::Interactions::Interactable>();
        InFrame([&] { thing->Interact(); });
        return Slot(id) >= 0;
    }

    Ferrowin::InventorySystem::Inventory& Bag() const {
        return *world->FindObjectOfType<Ferrowin::InventorySystem::Inventory>();
    }

    /// The slot that holds an item of this id, or -1.
    int Slot(const std::string& id) const {
        const auto& items = Bag().Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] && items[i]->id == id) return static_cast<int>(i);
        }
        return -1;
    }

    /// Selects the slot holding `id` with its number key.
    void Select(const std::string& id) {
        const int slot = Slot(id);
        ASSERT_GE(slot, 0) << id << " is not carried";
        Tap(static_cast<lantern::Key>(static_cast<int>(lantern::Key::Alpha1) + slot));
    }

    /// Drags (here: moves) the slot of `a` onto the slot of `b`: a combination.
    bool Combine(const std::string& a, const std::string& b) {
        bool done = false;
        InFrame([&] { done = Bag().MoveItem(Slot(a), Slot(b)); });
        return done;
    }

    lantern::InputSystem& Input() const { return *lantern::InputSystem::Of(*world); }

    void Tap(lantern::Key key) {
        Input().Push(lantern::InputEvent::KeyDown(key));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(key));
        world->Step(kDt);
    }

    /// Clicks the middle of a UI object's rectangle as the mouse does: the pointer moves there
    /// and the left button goes down, and up in the next frame. False (with a failure naming
    /// what lies on top) when the topmost pointer target there is not the object or a part of
    /// it, as then the click goes to that one.
    bool ClickAt(const std::string& name) {
        lantern::GameObject* object = Named(name);
        auto* rect = object ? object->GetComponent<lantern::RectTransform>() : nullptr;
        auto* ui = lantern::UiSystem::Of(*world);
        if (!rect || !ui) {
            ADD_FAILURE() << "'" << name << "' is no rectangle on the screen";
            return false;
        }
        ui->Refresh();
        lantern::Vector2 at;
        for (const lantern::Vector3& corner : rect->WorldCorners())
            at = at + lantern::RectTransformUtility::WorldToScreenPoint(corner) * 0.25f;
        lantern::GameObject* top = ui->Raycast(at).gameObject.Get();
        bool onIt = false;
        for (lantern::Transform* t = top ? &top->GetTransform() : nullptr; t && !onIt;
             t = t->Parent())
            onIt = &t->GetGameObject() == object;
        if (!onIt) {
            std::string path = top ? "" : "nothing";
            for (lantern::Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent())
                path = t->GetGameObject().Name() + (path.empty() ? "" : "/" + path);
            ADD_FAILURE() << "clicking '" << name << "' at (" << at.x << ", " << at.y
                          << ") would click '" << path << "'";
            return false;
        }
        Input().Push(lantern::InputEvent::MousePosition(at));
        Input().Push(lantern::InputEvent::KeyDown(lantern::MouseButtonKey(0)));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(lantern::MouseButtonKey(0)));
        world->Step(kDt);
        return true;
    }

    /// Puts the player's feet at `feet`, looking at `target` (the view's own control is
    /// switched off so that the pose stays).
    void StandAt(const lantern::Vector3& feet, const lantern::Vector3& target) {
        stillhouse::level::PoseThePlayer(*Named("Player"), feet, target);
        Run(0.2);
    }

    float CapsuleRadius() const {
        return Named("Player")->GetComponent<lantern::CharacterController>()->Radius();
    }

    lantern::Transform& Body() const { return Named("Player")->GetTransform(); }
    lantern::Vector3 Feet() const { return Body().Position() - lantern::Vector3{0, 1.08f, 0}; }

    /// Holds the walk key, turning the body toward each point in turn as a player steers with
    /// the mouse; false (with a failure naming where he stuck) when a point is not reached.
    bool WalkAlong(const std::string& name, const std::vector<lantern::Vector3>& points) {
        for (const lantern::Vector3& to : points) {
            Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
            const lantern::Vector3 start = Feet();
            const float flat = lantern::Vector3::Distance({start.x, 0, start.z}, {to.x, 0, to.z});
            const double limit = flat / 2.0 + 2.0;  // at half the walk speed, and a margin
            bool reached = false;
            for (double t = 0; t < limit && !reached; t += kDt) {
                const lantern::Vector3 feet = Feet();
                const lantern::Vector3 ahead{to.x - feet.x, 0, to.z - feet.z};
                reached = ahead.Magnitude() < 0.3f && std::abs(feet.y - to.y) < 0.5f;
                if (!reached) {
                    Body().SetRotation(lantern::Quaternion::LookRotation(ahead));
                    world->Step(kDt);
                }
            }
            Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
            world->Step(kDt);
            if (!reached) {
                const lantern::Vector3 feet = Feet();
                ADD_FAILURE() << name << ": the player stuck at (" << feet.x << ", " << feet.y
                              << ", " << feet.z << ") on the way to (" << to.x << ", " << to.y
                              << ", " << to.z << ")" << Touching();
                return false;
            }
        }
        return true;
    }

    /// What the player's capsule (a little larger) touches, for a failure message.
    std::string Touching() const {
        auto* physics = world->GetSystem<lantern::PhysicsWorld>();
        const lantern::Vector3 feet = Feet();
        const float r = CapsuleRadius() + 0.03f;
        std::string names;
        for (lantern::Collider* c : physics->OverlapCapsule(
                 feet + lantern::Vector3{0, r, 0}, feet + lantern::Vector3{0, 2.0f - r, 0}, r,
                 lantern::LayerMask::Everything(), lantern::QueryTriggers::Ignore)) {
            if (c->GetGameObject().CompareTag("Player")) continue;
            names += "; touching '" + c->GetGameObject().Name() + "'";
        }
        return names;
    }

    /// Puts the player's feet at `feet` (facing is set by the walks).
    void PlaceAt(const lantern::Vector3& feet) {
        auto* capsule = Named("Player")->GetComponent<lantern::CharacterController>();
        capsule->SetEnabled(false);
        Body().SetPosition(feet + lantern::Vector3{0, 1.08f, 0});
        capsule->SetEnabled(true);
        Run(0.2);
    }

    /// Turns the body and the view toward `point`, as the mouse would.
    void LookAt(const lantern::Vector3& point) {
        if (auto* look = Named("Player")->GetComponent<Ferrowin::PlayerControls::FP_CameraLook>())
            look->SetEnabled(false);
        lantern::Transform& head = *Body().Find("Head");
        lantern::Transform& camera = *head.Find("Main Camera");
        // Aimed again after a frame, as a hand on the mouse corrects: the camera sits a little
        // off the head (and bobs after a walk).
        for (int i = 0; i < 3; ++i) {
            const lantern::Vector3 to = point - camera.Position();
            Body().SetRotation(lantern::Quaternion::LookRotation({to.x, 0, to.z}));
            head.SetRotation(lantern::Quaternion::LookRotation(to) *
                             lantern::Quaternion::Inverse(camera.LocalRotation()));
            world->Step(kDt);
        }
    }

    /// Looks at the middle of the object's collider and presses E: true when the view's ray
    /// met the object's interactable (a failure names what it met instead).
    bool UseByLooking(const std::string& name, const lantern::Vector3& offset = {}) {
        lantern::GameObject* object = Named(name);
        if (!object) return false;
        lantern::Vector3 point = object->GetTransform().Position();
        if (auto* collider = object->GetComponent<lantern::Collider>())
            point = collider->GetBounds().center;
        LookAt(point + offset);
        auto* picking = world->FindObjectOfType<Ferrowin::Interactions::InteractionRaycaster>();
        const auto* hovered = picking ? picking->HoveredInteractable() : nullptr;
        const auto* wanted = object->GetComponent<Ferrowin::Interactions::Interactable>();
        if (!wanted ||
            hovered != static_cast<const Ferrowin::Interactions::IInteractable*>(wanted)) {
            const lantern::Vector3 feet = Feet();
            const auto* met = dynamic_cast<const lantern::Component*>(hovered);
            ADD_FAILURE() << "looking at '" << name << "' from (" << feet.x << ", " << feet.y
                          << ", " << feet.z << ") the view's ray meets "
                          << (met ? "'" + met->GetGameObject().Name() + "'"
                                  : std::string("nothing"))
                          << " instead";
            return false;
        }
        Tap(lantern::Key::E);
        Run(1.3);
        return true;
    }

    /// The index of the first step of the variation in force that is not done yet.
    int NextStep() const {
        const auto& steps =
            Hints().Variations.at(static_cast<std::size_t>(Hints().variationIndex)).steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].isDone) return static_cast<int>(i);
        }
        return static_cast<int>(steps.size());
    }

    void InFrame(std::function<void()> action) {
        lantern::GameObject* caller = world->Find("Route Frame Call");
        if (!caller) {
            caller = &world->CreateObject("Route Frame Call");
            caller->AddComponent<RouteFrameCall>();
        }
        caller->GetComponent<RouteFrameCall>()->action = std::move(action);
        world->Step(kDt);
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kDt) world->Step(kDt);
    }

    lantern::test::TempDir data;
    level::LevelWorld level{Content(), data.Path()};
    lantern::World* world = nullptr;
};

}  // namespace stillhouse::test
