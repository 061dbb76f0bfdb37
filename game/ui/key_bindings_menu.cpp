/*
 * Builds a list of rows from the input map, shows the keys of each and replaces a key with the
 * next one pressed. OnStart calls Build, which fills m_rows and creates a button per row; a click
 * puts the row's index in m_listening, and OnUpdate then watches for a key press and hands it to
 * Bind. The rows hold no copy of their keys: KeysOf reads them from the input map each time, so a
 * Refresh has to follow every rebinding. Rows are addressed by index, which works because Build
 * fixes their order.
 */
#include "game/ui/key_bindings_menu.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/host_world.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/styled_text.h"
#include "game/language/localization.h"

namespace {

using lantern::Key;

// DisplayName uses the offset from JoystickButton0 as an index into its table of 16 names, so this
// range and that table must stay the same length.
bool IsPadButton(Key key) {
    return static_cast<int>(key) >= static_cast<int>(Key::JoystickButton0) &&
           static_cast<int>(key) <= static_cast<int>(Key::JoystickButton15);
}

// Keyboard keys, mouse buttons and pad buttons: a new key replaces only the keys of its kind.
int KindOf(Key key) {
    if (IsPadButton(key)) return 2;
    return lantern::MouseButtonOf(key) >= 0 ? 1 : 0;
}

constexpr const char* kPressKeyPhrase = "Menu_PressKey";
constexpr const char* kAlsoOnPhrase = "Menu_AlsoOn";
constexpr const char* kNotBindablePhrase = "Menu_NotBindable";

}  // namespace

// Registers the fields and operations under string names. The other overload, Bind(int, Key), is
// the one that gives a row a key.
void KeyBindingsMenu::Bind(lantern::TypeBuilder<KeyBindingsMenu>& type) {
    type.Name("KeyBindingsMenu");
    type.Field("rowsParent", &KeyBindingsMenu::rowsParent);
    type.Field("menuButtons", &KeyBindingsMenu::menuButtons);
    type.Field("rowHeight", &KeyBindingsMenu::rowHeight);
    type.Field("columnWidth", &KeyBindingsMenu::columnWidth);
    type.Field("columnGap", &KeyBindingsMenu::columnGap);
    type.Field("rowsPerColumn", &KeyBindingsMenu::rowsPerColumn);
    type.Field("fontSize", &KeyBindingsMenu::fontSize);
    type.Field("textColor", &KeyBindingsMenu::textColor);
    type.Field("conflictColor", &KeyBindingsMenu::conflictColor);
    type.Field("rowColors", &KeyBindingsMenu::rowColors);
    type.Operation("ResetToDefaults", &KeyBindingsMenu::ResetToDefaults);
    type.Operation("StartListening", &KeyBindingsMenu::StartListening);
    type.Operation("StopListening", &KeyBindingsMenu::StopListening);
}

std::string KeyBindingsMenu::DisplayName(Key key) {
    static constexpr const char* kPad[] = {"A",    "B",     "X",     "Y",  "LB",    "RB",
                                           "Back", "Start", "L3",    "R3", "Guide", "Up",
                                           "Down", "Left",  "Right", "16"};
    if (IsPadButton(key)) {
        // The offset from the first pad button picks the name: JoystickButton4 gives "Pad LB".
        return std::string("Pad ") +
               kPad[static_cast<int>(key) - static_cast<int>(Key::JoystickButton0)];
    }
    switch (key) {
        case Key::Mouse0:
            return "Mouse Left";
        case Key::Mouse1:
            return "Mouse Right";
        case Key::Mouse2:
            return "Mouse Middle";
        case Key::UpArrow:
            return "Up";
        case Key::DownArrow:
            return "Down";
        case Key::LeftArrow:
            return "Left";
        case Key::RightArrow:
            return "Right";
        case Key::Return:
            return "Enter";
        case Key::Escape:
            return "Esc";
        default:
            break;
    }
    std::string name(lantern::KeyName(key));
    // Shortens a digit key's name to the digit, as "Alpha7" to "7"; the length test leaves longer
    // names that begin the same way alone.
    if (name.size() == 6 && name.starts_with("Alpha")) return name.substr(5);
    return name;
}

