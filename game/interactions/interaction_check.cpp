/*
 * Finds interaction data in content files that points at nothing usable.
 * RegisterInteractionContentChecks hands over a factory for the checker, whose CheckFile sends
 * each root object through Walk. Walk reads the private designer fields through
 * InteractionCheckAccess, appends one line per problem to the caller's list, then goes on to the
 * children. It only reports and changes none of the objects.
 */
#include "game/interactions/interaction_check.h"

#include <fmt/format.h>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/runtime/content_check.h"
#include "game/interactions/animation_interaction.h"
#include "game/interactions/interactable.h"
#include "game/interactions/message_interaction.h"

namespace Ferrowin::Interactions {

/// Reads the designer data the check looks at (friend of the checked classes).
class InteractionCheckAccess {
public:
    static const std::vector<LockCondition>& Conditions(const Interactable& i) {
        return i._requiredInteractionsToUnlock;
    }
    static const InventorySystem::ItemId& RequiredItem(const Interactable& i) {
        return i._itemIdRequiredToUnlock;
    }
    static const std::vector<InteractionMessage>& Messages(const MessageInteraction& m) {
        return m.messages;
    }
    // The pointers lead to the component's own strings, so they are good only while it lives. A
    // clip field missing from this list is not checked.
    static std::vector<const std::string*> ClipNames(const Animations::AnimationInteraction& a) {
        return {&a._animationOpen, &a._animationClose, &a._animationLocked, &a._animationUnlock};
    }
    // An explicit target wins over an Animation on the same object; the result is null when there
    // is neither.
    static lantern::Animation* Player(const Animations::AnimationInteraction& a) {
        if (lantern::Animation* target = a._targetAnimation.Get()) return target;
        return a.GetComponent<lantern::Animation>();
    }
};

namespace {

class InteractionChecker final : public lantern::ContentChecker {
public:
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>& problems) override {
        for (lantern::GameObject* root : file.roots) Walk(*root, file.path, problems);
    }

private:
    void Walk(lantern::GameObject& object, const std::string& file,
              std::vector<std::string>& problems) {
        const std::string where = fmt::format("{0}: '{1}'", file, lantern::ObjectPath(object));
        for (const Interactable* i : object.GetComponents<Interactable>()) {
            const InventorySystem::ItemId& required = InteractionCheckAccess::RequiredItem(*i);
            // An empty id means that no item is required, so it is not looked up.
            // Interactable::OnCreate applies the same test but logs the result.
            if (!required.IsEmpty() && !HasItemTemplate(object.GetWorld(), required)) {
                problems.push_back(fmt::format(
                    "{0}: Ferrowin.Interactions.Interactable._itemIdRequiredToUnlock: no item template has the id '{1}'",
                    where, std::string(required)));
            }
            const auto& rows = InteractionCheckAccess::Conditions(*i);
            // The index in the message counts from zero: a missing target in the second row is
            // reported as [1].
            for (std::size_t n = 0; n < rows.size(); ++n) {
                if (!rows[n].Target) {
                    problems.push_back(
                        fmt::format("{0}: "
                                    "Ferrowin.Interactions.Interactable._"
                                    "requiredInteractionsToUnlock[{1}].Target names no "
                                    "interactable",
                                    where, n));
                }
            }
        }
        for (const MessageInteraction* m : object.GetComponents<MessageInteraction>()) {
            const auto& rows = InteractionCheckAccess::Messages(*m);
            for (std::size_t n = 0; n < rows.size(); ++n) {
                // A message row without an item id is valid and is passed over.
                if (rows[n].itemId.IsEmpty() || HasItemTemplate(object.GetWorld(), rows[n].itemId))
                    continue;
                problems.push_back(fmt::format(
                    "{0}: Ferrowin.Interactions.MessageInteraction.messages[{1}].itemId: no item template has the id "
                    "'{2}'",
                    where, n, std::string(rows[n].itemId)));
            }
        }
        for (const Animations::AnimationInteraction* a :
             object.GetComponents<Animations::AnimationInteraction>()) {
            lantern::Animation* player = InteractionCheckAccess::Player(*a);
            for (const std::string* name : InteractionCheckAccess::ClipNames(*a)) {
                // An empty name means the clip is not set. A component that names no clips
                // therefore passes even without a player.
                if (name->empty()) continue;
                // The missing player is reported for each named clip: two names set and no player
                // give two lines.
                if (!player) {
                    problems.push_back(
                        fmt::format("{0}: Ferrowin.Interactions.Animations.AnimationInteraction: "
                                    "clip '{1}' but no animation player",
                                    where, *name));
                } else if (!player->GetClip(*name)) {
                    problems.push_back(
                        fmt::format("{0}: Ferrowin.Interactions.Animations.AnimationInteraction: "
                                    "the animation has no clip named "
                                    "'{1}'",
                                    where, *name));
                }
            }
        }
        // An object's own problems come before those of its children. The bare file name is passed
        // down, not `where`, because each call builds the path of its own object.
        for (lantern::Transform* child : object.GetTransform().Children())
            Walk(child->GetGameObject(), file, problems);
    }
};

}  // namespace

void RegisterInteractionContentChecks() {
    // The flag lasts for the whole run; without it a second call would add another checker
    // factory.
    static bool registered = false;
    if (registered) return;
    registered = true;
    lantern::AddContentChecker([] { return std::make_unique<InteractionChecker>(); });
}

}  // namespace Ferrowin::Interactions
