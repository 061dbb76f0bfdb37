#pragma once
// Writes the build's version into the label on its own object at its first frame.

#include "engine/core/component.h"

class VersionText : public lantern::Component {
    LANTERN_CLASS(VersionText, lantern::Component)
public:
    void OnStart() override;
};