lantern::InputSystem* KeyBindingsMenu::Input() const {
    return lantern::InputSystem::Of(GetWorld());
}

// Text for a phrase in the current language. An empty translation, or one equal to the phrase
// itself, counts as missing and gives the fallback, so the page stays readable without
// localization.
std::string KeyBindingsMenu::Label(const std::string& phrase, const std::string& fallback) const {
    if (!Localization::IsInited()) return fallback;
    std::string text = Localization::Translate(phrase);
    return text.empty() || text == phrase ? fallback : text;
}

void KeyBindingsMenu::OnStart() {
    lantern::HostWorld::Anchor(*this);
    Build();
    m_languageSubscription =
        Localization::OnLangaugeSet.Add([this](LanguageType language) { OnLanguage(language); });
    m_subscribed = true;
}

void KeyBindingsMenu::OnDestroy() {
    if (m_subscribed) Localization::OnLangaugeSet.Remove(m_languageSubscription);
}

void KeyBindingsMenu::OnLanguage(LanguageType) {
    for (Row& row : m_rows) {
        // Rebuilds the phrase names that Build used: no suffix for a button or a keyless axis, a
        // direction suffix for an axis key. The present label is the fallback, so a row without a
        // translation keeps its text.
        row.label = Label("Bind_" + row.name +
                              (row.source < 0 ? std::string()
                               : row.positive ? "_Positive"
                                              : "_Negative"),
                          row.label);
        if (lantern::StyledText* text = row.nameText.Get()) text->text = row.label;
    }
    Refresh();
}

namespace {

// A list local to the function is constructed at its first use, so it does not depend on the order
// in which static objects are initialized.
std::vector<KeyBindingsMenu*>& EnabledPages() {
    static std::vector<KeyBindingsMenu*> enabled;
    return enabled;
}

void Forget(KeyBindingsMenu* page) {
    auto& enabled = EnabledPages();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), page), enabled.end());
}

}  // namespace

const std::vector<KeyBindingsMenu*>& KeyBindingsMenu::Enabled() { return EnabledPages(); }

void KeyBindingsMenu::OnEnable() {
    // Removing the page first keeps it in the list at most once, even if it is enabled twice in a
    // row.
    Forget(this);
    EnabledPages().push_back(this);
    // Before Build has run there are no rows to redraw. Later this picks up bindings that changed
    // while the page was disabled.
    if (m_built) Refresh();
}

void KeyBindingsMenu::OnDisable() { Forget(this); }

// The second test covers the rest of the frame in which the wait ended: the press that ended it is
// still down, and other code that reads input can ask here before acting on it.
bool KeyBindingsMenu::CapturedThisFrame() const {
    return IsListening() || m_stoppedFrame == GetWorld().GetTime().FrameCount();
}

