// fill-guids: a small JSON-with-comments reader that keeps byte offsets, a walk over scene
// objects and the registered fields of their components, and edits spliced into the text.
//
// Sections: reading, the walk, command.

#include "fill_guids.h"

#include "game/saving/guid.h"
#include "game/saving/member_kind.h"
#include "game/saving/saveable_object.h"

#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/atomic_file.h"
#include "engine/data/json_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using lantern::TypeInfo;

// ======================================================================== reading

/// A JSON value with where it lies in the text.
struct Node {
    // Kind says which of the fields below holds the data; the others keep their defaults. Null is
    // the starting kind, so a null literal needs no further assignment.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    // Byte offsets into the text as it was read. For strings the span includes both quotes, and
    // for objects and arrays both brackets, so begin + 1 is the place just inside the opening one.
    std::size_t begin = 0, end = 0;  // [begin, end) in the text
    std::string text;                // strings: the decoded value
    double number = 0;
    bool boolean = false;
    // Kept in file order, so the last entry is also the last in the text; Fields relies on that to
    // append after it. The pointers let a Node hold further Nodes while its own type is still
    // incomplete.
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> members;
    std::vector<std::unique_ptr<Node>> items;

    // The first match wins if a key is repeated. On a node that is not an object the list is empty
    // and the result is null, so callers may ask before checking the kind. The Node stays owned by
    // its parent.
    const Node* Member(std::string_view key) const {
        for (const auto& [k, v] : members) {
            if (k == key) return v.get();
        }
        return nullptr;
    }
};

// Recursive descent over one text with a shared cursor, m_pos. Each parsing method starts at its
// first character and, on success, leaves the cursor just past its last one. On failure it sets
// the error and returns null or false, which the callers pass up unchanged.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    std::unique_ptr<Node> Document(std::string& error) {
        auto root = Value(error);
        // The comma operator runs Skip before the comparison, so blanks and comments after the
        // root value are accepted while anything else is an error.
        if (root && (Skip(), m_pos != m_text.size())) {
            error = Where() + ": unexpected text after the document";
            return nullptr;
        }
        return root;
    }

