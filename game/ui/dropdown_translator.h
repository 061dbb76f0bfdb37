#pragma once
// Keeps a drop-down's option texts in the current language: the options as written in the scene
// are phrase keys, translated at the first frame and again at every language change.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/language/language_type.h"

namespace lantern {
class Dropdown;
}

class DropdownTranslator : public lantern::Component {
    LANTERN_CLASS(DropdownTranslator, lantern::Component)
public:
    lantern::Ref<lantern::Dropdown> dropdown;

    /// Writes every option's phrase in the current language and refreshes the caption.
    void TranslateOptions();
    /// The options' phrase keys as the scene wrote them (empty before the first frame).
    const std::vector<std::string>& Phrases() const { return m_phrases; }

    void OnStart() override;
    void OnDestroy() override;
    /// The language event outlives worlds: a world torn down without moments must not leave
    /// this component on it.
    ~DropdownTranslator() override;

private:
    std::vector<std::string> m_phrases;
    lantern::Subscription m_language = 0;
    bool m_subscribed = false;
};