// Works in two passes: first it collects all the rows, then it creates their objects. The second
// pass holds references into m_rows, which stay valid only because nothing is added to the vector
// by then. Without an input system or a parent it leaves the page empty and m_built false.
void KeyBindingsMenu::Build() {
    lantern::InputSystem* input = Input();
    lantern::RectTransform* parent = rowsParent.Get();
    if (!input || !parent) return;
    const lantern::InputMap& map = input->Map();

    // The game's buttons, the key directions of every axis, the axes that have no key (shown,
    // not bound), then the menu's own buttons; each group in the map's order.
    auto addRow = [&](const std::string& name, int source, bool positive, bool bindable,
                      std::string label) {
        Row row;
        row.name = name;
        row.source = source;
        row.positive = positive;
        row.bindable = bindable;
        row.label = std::move(label);
        m_rows.push_back(std::move(row));
    };
    auto isMenuButton = [&](const std::string& name) {
        return std::find(menuButtons.begin(), menuButtons.end(), name) != menuButtons.end();
    };
    for (const lantern::ButtonBinding& button : map.Buttons()) {
        if (!isMenuButton(button.name)) {
            addRow(button.name, -1, true, true, Label("Bind_" + button.name, button.name));
        }
    }
    // Axes without a key source are set aside so that their rows come after the bindable ones. The
    // pointers refer to the map's own list and are used only within this call, which rebinds
    // nothing.
    std::vector<const lantern::AxisBinding*> keyless;
    for (const lantern::AxisBinding& axis : map.Axes()) {
        int keySources = 0;
        for (std::size_t s = 0; s < axis.sources.size(); ++s) {
            const lantern::AxisSource& source = axis.sources[s];
            if (source.kind != lantern::AxisSourceKind::Keys) continue;
            // Numbers the key sources of one axis from the second on: the first has no suffix, the
            // next gets " (2)". The row itself stores s, the position among all the sources,
            // because KeysOf and Bind index the full list with it.
            const std::string suffix = ++keySources > 1 ? fmt::format(" ({0})", keySources) : "";
            for (bool positive : {true, false}) {
                const std::string side = positive ? "_Positive" : "_Negative";
                const std::string fallback = axis.name + (positive ? " +" : " -");
                addRow(axis.name, static_cast<int>(s), positive, true,
                       Label("Bind_" + axis.name + side, fallback) + suffix);
            }
        }
        if (keySources == 0) keyless.push_back(&axis);
    }
    for (const lantern::AxisBinding* axis : keyless) {
        addRow(axis->name, -1, true, false, Label("Bind_" + axis->name, axis->name));
    }
    for (const lantern::ButtonBinding& button : map.Buttons()) {
        if (isMenuButton(button.name)) {
            addRow(button.name, -1, true, true, Label("Bind_" + button.name, button.name));
        }
    }

    lantern::World& world = GetWorld();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        const int column = rowsPerColumn > 0 ? static_cast<int>(i) / rowsPerColumn : 0;
        const int line =
            rowsPerColumn > 0 ? static_cast<int>(i) % rowsPerColumn : static_cast<int>(i);
        lantern::RectTransform& rect =
            lantern::CreateUiObject(world, "Binding " + row.label, parent);
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({columnWidth, rowHeight - 6});
        rect.SetAnchoredPosition({static_cast<float>(column) * (columnWidth + columnGap),
                                  -static_cast<float>(line) * rowHeight});
        lantern::GameObject& object = rect.GetGameObject();
        object.SetLayer(GetGameObject().Layer());
        auto* background = object.AddComponent<lantern::Image>();
        background->color = lantern::Color(0.12f, 0.12f, 0.14f, 0.85f);
        auto* button = object.AddComponent<lantern::Button>();
        button->targetGraphic = background;
        button->colors = rowColors;
        button->interactable = row.bindable;
        const int index = static_cast<int>(i);
        // The listener keeps the row's index by value, since the loop variable is gone by the time
        // of the click.
        button->onClick.AddListener([this, index] { StartListening(index); });
        row.button = button;

        auto makeText = [&](const char* name, lantern::Vector2 min, lantern::Vector2 max,
                            lantern::TextAlignment alignment) {
            lantern::RectTransform& textRect = lantern::CreateUiObject(world, name, &rect);
            textRect.SetAnchors(min, max);
            textRect.SetSizeDelta({-24, 0});
            textRect.SetAnchoredPosition({0, 0});
            textRect.GetGameObject().SetLayer(GetGameObject().Layer());
            auto* text = textRect.GetGameObject().AddComponent<lantern::StyledText>();
            text->fontSize = fontSize;
            text->alignment = alignment;
            text->color = textColor;
            // The texts lie over the row's button, so they are kept out of pointer hits and leave
            // the click to the background image.
            text->raycastTarget = false;
            return text;
        };
        row.nameText = makeText("Name", {0, 0}, {0.5f, 1}, lantern::TextAlignment::MiddleLeft);
        row.nameText->text = row.label;
        row.keysText = makeText("Keys", {0.5f, 0}, {1, 1}, lantern::TextAlignment::MiddleLeft);
    }
    m_built = true;
    Refresh();
}

