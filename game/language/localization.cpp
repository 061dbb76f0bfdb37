/*
 * Turns phrases into the current language's text through one process-wide table. Init or
 * InitFromText fills the table by way of ParseText, which cuts the text into rows and indexes
 * every lower-cased field. Translate finds a row through that index, and TextOfRow then picks the
 * column from the language stored in the preferences. Until the table is filled, phrases other
 * than plain integers translate to an empty string.
 */
#include "game/language/localization.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/runtime/app_services.h"
#include "game/language/phrase_text.h"

namespace {

using Ferrowin::Language::EscapeLineBreaks;
using Ferrowin::Language::IsPlainInt32;
using Ferrowin::Language::LowerCase;
using Ferrowin::Language::UnescapeLineBreaks;

struct Table {
    bool inited = false;
    bool parsed = false;  // a table is there (Translate gives "" without one)
    std::vector<std::vector<std::string>> rows;
    // Every field lower-cased, to the first row (table order) holding it in any column: the
    // answer the full scan would find first.
    std::unordered_map<std::string, std::size_t> firstRow;
};

// A function-local static is built on first use, so the table does not depend on the
// initialization order of other globals.
Table& TheTable() {
    static Table table;
    return table;
}

constexpr const char* kCurrentLanguageKey = "CurrentLanguage";

}  // namespace

lantern::Event<LanguageType> Localization::OnLangaugeSet;

bool Localization::IsInited() { return TheTable().inited; }

bool Localization::Init() {
    Table& table = TheTable();
    if (table.inited) return true;
    std::string text;
    if (!LoadFile(text)) return false;
    ParseText(text);
    table.inited = true;
    return true;
}

bool Localization::LoadFile(std::string& text) {
    lantern::World* world = lantern::HostWorld::Get();
    lantern::Resources* resources = world ? lantern::Resources::Of(*world) : nullptr;
    if (!resources) {
        lantern::Log::Error("[Localization.Init] No resources to load \"{0}\" from", kResourcePath);
        return false;
    }
    std::optional<std::string> loaded = resources->LoadText(kResourcePath);
    if (!loaded) {
        lantern::Log::Error("[Localization.Init] Text resource \"{0}\" not found", kResourcePath);
        return false;
    }
    text = std::move(*loaded);
    return true;
}

std::vector<std::vector<std::string>> Localization::SplitTable(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t rowStart = 0;
    for (;;) {
        // A failed find gives npos, the largest size, so min turns it into the end of the text.
        const std::size_t rowEnd = std::min(text.find('\n', rowStart), text.size());
        const std::string_view row = text.substr(rowStart, rowEnd - rowStart);
        std::vector<std::string> fields;
        std::size_t fieldStart = 0;
        for (;;) {
            const std::size_t bar = std::min(row.find('|', fieldStart), row.size());
            fields.emplace_back(row.substr(fieldStart, bar - fieldStart));
            if (bar == row.size()) break;
            fieldStart = bar + 1;
        }
        rows.push_back(std::move(fields));
        // The test comes after the row is stored, so "a|b" followed by a line feed gives two rows:
        // {"a", "b"} and a last one with a single empty field. Empty text likewise gives one row.
        if (rowEnd == text.size()) break;
        rowStart = rowEnd + 1;
    }
    return rows;
}

void Localization::ParseText(std::string_view text) {
    Table& table = TheTable();
    table.rows = SplitTable(text);
    table.firstRow.clear();
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // emplace leaves an existing key alone, so the earliest row keeps a repeated field. The
        // index stores row numbers and must be rebuilt whenever the rows are replaced.
        for (const std::string& field : table.rows[r]) table.firstRow.emplace(LowerCase(field), r);
    }
    table.parsed = true;
}

void Localization::InitFromText(std::string_view text) {
    ParseText(text);
    // Marking the table loaded also keeps a later Init from reading the resource over it.
    TheTable().inited = true;
}

void Localization::Unload() {
    Table& table = TheTable();
    table = Table{};
}

const std::vector<std::vector<std::string>>& Localization::Rows() { return TheTable().rows; }

// The caller must pass an existing row; only the column is checked. Language 1 reads column 2, the
// third field. The sum is made in long long so that the largest stored int cannot overflow.
std::string Localization::TextOfRow(std::size_t row) {
    const auto& fields = TheTable().rows[row];
    // -1 (a stored value below the enumeration) reads the key column; anything past the row's
    // fields reads as a blank label.
    const long long column = static_cast<long long>(CurrentLanguage()) + 1;
    if (column < 0 || column >= static_cast<long long>(fields.size())) return "";
    return UnescapeLineBreaks(fields[static_cast<std::size_t>(column)]);
}

std::string Localization::Translate(std::string_view phrase) {
    if (phrase.empty()) return "";
    // Tested before the table, so numbers come through even when nothing is loaded.
    if (IsPlainInt32(phrase)) return std::string(phrase);
    const Table& table = TheTable();
    if (!table.parsed) return "";
    // Table fields hold line breaks in escaped form, so the phrase must be escaped before it can
    // match. Case is folded only for the lookup; an unmatched phrase comes back in its own case.
    std::string escaped = EscapeLineBreaks(phrase);
    auto found = table.firstRow.find(LowerCase(escaped));
    if (found == table.firstRow.end()) return escaped;
    return TextOfRow(found->second);
}

// The early returns must stay the same as in Translate, or the two would differ for reasons
// unrelated to the index.
std::string Localization::TranslateByScan(std::string_view phrase) {
    if (phrase.empty()) return "";
    if (IsPlainInt32(phrase)) return std::string(phrase);
    const Table& table = TheTable();
    if (!table.parsed) return "";
    std::string escaped = EscapeLineBreaks(phrase);
    const std::string wanted = LowerCase(escaped);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (const std::string& field : table.rows[r]) {
            if (LowerCase(field) == wanted) return TextOfRow(r);
        }
    }
    return escaped;
}

LanguageType Localization::CurrentLanguage() {
    lantern::Preferences* prefs = Prefs();
    return static_cast<LanguageType>(prefs ? prefs->GetInt(kCurrentLanguageKey, 0) : 0);
}

void Localization::SetCurrentLanguage(LanguageType language) {
    // Without a store the current language reads as 0, so asking for ru returns here quietly,
    // while eng goes on to the error.
    if (language == CurrentLanguage()) return;
    lantern::Preferences* prefs = Prefs();
    if (!prefs) {
        lantern::Log::Error(
            "[Localization.CurrentLanguage] No preferences store to keep the language in");
        return;
    }
    prefs->SetInt(kCurrentLanguageKey, static_cast<int>(language));
    // Raised after the write, so a subscriber that calls Translate already gets the new language.
    OnLangaugeSet.Raise(language);
}

// Looked up on every call and not cached, so a change of host world is followed. The store belongs
// to the services; callers must not delete it.
lantern::Preferences* Localization::Prefs() {
    lantern::World* world = lantern::HostWorld::Get();
    lantern::AppServices* services = world ? lantern::AppServices::Of(*world) : nullptr;
    return services ? &services->Prefs() : nullptr;
}
