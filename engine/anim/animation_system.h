#pragma once
// The animation system: advances every Animation player and PlayableDirector by scaled game
// time after every OnUpdate of the frame (System::AfterUpdate). Install one per world:
//     world.AddSystem(std::make_unique<AnimationSystem>());

#include "engine/core/ref.h"
#include "engine/core/system.h"

#include <vector>

namespace lantern {

class Animation;
class PlayableDirector;
class World;

class AnimationSystem final : public System {
public:
    /// The animation system of a world, or null.
    static AnimationSystem* Of(const World& world);

    /// Players and directors announce themselves when enabled and when they play.
    void AddPlayer(Animation& player);
    void AddDirector(PlayableDirector& director);

    /// Advances the enabled players and directors of active objects, in the order they first
    /// announced themselves.
    void AfterUpdate(World& world) override;

private:
    std::vector<Ref<Animation>> m_players;
    std::vector<Ref<PlayableDirector>> m_directors;
};

}  // namespace lantern
