/*
 * Reads an input map from JSON, looks up and replaces its bindings, and converts key lists to and
 * from text. Load parses the file and hands the JSON to FromJson, which checks the sections and
 * passes each axis source to ReadSource and each button key to ReadKey. These helpers report
 * failure by returning false with a message, and each caller puts its own location in front of it.
 * Buttons and axes are kept sorted by name, which the insertions in SetButton and SetAxis depend
 * on.
 */
#include "engine/input/input_map.h"
#include "engine/core/quoted.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/json_file.h"

namespace lantern {
namespace {

const char* KindName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "true/false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Leaves `out` untouched on failure. "None" is refused like any unknown name, because ParseKey
// never returns it.
bool ReadKey(const nlohmann::json& v, Key& out, std::string& error) {
    if (!v.is_string()) {
        error = std::string("expected a key name, found ") + KindName(v);
        return false;
    }
    auto key = ParseKey(v.get<std::string>());
    if (!key) {
        error = "unknown key " + Quoted(v.get<std::string>(), '"');
        return false;
    }
    out = *key;
    return true;
}

// A number of 0 or more.
bool ReadNumber(const nlohmann::json& v, std::string_view setting, float& out, std::string& error) {
    if (!v.is_number()) {
        error = Quoted(setting, '"') + " must be a number, found " + KindName(v);
        return false;
    }
    out = v.get<float>();
    // Negated rather than written as `out < 0` so that NaN fails too. By now `out` already holds
    // the refused number, so callers must not use it after a false return.
    if (!(out >= 0)) {
        error = Quoted(setting, '"') + " must be 0 or more, found " + v.dump();
        return false;
    }
    return true;
}

bool ReadBool(const nlohmann::json& v, std::string_view setting, bool& out, std::string& error) {
    if (!v.is_boolean()) {
        error = Quoted(setting, '"') + " must be true or false, found " + KindName(v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ReadSource(const nlohmann::json& v, AxisSource& source, std::string& error) {
    if (!v.is_object()) {
        error = std::string("expected an object, found ") + KindName(v);
        return false;
    }
    // The device first: it decides the defaults of the settings.
    const bool keys = v.contains("positive") || v.contains("negative");
    const bool mouse = v.contains("mouse");
    const bool pad = v.contains("gamepad");
    // Positive and negative together count as one device: both keys give 1 and pass, a key plus
    // "mouse" gives 2 and fails, and a source with only "invert" gives 0 and fails.
    if (int(keys) + int(mouse) + int(pad) != 1) {
        error = keys + mouse + pad == 0
                    ? "needs \"positive\"/\"negative\" keys, a \"mouse\" axis or a \"gamepad\" axis"
                    : "mixes devices: give keys, a mouse axis or a game-pad axis, one per source";
        return false;
    }
    if (mouse) {
        source.kind = AxisSourceKind::Mouse;
        const auto& m = v["mouse"];
        const std::string name = m.is_string() ? m.get<std::string>() : "";
        if (name == "X") {
            source.mouseAxis = MouseAxis::X;
        } else if (name == "Y") {
            source.mouseAxis = MouseAxis::Y;
        } else if (name == "Wheel") {
            source.mouseAxis = MouseAxis::Wheel;
        } else {
            error = "\"mouse\" must be \"X\", \"Y\" or \"Wheel\", found " + m.dump();
            return false;
        }
        // Replaces the struct's default of 3, which suits keys. This has to happen before the
        // settings loop, so that a "sensitivity" in the file overrides it wherever it stands in
        // the object.
        source.sensitivity = source.mouseAxis == MouseAxis::Wheel ? 1.0f : 0.1f;
    } else if (pad) {
        source.kind = AxisSourceKind::Gamepad;
        const auto& g = v["gamepad"];
        auto axis = g.is_string() ? ParseGamepadAxis(g.get<std::string>()) : std::nullopt;
        if (!axis) {
            error = "unknown game-pad axis " + g.dump();
            return false;
        }
        source.gamepadAxis = *axis;
        source.sensitivity = 1;
    } else {
        source.kind = AxisSourceKind::Keys;
    }

    // The second pass applies the settings. Each device accepts only its own, so "gravity" on a
    // mouse source ends in the unknown-setting branch instead of being silently ignored.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        const auto& value = it.value();
        bool ok = true;
        // Already read above, when the device was chosen.
        if (k == "mouse" || k == "gamepad") {
            continue;
        } else if (k == "positive" || k == "negative") {
            ok = ReadKey(value, k == "positive" ? source.positive : source.negative, error);
            if (!ok) error = Quoted(k, '"') + ": " + error;
        } else if (k == "sensitivity") {
            ok = ReadNumber(value, k, source.sensitivity, error);
        } else if (k == "invert") {
            ok = ReadBool(value, k, source.invert, error);
        } else if (k == "gravity" && keys) {
            ok = ReadNumber(value, k, source.gravity, error);
        } else if (k == "snap" && keys) {
            ok = ReadBool(value, k, source.snap, error);
        } else if (k == "deadZone" && pad) {
            ok = ReadNumber(value, k, source.deadZone, error);
            // ReadNumber has ruled out negatives, so an accepted dead zone lies in 0 up to but not
            // including 1.
            if (ok && source.deadZone >= 1) {
                error = "\"deadZone\" must be below 1, found " + value.dump();
                ok = false;
            }
        } else {
            const char* allowed = keys    ? "positive, negative, sensitivity, gravity, snap, invert"
                                  : mouse ? "mouse, sensitivity, invert"
                                          : "gamepad, sensitivity, deadZone, invert";
            error = "unknown setting " + Quoted(k, '"') + " (this source takes " + allowed + ")";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

// Compares exact, case-sensitive names one by one and returns end() if none matches. Because T is
// deduced with its constness, the one template serves both const and non-const lists.
template <typename T>
auto FindByName(T& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
}

}  // namespace

bool InputMap::Load(const std::filesystem::path& file, InputMap& out, std::string& error) {
    nlohmann::json json;
    if (!ReadJsonFile(file, json, error)) return false;
    return FromJson(json, file.string(), out, error);
}

bool InputMap::FromJson(const nlohmann::json& json, const std::string& name, InputMap& out,
                        std::string& error) {
    // Filled separately and moved into `out` only at the very end, so a failed read leaves the
    // caller's map as it was.
    InputMap map;
    // Returns false so that callers can write `return fail(...)`. `what` may refer to `error`
    // itself: the whole right side is built before the assignment overwrites it.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = name + ": " + where + what;
        return false;
    };
    if (!json.is_object())
        return fail("", std::string("expected an object, found ") + KindName(json));
    // Checks both sections before reading either, so the loops below can rely on having objects.
    // Either section may be absent, and an empty object gives an empty map.
    for (auto section = json.begin(); section != json.end(); ++section) {
        const std::string& key = section.key();
        if (key != "buttons" && key != "axes") {
            return fail(
                "", "unknown section " + Quoted(key, '"') + " (expected \"buttons\" and \"axes\")");
        }
        if (!section.value().is_object()) {
            return fail(
                Quoted(key, '"') + ": ",
                std::string("expected an object of names, found ") + KindName(section.value()));
        }
    }
    if (json.contains("buttons")) {
        // nlohmann::json iterates an object in key order, so appending here already yields the
        // sorted list that SetButton needs.
        for (auto it = json["buttons"].begin(); it != json["buttons"].end(); ++it) {
            const std::string where = "button " + Quoted(it.key(), '"') + ": ";
            if (it.key().empty()) return fail("buttons: ", "a button needs a name");
            // An empty list is accepted and makes a button without keys, whereas an axis must have
            // at least one source.
            if (!it.value().is_array()) {
                return fail(where, std::string("expected a list of key names, found ") +
                                       KindName(it.value()));
            }
            ButtonBinding button{it.key(), {}};
            for (const auto& k : it.value()) {
                Key key;
                if (!ReadKey(k, key, error)) return fail(where, error);
                button.keys.push_back(key);
            }
            map.m_buttons.push_back(std::move(button));
        }
    }
    if (json.contains("axes")) {
        for (auto it = json["axes"].begin(); it != json["axes"].end(); ++it) {
            const std::string where = "axis " + Quoted(it.key(), '"') + ": ";
            if (it.key().empty()) return fail("axes: ", "an axis needs a name");
            if (!it.value().is_array() || it.value().empty()) {
                return fail(where,
                            std::string("expected a list of sources, found ") +
                                (it.value().is_array() ? "an empty list" : KindName(it.value())));
            }
            AxisBinding axis{it.key(), {}};
            for (std::size_t i = 0; i < it.value().size(); ++i) {
                AxisSource source;
                if (!ReadSource(it.value()[i], source, error)) {
                    // Sources are counted from 1 in messages, so a fault at index 1 reads: axis
                    // "Horizontal": source 2: ...
                    return fail(where + "source " + std::to_string(i + 1) + ": ", error);
                }
                axis.sources.push_back(source);
            }
            map.m_axes.push_back(std::move(axis));
        }
    }
    out = std::move(map);
    return true;
}

// Replacing keeps the button's index. Adding shifts the index of every button sorted after it and
// can invalidate pointers obtained from FindButton.
void InputMap::SetButton(ButtonBinding button) {
    auto it = FindByName(m_buttons, button.name);
    if (it != m_buttons.end()) {
        *it = std::move(button);
        return;
    }
    // Finds the first name not less than the new one. With "Esc" and "UseTake" present, "Jump"
    // goes in at index 1 and "UseTake" moves to 2. The search is a separate statement because it
    // reads button.name, which the insertion moves away.
    auto at =
        std::lower_bound(m_buttons.begin(), m_buttons.end(), button.name,
                         [](const ButtonBinding& b, const std::string& n) { return b.name < n; });
    m_buttons.insert(at, std::move(button));
}

// Works as SetButton does, with the same effect on axis indices and pointers.
void InputMap::SetAxis(AxisBinding axis) {
    auto it = FindByName(m_axes, axis.name);
    if (it != m_axes.end()) {
        *it = std::move(axis);
        return;
    }
    auto at =
        std::lower_bound(m_axes.begin(), m_axes.end(), axis.name,
                         [](const AxisBinding& a, const std::string& n) { return a.name < n; });
    m_axes.insert(at, std::move(axis));
}

const ButtonBinding* InputMap::FindButton(std::string_view name) const {
    auto it = FindByName(m_buttons, name);
    return it == m_buttons.end() ? nullptr : &*it;
}

// Lets the caller edit the binding in place. Its name must stay the same, since nothing sorts the
// list again.
ButtonBinding* InputMap::FindButton(std::string_view name) {
    auto it = FindByName(m_buttons, name);
    return it == m_buttons.end() ? nullptr : &*it;
}

const AxisBinding* InputMap::FindAxis(std::string_view name) const {
    auto it = FindByName(m_axes, name);
    return it == m_axes.end() ? nullptr : &*it;
}

AxisBinding* InputMap::FindAxis(std::string_view name) {
    auto it = FindByName(m_axes, name);
    return it == m_axes.end() ? nullptr : &*it;
}

// The index holds only until SetButton adds a button that sorts earlier.
int InputMap::ButtonIndex(std::string_view name) const {
    auto it = FindByName(m_buttons, name);
    return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
}

int InputMap::AxisIndex(std::string_view name) const {
    auto it = FindByName(m_axes, name);
    return it == m_axes.end() ? -1 : static_cast<int>(it - m_axes.begin());
}

std::string KeyListText(const std::vector<Key>& keys) {
    std::string text;
    for (Key k : keys) {
        if (!text.empty()) text += ' ';
        text += KeyName(k);
    }
    return text;
}

// Collects into a local list, so `out` keeps its old content when a word is unknown. For "E
// Mouse0", the first word spans 0 to 1, the two spaces are skipped one at a time, and the second
// word spans 3 to 9, the end of the text.
bool ParseKeyList(std::string_view text, std::vector<Key>& out, std::string& error) {
    std::vector<Key> keys;
    std::size_t i = 0;
    while (i < text.size()) {
        // Only the space character separates; a tab would become part of the word and make the key
        // unknown.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        auto key = ParseKey(word);
        if (!key) {
            error = "unknown key " + Quoted(word, '"');
            return false;
        }
        keys.push_back(*key);
        // `end` is past `i` here because the word has at least one character, so the loop always
        // advances.
        i = end;
    }
    out = std::move(keys);
    return true;
}

}  // namespace lantern