// Keys of a row as the input map has them now: the whole list for a button, at most one key for an
// axis direction. A name or source no longer in the map, or a direction set to Key::None, gives an
// empty list, which Refresh shows as "-".
std::vector<Key> KeyBindingsMenu::KeysOf(const Row& row) const {
    const lantern::InputSystem* input = Input();
    if (!input) return {};
    if (row.source < 0) {
        const lantern::ButtonBinding* button = input->Map().FindButton(row.name);
        return button ? button->keys : std::vector<Key>{};
    }
    const lantern::AxisBinding* axis = input->Map().FindAxis(row.name);
    if (!axis || row.source >= static_cast<int>(axis->sources.size())) return {};
    const lantern::AxisSource& source = axis->sources[static_cast<std::size_t>(row.source)];
    const Key key = row.positive ? source.positive : source.negative;
    return key == Key::None ? std::vector<Key>{} : std::vector<Key>{key};
}

// Tells a menu button's row from a game row. The test on source keeps an axis key row out even if
// the axis has the same name as a menu button.
bool KeyBindingsMenu::InMenuContext(const Row& row) const {
    return row.source < 0 &&
           std::find(menuButtons.begin(), menuButtons.end(), row.name) != menuButtons.end();
}

// Compares the row's keys with those of every other bindable row in the same context. The two
// directions of an axis are separate rows, so the same key on both is reported too.
std::vector<std::string> KeyBindingsMenu::ConflictsOf(int index) const {
    std::vector<std::string> others;
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return others;
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    if (!row.bindable) return others;
    const std::vector<Key> keys = KeysOf(row);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& other = m_rows[i];
        if (static_cast<int>(i) == index || !other.bindable) continue;
        // A key may serve the game and the menu at once: Return on both a game button and Submit
        // is no conflict, while Return on Submit and Cancel is.
        if (InMenuContext(other) != InMenuContext(row)) continue;
        const std::vector<Key> otherKeys = KeysOf(other);
        const bool shared = std::any_of(keys.begin(), keys.end(), [&](Key k) {
            return std::find(otherKeys.begin(), otherKeys.end(), k) != otherKeys.end();
        });
        if (shared) others.push_back(other.label);
    }
    return others;
}

// Rewrites the key text of every row, not just a changed one, because one new key can create or
// end a conflict in other rows. The waiting row is handled first, so its prompt replaces its keys
// until the wait ends.
void KeyBindingsMenu::Refresh() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        lantern::StyledText* keysText = row.keysText.Get();
        if (!keysText) continue;
        if (static_cast<int>(i) == m_listening) {
            keysText->text = Label(kPressKeyPhrase, "Press a key...");
            keysText->color = textColor;
            continue;
        }
        if (!row.bindable) {
            keysText->text = Label(kNotBindablePhrase, "mouse / stick");
            keysText->color = textColor;
            continue;
        }
        std::string text;
        for (Key key : KeysOf(row)) text += (text.empty() ? "" : ", ") + DisplayName(key);
        const std::vector<std::string> conflicts = ConflictsOf(static_cast<int>(i));
        if (!conflicts.empty()) {
            std::string names;
            for (const std::string& name : conflicts) names += (names.empty() ? "" : ", ") + name;
            text += fmt::format("  ({0} {1})", Label(kAlsoOnPhrase, "also:"), names);
        }
        keysText->text = text.empty() ? "-" : text;
        keysText->color = conflicts.empty() ? textColor : conflictColor;
    }
}