private:
    // Line and column both start at 1, and the column counts bytes, so a multi-byte character
    // advances it by more than one. For a brace, a newline, two spaces and then the cursor at
    // offset 4, the result is 2:3. The scan restarts from the top, which is cheap enough since it
    // is made only for an error.
    std::string Where() const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return std::to_string(line) + ":" + std::to_string(column);
    }

    // Moves over blanks and both comment styles in any mixture, stopping at the first other
    // character or at the end of the text. Comments produce no nodes; they survive an edit because
    // the text around the spliced places is left alone.
    void Skip() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "//") == 0) {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                // The search begins after the two opening characters, so the star of the opener
                // cannot also serve as the star of the closer. An unclosed comment takes the rest
                // of the text, and whoever needs a further token then reports the error.
                const auto close = m_text.find("*/", m_pos + 2);
                m_pos = close == std::string::npos ? m_text.size() : close + 2;
            } else {
                return;
            }
        }
    }

    std::unique_ptr<Node> Value(std::string& error) {
        Skip();
        auto node = std::make_unique<Node>();
        // Taken after Skip, so blanks and comments before a value lie outside its span and are
        // kept when the value is replaced.
        node->begin = m_pos;
        if (m_pos >= m_text.size()) {
            error = Where() + ": unexpected end of the file";
            return nullptr;
        }
        const char c = m_text[m_pos];
        bool ok = true;
        if (c == '{') {
            node->kind = Node::Kind::Object;
            ok = Object(*node, error);
        } else if (c == '[') {
            node->kind = Node::Kind::Array;
            ok = Array(*node, error);
        } else if (c == '"') {
            node->kind = Node::Kind::String;
            ok = String(node->text, error);
        } else {
            // Literals and numbers: the JSON library decodes the token.
            std::size_t end = m_pos;
            while (end < m_text.size() &&
                   std::string_view(",}] \t\r\n/").find(m_text[end]) == std::string_view::npos)
                ++end;
            // The last argument turns exceptions off, so bad input comes back as a discarded
            // value. An empty token, as when a comma stands where a value belongs, is discarded as
            // well.
            const auto token =
                nlohmann::json::parse(m_text.substr(m_pos, end - m_pos), nullptr, false);
            if (token.is_discarded() || token.is_structured() || token.is_string()) {
                error = Where() + ": not a JSON value";
                return nullptr;
            }
            // A null token passes both branches, and the node keeps its initial kind.
            if (token.is_boolean()) {
                node->kind = Node::Kind::Bool;
                node->boolean = token.get<bool>();
            } else if (token.is_number()) {
                node->kind = Node::Kind::Number;
                node->number = token.get<double>();
            }
            m_pos = end;
        }
        // The error text was already set by the nested call, with the position where that call
        // stopped.
        if (!ok) return nullptr;
        node->end = m_pos;
        return node;
    }

    // Finds the closing quote by itself and leaves the decoding of escapes to the JSON library.
    // Used for keys as well as values.
    bool String(std::string& out, std::string& error) {
        const std::size_t start = m_pos++;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. A backslash as the very last character moves the cursor one past the end, which
        // is why the check below uses >= and Where also bounds its loop by the text size.
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
            m_pos += m_text[m_pos] == '\\' ? 2 : 1;
        if (m_pos >= m_text.size()) {
            error = Where() + ": unterminated text";
            return false;
        }
        ++m_pos;
        // The slice runs from the opening quote to the closing one, since the library expects a
        // complete JSON string. It also rejects unknown escapes, and the result is then not a
        // string.
        const auto decoded =
            nlohmann::json::parse(m_text.substr(start, m_pos - start), nullptr, false);
        if (!decoded.is_string()) {
            error = Where() + ": bad text";
            return false;
        }
        out = decoded.get<std::string>();
        return true;
    }

    bool Object(Node& node, std::string& error) {
        ++m_pos;
        // The empty object is handled before the loop, because the loop insists on a key. The same
        // insistence after a comma makes a trailing comma an error.
        Skip();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        while (true) {
            Skip();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
                error = Where() + ": expected a key";
                return false;
            }
            std::string key;
            if (!String(key, error)) return false;
            Skip();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
                error = Where() + ": expected ':'";
                return false;
            }
            ++m_pos;
            auto value = Value(error);
            if (!value) return false;
            // The key's own offsets are not kept; edits are placed by the spans of values alone.
            node.members.emplace_back(std::move(key), std::move(value));
            Skip();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            error = Where() + ": expected ',' or '}'";
            return false;
        }
    }

    bool Array(Node& node, std::string& error) {
        ++m_pos;
        Skip();
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        // After a comma another value is required. For a trailing comma Value meets the closing
        // bracket, gets an empty token and reports that it is not a JSON value.
        while (true) {
            auto value = Value(error);
            if (!value) return false;
            node.items.push_back(std::move(value));
            Skip();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            error = Where() + ": expected ',' or ']'";
            return false;
        }
    }

    // A reference, not a copy: the string must outlive the Reader and stay unchanged while it is
    // parsing.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

// ======================================================================== the walk

/// One splice of the text: `length` bytes at `offset` replaced by `text`.
struct Edit {
    // Counted in the unedited text, whatever other edits exist. A length of 0 makes the edit a
    // pure insertion before that byte.
    std::size_t offset;
    std::size_t length;
    std::string text;
};

/// The pose an object has in the file, composed down its parents.
struct Pose {
    // The initial values serve twice: as the pose above the root objects, and as the fallback for
    // parts an object does not write.
    lantern::Vector3 position;
    lantern::Quaternion rotation = lantern::Quaternion::Identity();
    lantern::Vector3 scale = lantern::Vector3::One();
};

