#pragma once
// Translates the text labels of a part of the user interface in place: every label under its
// object, gathered once at its first frame, is translated then and again at each language
// change; so are the labels under active objects tagged "Ads", found anew each time. Three
// single labels whose text code rewrites (subtitles, inventory message, hint) are translated on
// request.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/language/language_type.h"
#include "game/language/localization_behaviour.h"

namespace lantern {
class StyledText;
class Text;
}  // namespace lantern

class Translator : public LocalizationBehaviour {
    LANTERN_CLASS(Translator, LocalizationBehaviour)
public:
    /// One label of either kind. Exactly one of the two references is set.
    class TextAdapter {
        LANTERN_STRUCT(TextAdapter, void)
        TextAdapter() = default;
        explicit TextAdapter(lantern::Text* label);
        explicit TextAdapter(lantern::StyledText* label);

        /// The styled label's text if it lives, else the basic label's, else "".
        std::string Text() const;
        /// Sets the text of whichever wrapped label lives.
        void SetText(const std::string& value);

    private:
        lantern::Ref<lantern::StyledText> textMesh;
        lantern::Ref<lantern::Text> text;
    };

    /// The subtitle line.
    lantern::Ref<lantern::StyledText> subtitles;
    /// The inventory message line.
    lantern::Ref<lantern::StyledText> infoMessege;
    /// The hint line.
    lantern::Ref<lantern::StyledText> HintText;

    ~Translator() override;

    /// Gathers the labels, follows language changes and translates everything.
    void OnStart() override;

    /// Translates every gathered label that is not empty.
    void TranslateAll();
    /// Translate `subtitles` in place (nothing when it is empty).
    void TranslateSubtitles();
    /// Translate `infoMessege` in place (nothing when it is empty).
    void TranslateInfoMessege();
    /// Translate `HintText` in place (nothing when it is empty).
    void TranslateHintText();

    /// The gathered labels: styled ones first, each kind in hierarchy order.
    const std::vector<TextAdapter>& Texts() const { return texts; }

private:
    void PrepareChilds();
    void OnSetLanguage(LanguageType language);
    void TranslateAdsTexts();
    void TranslateLabel(const lantern::Ref<lantern::StyledText>& label);
    void OnDestroy() override;

    std::vector<TextAdapter> texts;
    lantern::Subscription m_languageSubscription = 0;
};