void KeyBindingsMenu::StartListening(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
    // While waiting, Submit (a key like any other) is taken as the binding, not as a new press.
    if (IsListening() || !m_rows[static_cast<std::size_t>(index)].bindable) return;
    m_listening = index;
    // Remembered so that OnUpdate skips this frame, in which the click or key that opened the wait
    // still reads as pressed.
    m_listenFrame = GetWorld().GetTime().FrameCount();
    Refresh();
}

// Ends the wait for both outcomes, a cancel and a captured key. It does nothing when no wait is
// on, so m_stoppedFrame marks only real ends.
void KeyBindingsMenu::StopListening() {
    if (m_listening < 0) return;
    m_listening = -1;
    m_stoppedFrame = GetWorld().GetTime().FrameCount();
    Refresh();
}

// Changes the input map for one row and returns whether the input system accepted the change. It
// does not need a wait to be on, so other code can call it directly.
bool KeyBindingsMenu::Bind(int index, Key key) {
    lantern::InputSystem* input = Input();
    if (!input || index < 0 || index >= static_cast<int>(m_rows.size()) || key == Key::None) {
        return false;
    }
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    if (!row.bindable) return false;
    bool bound = false;
    if (row.source < 0) {
        // The new key replaces the keys of its own kind only.
        std::vector<Key> keys = KeysOf(row);
        std::erase_if(keys, [&](Key k) { return KindOf(k) == KindOf(key); });
        // The new key goes to the front, so it is shown first. With E, Mouse0 and JoystickButton0
        // bound, F removes only E and gives F, Mouse0, JoystickButton0.
        keys.insert(keys.begin(), key);
        bound = input->RebindButton(row.name, keys);
    } else {
        const lantern::AxisBinding* axis = input->Map().FindAxis(row.name);
        if (!axis) return false;
        const lantern::AxisSource& source = axis->sources[static_cast<std::size_t>(row.source)];
        // RebindAxis takes both directions together, so the one that is not being changed is
        // passed back with its present key. Here the new key replaces the old one whatever its
        // kind.
        bound = input->RebindAxis(row.name, static_cast<std::size_t>(row.source),
                                  row.positive ? key : source.positive,
                                  row.positive ? source.negative : key);
    }
    Refresh();
    return bound;
}

void KeyBindingsMenu::ResetToDefaults() {
    lantern::InputSystem* input = Input();
    if (!input) return;
    // The names are collected first, so the loops over the map's lists are over before
    // ResetBinding changes any binding.
    std::vector<std::string> names;
    for (const auto& button : input->Map().Buttons()) names.push_back(button.name);
    for (const auto& axis : input->Map().Axes()) names.push_back(axis.name);
    for (const std::string& name : names) input->ResetBinding(name);
    Refresh();
}

void KeyBindingsMenu::OnUpdate() {
    lantern::InputSystem* input = Input();
    if (m_listening < 0 || !input) return;
    // The press that started the wait is not the binding.
    if (GetWorld().GetTime().FrameCount() == m_listenFrame) return;
    // Tested before the general search, so during a wait Esc cancels and is not taken as a
    // binding.
    if (input->GetKeyDown(Key::Escape)) {
        StopListening();
        return;
    }
    // Goes through the key codes in rising order and takes the first one pressed, so of two keys
    // going down in one frame the lower code wins.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!input->GetKeyDown(key)) continue;
        // StopListening sets m_listening to -1, so the index is saved first. The wait has to end
        // before Bind, whose Refresh would otherwise still show the prompt in this row.
        const int index = m_listening;
        StopListening();
        Bind(index, key);
        if (lantern::Button* button = m_rows[static_cast<std::size_t>(index)].button.Get()) {
            // Puts the focus on the row just bound, so keyboard or pad navigation goes on from
            // there.
            button->Select();
        }
        return;
    }
}

KeyBindingsMenu::~KeyBindingsMenu() {
    Forget(this);
    if (m_subscribed) Localization::OnLangaugeSet.Remove(m_languageSubscription);
}
