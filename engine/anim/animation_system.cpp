/*
 * Holds the players and directors that announced themselves and advances the enabled ones once per
 * frame, players before directors. A repeated announcement leaves the list as it was. Both kinds
 * receive the same scaled delta and frame number, and dead references are dropped before the first
 * advance.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animation.h"
#include "engine/anim/playable_director.h"
#include "engine/core/world.h"

#include <algorithm>

namespace lantern {

AnimationSystem* AnimationSystem::Of(const World& world) {
    return world.GetSystem<AnimationSystem>();
}

void AnimationSystem::AddPlayer(Animation& player) {
    for (const auto& p : m_players) {
        if (p.Get() == &player) return;
    }
    m_players.emplace_back(&player);
}

void AnimationSystem::AddDirector(PlayableDirector& director) {
    for (const auto& d : m_directors) {
        if (d.Get() == &director) return;
    }
    m_directors.emplace_back(&director);
}

void AnimationSystem::AfterUpdate(World& world) {
    std::erase_if(m_players, [](const Ref<Animation>& p) { return !p; });
    std::erase_if(m_directors, [](const Ref<PlayableDirector>& d) { return !d; });
    const float delta = world.GetTime().DeltaTime();
    const auto frame = world.GetTime().FrameCount();
    // Indexes: a pose change may enable a player, which then joins the list for the next frame.
    for (std::size_t i = 0, n = m_players.size(); i < n; ++i) {
        // Fetched by index each time: an Advance may end a later entry's object or add one, which
        // can move the vector's storage.
        if (Animation* p = m_players[i].Get(); p && p->IsActiveAndEnabled())
            p->Advance(delta, frame);
    }
    for (std::size_t i = 0, n = m_directors.size(); i < n; ++i) {
        if (PlayableDirector* d = m_directors[i].Get(); d && d->IsActiveAndEnabled())
            d->Advance(delta, frame);
    }
}

}  // namespace lantern
