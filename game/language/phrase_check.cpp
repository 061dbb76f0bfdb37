/*
 * Collects the texts that content files and code send through the translator, then reports those
 * the phrase table lacks, together with problems in the table's own rows. CheckFile walks the
 * object trees and only gathers uses; Finish reads the table once and compares, so it has to run
 * after the files. Registered phrase fields are consulted during the walk and must be added before
 * the files are checked, whereas code phrases are read in Finish.
 */
#include "game/language/phrase_check.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/runtime/content_check.h"
#include "engine/ui/text_graphic.h"
#include "game/language/localization.h"
#include "game/language/phrase_text.h"
#include "game/language/translator.h"

namespace Ferrowin::Language {

namespace {

// A function-local static is built on first use, so a module can add phrases even while other
// static objects are still being initialised.
std::vector<std::string>& CodePhrases() {
    // Phrases the game's code writes into translated labels; modules add theirs.
    static std::vector<std::string> phrases = {"Not enough place in the inventory"};
    return phrases;
}

std::set<std::pair<std::string, std::string>>& PhraseFields() {
    // By full name, so that no module has to be linked for its fields to be looked at.
    static std::set<std::pair<std::string, std::string>> fields = {
        {"DialogueManagerArray", "subtitle"},
        {"StepsData", "hintMessage"},
        {"Ferrowin.InventorySystem.Item", "itemName"},
        {"Ferrowin.Interactions.InteractionMessage", "message"},
    };
    return fields;
}

constexpr int kLanguageCount = 2;

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte give the sequence length. A stray continuation
        // byte such as 0x80 fits no pattern and gets 0. The check below refuses it, and also
        // refuses a sequence cut off by the end of the text, which keeps text[i + k] in range.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
        // For the bytes D1 8F the lead gives 0x11 and the second byte 0x0f, so the code becomes
        // 0x11 * 64 + 0x0f = 0x44f.
        std::uint32_t code = length == 1 ? lead : lead & (0x7fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3fu);
        }
        // Indexed by length: the smallest value that needs that many bytes. The pair C0 80 decodes
        // to 0, below 0x80, and is refused as overlong.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

/// Where a text was seen, for the problem line.
struct Use {
    std::string text;
    std::string where;
};

class PhraseChecker final : public lantern::ContentChecker {
public:
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>&) override {
        for (lantern::GameObject* root : file.roots) Walk(*root, file.path, false);
    }

    void Finish(const std::filesystem::path& contentDir,
                std::vector<std::string>& problems) override {
        const std::string relative = fmt::format("resources/{0}.txt", Localization::kResourcePath);
        // Binary mode keeps carriage returns as they are in the file, so the row check can see
        // them.
        std::ifstream in(contentDir / relative, std::ios::binary);
        if (!in) {
            problems.push_back(fmt::format("{0}: the phrase table is missing", relative));
            return;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (std::string& p : CheckPhraseTableRows(text, relative))
            problems.push_back(std::move(p));

        // Fields of every column count as known, not just the keys, so a label whose content
        // already holds a translation is accepted.
        std::unordered_set<std::string> known;
        for (const auto& row : Localization::SplitTable(text)) {
            for (const std::string& field : row) known.insert(LowerCase(field));
        }
        // Added after the texts from files, so a phrase found in both is reported with its place
        // in the content rather than as "code".
        for (const std::string& phrase : CodePhrases()) m_uses.push_back({phrase, "code"});
        std::set<std::string> reported;
        for (const Use& use : m_uses) {
            if (use.text.empty() || IsPlainInt32(use.text)) continue;
            // Both sides are lower-cased, and real line feeds become backslash-n because a table
            // row spans one line and writes its breaks in that form.
            if (known.count(LowerCase(EscapeLineBreaks(use.text)))) continue;
            // A missing text gives one line, naming its first use. The set compares exact text, so
            // "Hint" and "hint" would each get a line.
            if (!reported.insert(use.text).second) continue;
            problems.push_back(fmt::format("{0}: no row for \"{1}\" ({2})", relative,
                                           EscapeLineBreaks(use.text), use.where));
        }
    }

private:
    // The flag is passed by value: once set it holds for the object's own labels and everything
    // below it, but does not spread to siblings.
    void Walk(lantern::GameObject& object, const std::string& file, bool translated) {
        translated = translated || object.GetComponent<Translator>() || object.CompareTag("Ads");
        for (const auto& component : object.Components()) {
            if (translated) {
                if (auto* label = dynamic_cast<lantern::TextGraphic*>(component.get())) {
                    m_uses.push_back({label->text, file + ": label on '" + object.Name() + "'"});
                }
            }
            // Fields are walked whether or not the object is translated, since a registered phrase
            // field counts wherever it sits.
            WalkFields(*component, file + ": '" + object.Name() + "'");
        }
        for (lantern::Transform* child : object.GetTransform().Children()) {
            Walk(child->GetGameObject(), file, translated);
        }
    }

    // Climbs from the component's own type to its bases, reading the fields each one declares. The
    // cast to void* yields the start of the complete object, which is where the first type's field
    // addresses are taken from.
    void WalkFields(lantern::Component& component, const std::string& where) {
        void* self = dynamic_cast<void*>(&component);
        for (const lantern::TypeInfo* type = component.GetTypeInfo(); type && self;) {
            for (const lantern::FieldInfo& field : type->OwnFields()) {
                if (!field.codec.toJson || !field.type) continue;
                // Structs are always opened because a registered field may lie inside them; other
                // kinds are converted to JSON only when registered themselves.
                if (field.type->Kind() != lantern::TypeKind::Struct && !IsPhraseField(*type, field))
                    continue;
                nlohmann::json value;
                field.codec.toJson(field.address(self), value);
                WalkValue(*type, field, value, where);
            }
            // The conversion belongs to the current type, so it has to happen before type moves to
            // the base. A base part may lie at another offset, and field.address needs the pointer
            // to the part that declares the field.
            void* base = type->ToBase(self);
            type = type->Base();
            self = base;
        }
    }

    static bool IsPhraseField(const lantern::TypeInfo& owner, const lantern::FieldInfo& field) {
        return PhraseFields().count({owner.FullName(), field.name}) > 0;
    }

    void WalkValue(const lantern::TypeInfo& owner, const lantern::FieldInfo& field,
                   const nlohmann::json& value, const std::string& where) {
        // A registered field ends the descent: its string, or the strings in its list, are
        // recorded, and values of other kinds are ignored.
        if (IsPhraseField(owner, field)) {
            if (value.is_string()) {
                m_uses.push_back(
                    {value.get<std::string>(), where + " " + owner.FullName() + "." + field.name});
            } else if (value.is_array()) {
                for (const auto& item : value) {
                    if (item.is_string()) {
                        m_uses.push_back({item.get<std::string>(),
                                          where + " " + owner.FullName() + "." + field.name});
                    }
                }
            }
            return;
        }
        if (field.type->Kind() != lantern::TypeKind::Struct) return;
        if (value.is_array()) {
            for (const auto& item : value) WalkRow(*field.type, item, where);
        } else {
            WalkRow(*field.type, value, where);
        }
    }

    // Nested rows are read from the JSON already produced, not from memory, so fields of base
    // types are looked up by name in the same object. A name absent from the JSON is skipped, and
    // WalkValue leads back here for deeper structs.
    void WalkRow(const lantern::TypeInfo& rowType, const nlohmann::json& row,
                 const std::string& where) {
        if (!row.is_object()) return;
        for (const lantern::TypeInfo* type = &rowType; type; type = type->Base()) {
            for (const lantern::FieldInfo& field : type->OwnFields()) {
                if (!field.type) continue;
                auto found = row.find(field.name);
                if (found != row.end()) WalkValue(*type, field, *found, where);
            }
        }
    }

    std::vector<Use> m_uses;
};

}  // namespace

