#pragma once
// The settings' render-quality drop-down: the 3D view drawn at 100 %, 75 % or 50 % of the
// window's size (entries in that order) and scaled up, the menus and the HUD staying sharp. For
// machines whose GPU cannot fill the whole window fast enough (software GL). The choice is kept
// by a DropdownPreference on the same drop-down, which also applies it at start.

#include "engine/core/component.h"

class RenderQuality : public lantern::Component {
    LANTERN_CLASS(RenderQuality, lantern::Component)
public:
    /// The render scale of each drop-down entry.
    static constexpr float kScales[] = {1.0f, 0.75f, 0.5f};

    /// Draws the 3D view at the scale of entry `choice` (0..2) from now on, through the
    /// world's renderer when it has one, and logs it; any other value logs "Invalid choice" and
    /// changes nothing.
    void SetQualityChoice(int choice);
    /// The scale last chosen (1 before any choice), with or without a renderer.
    float Scale() const { return m_scale; }

private:
    float m_scale = 1;
};
