#pragma once
// The base of components that translate texts: it loads the phrase table when created.

#include <string>

#include "engine/core/component.h"

class LocalizationBehaviour : public lantern::Component {
    LANTERN_CLASS(LocalizationBehaviour, lantern::Component)
protected:
    /// Attaches the phrase table to this world and loads it if it is not loaded yet.
    void OnCreate() override;
    /// The text in the current language (Localization::Translate).
    virtual std::string Translate(const std::string& text);
};