// All or nothing: a missing node, a node that is not an array or a single item that is not a
// number gives no value. An empty array gives an empty list, so callers still have to check the
// size.
std::optional<std::vector<float>> Floats(const Node* node) {
    if (!node || node->kind != Node::Kind::Array) return std::nullopt;
    std::vector<float> out;
    for (const auto& item : node->items) {
        if (item->kind != Node::Kind::Number) return std::nullopt;
        out.push_back(static_cast<float>(item->number));
    }
    return out;
}

// Parts that are missing or of the wrong length keep the defaults of Pose.
Pose Compose(const Pose& parent, const Node& object) {
    Pose local;
    if (auto p = Floats(object.Member("pos")); p && p->size() == 3)
        local.position = {(*p)[0], (*p)[1], (*p)[2]};
    if (auto r = Floats(object.Member("rot"))) {
        // Three numbers are taken as Euler angles, four as the components of a quaternion.
        if (r->size() == 3) local.rotation = lantern::Quaternion::Euler((*r)[0], (*r)[1], (*r)[2]);
        if (r->size() == 4)
            local.rotation = lantern::Quaternion((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
    }
    if (auto s = Floats(object.Member("scale")); s && s->size() == 3)
        local.scale = {(*s)[0], (*s)[1], (*s)[2]};
    Pose world;
    // The parent's scale is applied first, then its rotation, then its position. With a parent at
    // (10, 0, 0), unrotated and scaled by 2, a child at (1, 0, 0) lands at (12, 0, 0).
    const lantern::Vector3 scaled(parent.scale.x * local.position.x,
                                  parent.scale.y * local.position.y,
                                  parent.scale.z * local.position.z);
    world.position = parent.position + parent.rotation * scaled;
    world.rotation = parent.rotation * local.rotation;
    // Scales multiply axis by axis without regard to rotation, so the skew of a rotated child
    // under an unevenly scaled parent is not represented.
    world.scale = {parent.scale.x * local.scale.x, parent.scale.y * local.scale.y,
                   parent.scale.z * local.scale.z};
    return world;
}

using Ferrowin::SavingSystem::MemberKind;
using Ferrowin::SavingSystem::MemberShape;

bool IsSaveableValue(const TypeInfo& type) {
    return MemberShape::Of(type).Kind() == MemberKind::SaveableValue;
}
bool IsParameterGroup(const TypeInfo& type) {
    return MemberShape::Of(type).Kind() == MemberKind::ParameterGroup;
}

/// Designer-style inline JSON: spaces after ':' and ',', floats in at most 6 significant digits.
std::string Inline(const nlohmann::ordered_json& v) {
    // A size above 1 means something already follows the opening bracket, so a separator is due.
    // The ordered JSON type keeps insertion order, which puts the Guid before the Value.
    if (v.is_object()) {
        std::string out = "{";
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (out.size() > 1) out += ", ";
            out += nlohmann::json(it.key()).dump() + ": " + Inline(it.value());
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (const auto& item : v) out += (out.size() > 1 ? ", " : "") + Inline(item);
        return out + "]";
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Clears the tiny remainders of rotation arithmetic, and negative zero with them.
        if (std::fabs(d) < 1e-6) d = 0;
        char buffer[32];
        // Poses are floats widened to double: 0.1f would otherwise be written as
        // 0.10000000149011612, and here becomes 0.1. A whole number such as 3.0 comes out as 3.
        std::snprintf(buffer, sizeof buffer, "%.6g", d);
        return buffer;
    }
    return v.dump();
}

/// The starting "Value" of each value of a SaveableObject's group, by value name.
using Starting = std::map<std::string, nlohmann::ordered_json>;

// Walks the parsed scene and records edits without touching the text. Objects goes down the
// hierarchy, Component chooses starting values, Fields compares registered fields with what is
// written, Skeleton builds missing values and Identify completes those present. The list of edits
// belongs to the caller and must outlive the Filler.
class Filler {
public:
    explicit Filler(std::vector<Edit>& edits) : m_edits(edits) {}

    int filled = 0;
    std::vector<std::string> warnings;

    // Items that are not objects are passed over. The pose is composed on the way down, so
    // children receive their parent's world pose; hasParent is false just for the outermost list.
    void Objects(const Node& list, const Pose& parent, bool hasParent) {
        if (list.kind != Node::Kind::Array) return;
        for (const auto& object : list.items) {
            if (object->kind != Node::Kind::Object) continue;
            const Pose pose = Compose(parent, *object);
            const Node* active = object->Member("active");
            // Missing or not a boolean counts as active. This is the object's own flag; an
            // inactive parent does not change it.
            const bool isActive = !active || active->kind != Node::Kind::Bool || active->boolean;
            const Node* templ = object->Member("template");
            const bool copy = templ && templ->kind == Node::Kind::String;
            if (const Node* components = object->Member("components");
                components && components->kind == Node::Kind::Array) {
                for (const auto& component : components->items) {
                    Component(*component, pose, isActive, hasParent,
                              copy ? templ->text : std::string());
                }
            }
            if (const Node* children = object->Member("children")) Objects(*children, pose, true);
        }
    }

private:
    void Component(const Node& component, const Pose& pose, bool active, bool parented,
                   const std::string& templ) {
        const Node* typeName = component.Member("type");
        if (component.kind != Node::Kind::Object || !typeName ||
            typeName->kind != Node::Kind::String)
            return;
        // Names the registry does not know, and types that are not components, are skipped without
        // a message.
        const TypeInfo* type = lantern::TypeRegistry::Instance().FindByName(typeName->text);
        if (!type || type->Kind() != lantern::TypeKind::Component) return;
        // Stays empty for components other than a SaveableObject; their values then get a Guid but
        // no Value.
        Starting starting;
        if (type->IsA(lantern::TypeOf<Ferrowin::SavingSystem::SaveableObject>())) {
            if (!templ.empty()) {
                warnings.push_back(
                    "a SaveableObject on a copy of '" + templ +
                    "' gets the copy's pose from this file only; check its starting values");
            }
            const Node* enabled = component.Member("enabled");
            // The world pose, not the local one written in the file. The braces make JSON arrays,
            // the rotation in the order x, y, z, w.
            starting["Position"] = {pose.position.x, pose.position.y, pose.position.z};
            starting["Rotation"] = {pose.rotation.x, pose.rotation.y, pose.rotation.z,
                                    pose.rotation.w};
            starting["IsActive"] = active;
            starting["IsEnabled"] =
                !enabled || enabled->kind != Node::Kind::Bool || enabled->boolean;
            starting["IsParented"] = parented;
            starting["WasDestroyed"] = false;
        }
        Fields(*type, component, 0, starting);
    }

    /// Every registered field (own and inherited) of a value written as `object`. `starting`
    /// applies to the values of a parameter group met here.
    void Fields(const TypeInfo& type, const Node& object, int depth, const Starting& starting,
                bool inGroup = false) {
        // Depth 0 is the component itself, so values nested up to four levels below it are handled
        // and deeper ones are left as they are.
        if (depth > 4) return;
        // Members missing from this object are gathered first and go in as one edit, the type's
        // own fields before those of its bases.
        std::vector<std::string> added;
        for (const TypeInfo* t = &type; t; t = t->Base()) {
            for (const lantern::FieldInfo& field : t->OwnFields()) {
                if (field.shape != lantern::FieldShape::Value || !field.type) continue;
                const TypeInfo& ft = *field.type;
                const Node* value = object.Member(field.name);
                const nlohmann::ordered_json* start = nullptr;
                // Starting values are matched by name inside a parameter group alone, so a field
                // of the component that happens to be called Position does not pick one up. They
                // are still handed down through plain structs, to reach groups inside those.
                if (inGroup) {
                    auto it = starting.find(field.name);
                    if (it != starting.end()) start = &it->second;
                }
                if (MemberShape::Of(ft).HoldsSavedValues()) {
                    if (!value) {
                        // A group is given the map even when it is empty: the pointer tells
                        // Skeleton to create the group's values too, not just the group's own
                        // Guid.
                        added.push_back(
                            nlohmann::json(field.name).dump() + ": " +
                            Inline(
                                Skeleton(ft, start, IsParameterGroup(ft) ? &starting : nullptr)));
                        continue;
                    }
                    if (value->kind != Node::Kind::Object) continue;
                    // This must come before the nested Fields call. For an empty object both
                    // insert at the same offset, and the order of recording decides the order in
                    // the file.
                    Identify(*value, start);
                    if (IsParameterGroup(ft)) Fields(ft, *value, depth + 1, starting, true);
                } else if (ft.Kind() == lantern::TypeKind::Struct && value &&
                           value->kind == Node::Kind::Object) {
                    // A plain struct has no Guid of its own and is entered just to reach the
                    // values inside it; one that is not written in the file is not created.
                    Fields(ft, *value, depth + 1, starting);
                }
            }
        }
        if (added.empty()) return;
        std::string joined;
        for (const std::string& a : added) joined += (joined.empty() ? "" : ", ") + a;
        if (object.members.empty()) {
            // Just after the opening brace, with no separator, as there is nothing to separate
            // from.
            m_edits.push_back({object.begin + 1, 0, joined});
        } else {
            // Directly after the last member's value, so a line break or comment before the
            // closing brace stays behind the new text. An object holding "type": "X" becomes
            // "type": "X", "A": {...}.
            m_edits.push_back({object.members.back().second->end, 0, ", " + joined});
        }
    }

    /// A new value's JSON: its Guid, a starting Value if one is known, and for a parameter
    /// group its values.
    nlohmann::ordered_json Skeleton(const TypeInfo& type, const nlohmann::ordered_json* start,
                                    const Starting* groupStarting) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["Guid"] = NewGuid();
        // Without a known starting value the member is left out rather than written as null.
        if (start) out["Value"] = *start;
        if (groupStarting) {
            for (const lantern::FieldInfo& field : type.OwnFields()) {
                if (!field.type || !IsSaveableValue(*field.type)) continue;
                auto it = groupStarting->find(field.name);
                // The null last argument stops the nesting here: values of a group get a Guid and
                // perhaps a Value, but no members of their own.
                out[field.name] = Skeleton(
                    *field.type, it == groupStarting->end() ? nullptr : &it->second, nullptr);
            }
        }
        return out;
    }

    /// Gives an existing value object its Guid (and starting Value) where missing.
    void Identify(const Node& value, const nlohmann::ordered_json* start) {
        std::vector<std::string> front;
        const Node* guid = value.Member("Guid");
        if (!guid) {
            // Goes to the front of the object together with a missing Value, as a single
            // insertion.
            front.push_back("\"Guid\": " + nlohmann::json(NewGuid()).dump());
        } else if (guid->kind == Node::Kind::Null ||
                   (guid->kind == Node::Kind::String && guid->text.empty())) {
            // Replaces the null or the empty quotes and leaves the key and its spacing alone. A
            // Guid with any other content is kept, since existing saves may refer to it.
            m_edits.push_back(
                {guid->begin, guid->end - guid->begin, nlohmann::json(NewGuid()).dump()});
        }
        // Independent of the Guid: a value that already has one can still gain its Value, while a
        // Value already written is not overwritten.
        if (start && !value.Member("Value")) front.push_back("\"Value\": " + Inline(*start));
        if (front.empty()) return;
        std::string joined;
        for (const std::string& f : front) joined += (joined.empty() ? "" : ", ") + f;
        // The separator is added at the end when members follow; in an empty object it would leave
        // a trailing comma.
        m_edits.push_back({value.begin + 1, 0, value.members.empty() ? joined : joined + ", "});
    }

    std::string NewGuid() {
        // Counts Guids, not edits: one new group inserted as a single edit adds one for itself and
        // one for each of its values.
        ++filled;
        return Ferrowin::SavingSystem::NewGuid();
    }

    std::vector<Edit>& m_edits;
};

// ======================================================================== command

int FillFile(const fs::path& file) {
    std::string text;
    if (!lantern::ReadWholeFile(file, text)) {
        std::fprintf(stderr, "error: %s: cannot be read\n", file.string().c_str());
        return 1;
    }
    std::string error;
    // The reader refers to this same string, and the nodes hold offsets into it. All edits are
    // therefore collected before the first replacement, after which those offsets no longer hold.
    Reader reader(text);
    auto root = reader.Document(error);
    if (!root) {
        std::fprintf(stderr, "error: %s:%s\n", file.string().c_str(), error.c_str());
        return 1;
    }
    std::vector<Edit> edits;
    Filler filler(edits);
    if (const Node* objects = root->Member("objects")) filler.Objects(*objects, Pose{}, false);
    if (const Node* single = root->Member("template");
        single && single->kind == Node::Kind::Object) {
        std::fprintf(stderr,
                     "warning: %s: a template's Guids would be shared by every copy; none filled\n",
                     file.string().c_str());
        // Drops what was found under "objects" too, so such a file is not written.
        edits.clear();
        filler.filled = 0;
    }
    for (const std::string& w : filler.warnings)
        std::fprintf(stderr, "warning: %s: %s\n", file.string().c_str(), w.c_str());
    // Returns before any writing, so a file with nothing to change is not touched.
    if (edits.empty()) {
        std::printf("%s: every saveable value has a Guid\n", file.string().c_str());
        return 0;
    }
    // Back to front, so that earlier offsets stay valid; insertions at one offset keep their order.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.offset > b.offset; });
    // Each pass handles all edits of one offset. For an empty group whose brace is at byte 40,
    // Identify and Fields both insert at 41; the two texts become one, with the Guid first and ",
    // " between them.
    for (auto it = edits.begin(); it != edits.end();) {
        auto group = it;
        std::string inserted;
        std::size_t removed = 0;
        // Edits at one offset were stable-sorted in walk order: join them in that order.
        for (; it != edits.end() && it->offset == group->offset; ++it) {
            // Two lists of members inserted into one empty object need a separator.
            const bool bare = !inserted.empty() && !it->text.empty() && inserted.size() >= 2 &&
                              inserted.compare(inserted.size() - 2, 2, ", ") != 0 &&
                              it->text.rfind(", ", 0) != 0;
            inserted += (bare ? ", " : "") + it->text;
            // Insertions have length 0, so a replacement at the same offset determines how much is
            // removed.
            removed = std::max(removed, it->length);
        }
        text.replace(group->offset, removed, inserted);
    }
    nlohmann::json check;
    // The parsed result is not used further; parsing serves as a check on the splices before the
    // file on disk is changed.
    if (!lantern::ParseJsonText(text, file.string(), check, error)) {
        std::fprintf(stderr,
                     "error: %s: the edited text does not parse (%s); the file is left as it was\n",
                     file.string().c_str(), error.c_str());
        return 1;
    }
    if (!lantern::WriteFileAtomically(file, text, error)) {
        std::fprintf(stderr, "error: %s: %s\n", file.string().c_str(), error.c_str());
        return 1;
    }
    // The count can be 0 here, when the edits added just starting values.
    std::printf("%s: %d Guids filled\n", file.string().c_str(), filler.filled);
    return 0;
}

}  // namespace

// Given names are used as they stand and are not looked up under contentDir, which matters for the
// default list alone.
int FillGuids(const fs::path& contentDir, const std::vector<std::string_view>& files) {
    std::vector<fs::path> paths;
    for (std::string_view f : files) paths.emplace_back(std::string(f));
    if (paths.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(contentDir / "scenes", ec)) {
            // Looks at the entries directly in the folder; subfolders are not searched.
            if (entry.path().extension() == ".json") paths.push_back(entry.path());
        }
        // Directory order is unspecified, so sorting gives the same order of output on each run.
        std::sort(paths.begin(), paths.end());
    }
    int status = 0;
    // A failing file does not stop the rest. FillFile returns 0 or 1, so the combined status is 1
    // as soon as one of them failed.
    for (const fs::path& p : paths) status |= FillFile(p);
    return status;
}
