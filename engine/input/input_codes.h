#pragma once
// Device codes: keys (mouse and game-pad buttons included, so that one binding can name any
// button), game-pad axes and the cursor's lock modes. Names are the ones designers write in the
// input map, scripted input files and scene files ("E", "LeftShift", "Mouse0", "RightStickX").

#include <optional>
#include <string_view>

namespace lantern {

template <typename T>
class TypeBuilder;

// X-macro of every key, in enumeration order.
// clang-format off
#define LANTERN_KEYS(ENTRY)                                                                    \
    ENTRY(None) ENTRY(Backspace) ENTRY(Tab) ENTRY(Return) ENTRY(Escape) ENTRY(Space)           \
    ENTRY(Delete) ENTRY(Insert) ENTRY(Home) ENTRY(End) ENTRY(PageUp) ENTRY(PageDown)           \
    ENTRY(UpArrow) ENTRY(DownArrow) ENTRY(LeftArrow) ENTRY(RightArrow) ENTRY(A) ENTRY(B)       \
    ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) ENTRY(J) ENTRY(K) ENTRY(L)  \
    ENTRY(M) ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S) ENTRY(T) ENTRY(U) ENTRY(V)  \
    ENTRY(W) ENTRY(X) ENTRY(Y) ENTRY(Z) ENTRY(Alpha0) ENTRY(Alpha1) ENTRY(Alpha2)              \
    ENTRY(Alpha3) ENTRY(Alpha4) ENTRY(Alpha5) ENTRY(Alpha6) ENTRY(Alpha7) ENTRY(Alpha8)        \
    ENTRY(Alpha9) ENTRY(Keypad0) ENTRY(Keypad1) ENTRY(Keypad2) ENTRY(Keypad3) ENTRY(Keypad4)   \
    ENTRY(Keypad5) ENTRY(Keypad6) ENTRY(Keypad7) ENTRY(Keypad8) ENTRY(Keypad9)                 \
    ENTRY(KeypadPeriod) ENTRY(KeypadDivide) ENTRY(KeypadMultiply) ENTRY(KeypadMinus)           \
    ENTRY(KeypadPlus) ENTRY(KeypadEnter) ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5)     \
    ENTRY(F6) ENTRY(F7) ENTRY(F8) ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12) ENTRY(LeftShift)  \
    ENTRY(RightShift) ENTRY(LeftControl) ENTRY(RightControl) ENTRY(LeftAlt) ENTRY(RightAlt)    \
    ENTRY(CapsLock) ENTRY(Minus) ENTRY(Equals) ENTRY(LeftBracket) ENTRY(RightBracket)          \
    ENTRY(Backslash) ENTRY(Semicolon) ENTRY(Quote) ENTRY(BackQuote) ENTRY(Comma) ENTRY(Period) \
    ENTRY(Slash) ENTRY(Mouse0) ENTRY(Mouse1) ENTRY(Mouse2) ENTRY(Mouse3) ENTRY(Mouse4)         \
    ENTRY(Mouse5) ENTRY(Mouse6) ENTRY(JoystickButton0) ENTRY(JoystickButton1)                  \
    ENTRY(JoystickButton2) ENTRY(JoystickButton3) ENTRY(JoystickButton4)                       \
    ENTRY(JoystickButton5) ENTRY(JoystickButton6) ENTRY(JoystickButton7)                       \
    ENTRY(JoystickButton8) ENTRY(JoystickButton9) ENTRY(JoystickButton10)                      \
    ENTRY(JoystickButton11) ENTRY(JoystickButton12) ENTRY(JoystickButton13)                    \
    ENTRY(JoystickButton14) ENTRY(JoystickButton15)
// clang-format on

/// A key of the keyboard, a mouse button (Mouse0 left, Mouse1 right, Mouse2 middle) or a
/// game-pad button: JoystickButton0 south (A), 1 east (B), 2 west (X), 3 north (Y), 4 left
/// shoulder, 5 right shoulder, 6 back, 7 start, 8 left stick, 9 right stick, 10 guide,
/// 11..14 the pad's up, down, left and right.
enum class Key : int {
#define LANTERN_KEY_ENUM(name) name,
    LANTERN_KEYS(LANTERN_KEY_ENUM)
#undef LANTERN_KEY_ENUM
        Count  ///< number of keys; not a key
};

/// Number of mouse buttons that have keys (Mouse0..Mouse6).
inline constexpr int kMouseButtonCount = 7;

/// The key of mouse button `button` (0 left, 1 right, 2 middle, up to 6); None outside 0..6.
constexpr Key MouseButtonKey(int button) {
    return button >= 0 && button < kMouseButtonCount
               ? static_cast<Key>(static_cast<int>(Key::Mouse0) + button)
               : Key::None;
}
/// The mouse button of a key (0..6), or -1 for keys that are not mouse buttons.
constexpr int MouseButtonOf(Key key) {
    const int offset = static_cast<int>(key) - static_cast<int>(Key::Mouse0);
    return offset >= 0 && offset < kMouseButtonCount ? offset : -1;
}

/// The key's name ("E", "LeftShift", "Mouse1"); "None" for values outside the enumeration.
std::string_view KeyName(Key key);
/// The key of a name, compared without regard to ASCII case; none if unknown or "None".
std::optional<Key> ParseKey(std::string_view name);

/// A game-pad axis. Sticks read -1..1 (x right, y up), triggers 0..1.
enum class GamepadAxis : int {
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    LeftTrigger,
    RightTrigger,
    Count  ///< number of axes; not an axis
};

/// The axis's name ("RightStickX").
std::string_view GamepadAxisName(GamepadAxis axis);
/// The axis of a name, without regard to ASCII case; none if unknown.
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);

/// How the mouse cursor is held. The window applies it; the input system keeps the state and,
/// while Locked, pins the mouse position to the centre of the screen.
enum class CursorLockMode : int {
    None,      ///< free
    Locked,    ///< hidden in the window centre; only motion is reported
    Confined,  ///< kept inside the window
};

void LanternBindEnum(TypeBuilder<Key>& type);
void LanternBindEnum(TypeBuilder<GamepadAxis>& type);
void LanternBindEnum(TypeBuilder<CursorLockMode>& type);

}  // namespace lantern
