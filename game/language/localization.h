#pragma once
// The phrase table: one text resource, "Localization/Localization", one row per phrase and one
// column per language, and the current language kept in the preferences store.
//
// Resource format: rows end at every line feed (a carriage return stays in the row's last
// field; empty rows remain), fields end at every "|" (no quoting, no trimming). Field 0 is the
// key, field L + 1 the text in language L (1 Russian, 2 English). A line break inside a text is
// written as backslash-n. Every field is a lookup key: a label that already shows a row's
// Russian or English text finds that row too.
//
// The table is loaded once per process and never changes after; the current language has no
// copy in memory, so a value another component writes takes effect at the next lookup.
// Main thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/language/language_type.h"

namespace lantern {
class Component;
class Preferences;
class World;
}  // namespace lantern

class Localization {
public:
    Localization() = delete;

    /// Raised after the current language changed, with the new language. Subscribers must
    /// remove themselves before they go (the list outlives scenes).
    static lantern::Event<LanguageType> OnLangaugeSet;

    /// Whether the table has been loaded and parsed.
    static bool IsInited();

    /// Loads and parses the table once; later calls do nothing. A missing resource is one
    /// error line and false, and the next call tries again.
    static bool Init();

    /// The phrase in the current language: "" for an empty phrase; a plain 32-bit integer
    /// ("42", not "007") unchanged; else the first row (table order) with any field equal to
    /// the phrase after lower-casing both, real line breaks written as backslash-n for the
    /// comparison, gives its current-language field with backslash-n turned into line breaks.
    /// No row: the phrase with its line breaks escaped. A matching row without that field, or
    /// no table loaded: "".
    static std::string Translate(std::string_view phrase);

    /// The language lookups use: the preferences key "CurrentLanguage" (default 0, `ru`), read
    /// on every call; values outside the enumeration come back as they are stored.
    static LanguageType CurrentLanguage();
    /// Writes "CurrentLanguage" and raises OnLangaugeSet, unless `language` is the current one.
    static void SetCurrentLanguage(LanguageType language);

    // ---- the host world, tools and tests ----

    // The table and the language come from lantern::HostWorld (its resources and preferences
    // store); localization components anchor their world there when created.

    /// The preferences store of the host world; null when there is none.
    static lantern::Preferences* Prefs();

    /// Parses `text` as the table and marks it loaded, replacing any table (tools and tests).
    static void InitFromText(std::string_view text);
    /// Forgets the table: IsInited is false again and the next Init reads the resource.
    static void Unload();

    /// Translate by walking every row and field in order, lower-casing as it goes: the rule the
    /// index must agree with. Slow; for tests and benchmarks.
    static std::string TranslateByScan(std::string_view phrase);

    /// The rows as parsed, in resource order.
    static const std::vector<std::vector<std::string>>& Rows();

    /// Cuts a resource's text into rows and fields by the rules at the top of this file.
    static std::vector<std::vector<std::string>> SplitTable(std::string_view text);

    /// The resource path of the table.
    static constexpr const char* kResourcePath = "Localization/Localization";

private:
    static bool LoadFile(std::string& text);
    static void ParseText(std::string_view text);
    static std::string TextOfRow(std::size_t row);
};