void AddCodePhrase(std::string phrase) { CodePhrases().push_back(std::move(phrase)); }

// The pairs form a set, so registering the same field twice has no effect.
void AddPhraseField(std::string typeFullName, std::string fieldName) {
    PhraseFields().emplace(std::move(typeFullName), std::move(fieldName));
}

// One row can yield several problems, since the checks after the encoding test are independent.
// Each row needs at least one field, because row[0] and row.back() are read without a test.
std::vector<std::string> CheckPhraseTableRows(std::string_view text, const std::string& file) {
    std::vector<std::string> problems;
    const auto rows = Localization::SplitTable(text);
    std::unordered_map<std::string, std::size_t> keys;  // lower-case key -> its first line
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // An empty line (the one after a final line feed included) matches nothing: harmless.
        if (row.size() == 1 && row[0].empty()) continue;
        bool utf8 = true;
        for (const std::string& field : row) utf8 = utf8 && IsUtf8(field);
        if (!utf8) {
            problems.push_back(fmt::format("{0} line {1}: is not valid UTF-8", file, i + 1));
            // The key of such a row is not recorded, so a later row with the same key is not
            // called a duplicate of it.
            continue;
        }
        auto [first, fresh] = keys.emplace(LowerCase(row[0]), i + 1);
        if (!fresh) {
            problems.push_back(fmt::format(
                "{0} line {1}: the key \"{2}\" is already on line {3} (this row is never used)",
                file, i + 1, row[0], first->second));
        }
        if (row.size() > static_cast<std::size_t>(kLanguageCount) + 1) {
            problems.push_back(fmt::format(
                "{0} line {1}: \"{2}\" has {3} columns, not {4} (the extra ones are never shown)",
                file, i + 1, row[0], row.size(), kLanguageCount + 1));
        }
        if (row.size() < static_cast<std::size_t>(kLanguageCount) + 1) {
            // A row with only a key lacks both languages; one with two fields lacks just English.
            const char* missing = row.size() < 2 ? "Russian and English columns" : "English column";
            problems.push_back(fmt::format("{0} line {1}: \"{2}\" has no {3} (its labels go blank)",
                                           file, i + 1, row[0], missing));
        }
        if (!row.back().empty() && row.back().back() == '\r') {
            problems.push_back(fmt::format(
                "{0} line {1}: ends with a carriage return (it becomes part of the text)", file,
                i + 1));
        }
    }
    return problems;
}

void RegisterLanguageContentChecks() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The factory makes a new checker on each call, so the gathered uses start out empty.
    lantern::AddContentChecker([] { return std::make_unique<PhraseChecker>(); });
}

}  // namespace Ferrowin::Language
