/*
 * Turns a text script into a time-ordered list of input events and feeds them to the input system
 * as the clock reaches them. Parse cuts the text into lines, strips comments, reads the leading
 * time and gives the rest of each line to a LineReader, which appends one or more events or
 * reports what is wrong. The first bad line abandons the whole script, so a replay never starts
 * from a half-read file. Parse insists on non-decreasing times because Poll walks the list with a
 * single forward cursor and stops at the first event that is still in the future.
 */
#include "engine/input/scripted_input.h"
#include "engine/core/quoted.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/input/input_system.h"

namespace lantern {
namespace {

// Carriage return counts as a blank, so lines ending in CR LF parse like lines ending in LF.
// Newline is left out because Parse has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The words are views into s, not copies, so the text behind s must outlive them. Runs of blanks
// count as one separator, and an empty or blank s gives no words.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        if (IsSpace(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && !IsSpace(s[end])) ++end;
        words.push_back(s.substr(i, end - i));
        i = end;
    }
    return words;
}

// from_chars ignores the locale but refuses a leading plus sign, hence the strip. Requiring ptr ==
// end rejects trailing characters, as in "1.5s", and isfinite rejects "inf" and "nan", which
// from_chars itself accepts.
bool ParseNumber(std::string_view word, double& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Whole numbers only: for "2.0" the parse stops at the dot, ptr falls short of end and the word is
// refused. Values outside the range of int fail through ec.
bool ParseInt(std::string_view word, int& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads one line's action (everything after the time) into events; false with `error`.
class LineReader {
public:
    // Holds views of the line and references to the caller's event list and error string, so a
    // reader must not outlive the Parse step that creates it.
    LineReader(std::string_view rest, std::vector<InputEvent>& out, std::string& error)
        : m_rest(rest), m_words(Words(rest)), m_out(out), m_error(error) {}

    bool Read() {
        // Reached when a line holds nothing but a time, such as "2.5".
        if (m_words.empty()) return Fail("a time needs an action after it");
        const std::string_view action = m_words[0];
        if (action == "key") return Key();
        if (action == "mouse") return Mouse();
        if (action == "scroll") return Scroll();
        if (action == "pointer") return Pointer();
        if (action == "axis") return Axis();
        if (action == "text") return Text();
        if (action == "screen") return Screen();
        return Fail("unknown action " + Quoted(action, '"') +
                    " (expected key, mouse, scroll, pointer, axis, text or screen)");
    }

private:
    // Always returns false, so callers can set the message and leave in one return statement.
    bool Fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

    // Must pass before Number or Direction is called, since those index m_words without a bounds
    // check. The callers rely on || stopping at the first failure. The count includes the action
    // word itself.
    bool Count(std::size_t count, const char* usage) {
        if (m_words.size() == count) return true;
        return Fail(std::string("expected \"") + usage + "\"");
    }

    // The parameter what names the value in the error message; out is left untouched on failure.
    bool Number(std::size_t index, const char* what, float& out) {
        double value = 0;
        if (!ParseNumber(m_words[index], value)) {
            return Fail(std::string("expected ") + what + " as a number, found " +
                        Quoted(m_words[index], '"'));
        }
        out = static_cast<float>(value);
        return true;
    }

    bool Direction(std::size_t index, bool& down) {
        if (m_words[index] == "down") {
            down = true;
        } else if (m_words[index] == "up") {
            down = false;
        } else {
            return Fail("expected \"down\" or \"up\", found " + Quoted(m_words[index], '"'));
        }
        return true;
    }

    bool Key() {
        bool down = false;
        // The order matters: with only two words on the line, Count fails first and m_words[2] is
        // never read.
        if (!Count(3, "key down|up KEY") || !Direction(1, down)) return false;
        auto key = ParseKey(m_words[2]);
        if (!key) return Fail("unknown key " + Quoted(m_words[2], '"'));
        m_out.push_back(down ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
        return true;
    }

    bool Mouse() {
        // The two motion forms are tried first because they take four words while the button form
        // takes three. "move" yields a relative MouseMove, "to" an absolute MousePosition.
        if (m_words.size() >= 2 && (m_words[1] == "move" || m_words[1] == "to")) {
            Vector2 v;
            if (!Count(4, m_words[1] == "move" ? "mouse move DX DY" : "mouse to X Y") ||
                !Number(2, m_words[1] == "move" ? "dx" : "x", v.x) ||
                !Number(3, m_words[1] == "move" ? "dy" : "y", v.y)) {
                return false;
            }
            m_out.push_back(m_words[1] == "move" ? InputEvent::MouseMove(v)
                                                 : InputEvent::MousePosition(v));
            return true;
        }
        bool down = false;
        // Guards the m_words[1] access in Direction and, for a bare "mouse", lists all three forms
        // instead of just the button one.
        if (m_words.size() < 2)
            return Fail(
                "expected \"mouse down|up BUTTON\", \"mouse move DX DY\" or \"mouse to X Y\"");
        if (!Count(3, "mouse down|up BUTTON") || !Direction(1, down)) return false;
        int button = -1;
        const std::string_view b = m_words[2];
        if (b == "left") {
            button = 0;
        } else if (b == "right") {
            button = 1;
        } else if (b == "middle") {
            button = 2;
        } else if (!ParseInt(b, button) || button < 0 || button >= kMouseButtonCount) {
            return Fail("expected a mouse button (left, right, middle or 0 to 6), found " +
                        Quoted(b, '"'));
        }
        // The type needs its namespace here because inside this class plain Key means the member
        // function. Buttons travel as ordinary key events.
        const lantern::Key key = MouseButtonKey(button);
        m_out.push_back(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        return true;
    }

    bool Scroll() {
        float dy = 0;
        if (!Count(2, "scroll DY") || !Number(1, "the notches", dy)) return false;
        // Vertical wheel movement only; the horizontal part is always 0.
        m_out.push_back(InputEvent::MouseWheel({0, dy}));
        return true;
    }

    bool Pointer() {
        if (!Count(5, "pointer down|move|up ID X Y")) return false;
        const std::string_view phase = m_words[1];
        if (phase != "down" && phase != "move" && phase != "up") {
            return Fail("expected \"down\", \"move\" or \"up\", found " + Quoted(phase, '"'));
        }
        int id = 0;
        if (!ParseInt(m_words[2], id))
            return Fail("expected a pointer id as a whole number, found " +
                        Quoted(m_words[2], '"'));
        Vector2 at;
        if (!Number(3, "x", at.x) || !Number(4, "y", at.y)) return false;
        // Ids from 0 up are fingers and produce a single event. Negative ids fall through to the
        // mouse handling below.
        if (id >= 0) {
            m_out.push_back(phase == "down"   ? InputEvent::FingerDown(id, at)
                            : phase == "move" ? InputEvent::FingerMove(id, at)
                                              : InputEvent::FingerUp(id, at));
            return true;
        }
        // Checked before any event is added and before the id is negated below.
        if (id < -3) {
            return Fail("pointer id " + std::to_string(id) +
                        " is neither a finger (0 or more) nor a mouse button (-1 left, -2 right, "
                        "-3 middle)");
        }
        // The mouse: move there, then press or release the button of that id.
        m_out.push_back(InputEvent::MousePosition(at));
        // Maps -1, -2, -3 to buttons 0, 1, 2; for example -(-3) - 1 = 2. The position event is
        // queued first so that the press or release follows the move to that point. A "move" phase
        // adds no key event.
        const lantern::Key key = MouseButtonKey(-id - 1);
        if (phase == "down") m_out.push_back(InputEvent::KeyDown(key));
        if (phase == "up") m_out.push_back(InputEvent::KeyUp(key));
        return true;
    }

    bool Axis() {
        if (!Count(3, "axis AXIS VALUE")) return false;
        auto axis = ParseGamepadAxis(m_words[1]);
        if (!axis) return Fail("unknown game-pad axis " + Quoted(m_words[1], '"'));
        float value = 0;
        if (!Number(2, "the value", value)) return false;
        // Both ends are allowed. Values outside are refused rather than clamped, so a typing slip
        // shows up as an error.
        if (value < -1 || value > 1)
            return Fail("an axis value must lie in -1..1, found " + Quoted(m_words[2], '"'));
        m_out.push_back(InputEvent::Gamepad(*axis, value));
        return true;
    }

    bool Text() {
        // Everything after "text" and one space, as it stands (inner spaces kept).
        std::string_view text = m_rest.substr(m_rest.find("text") + 4);
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        // Blanks around the text are dropped, so "text  a  b " types "a  b" with its two inner
        // spaces. Parse has already cut off any comment, which means a '#' after a blank cannot be
        // typed, while "a#b" arrives whole.
        text = Trim(text);
        if (text.empty()) return Fail("expected \"text CHARACTERS\"");
        // Copied into a string of its own because the view points into the script text, which Load
        // frees when it returns.
        m_out.push_back(InputEvent::Typed(std::string(text)));
        return true;
    }

    bool Screen() {
        Vector2 size;
        if (!Count(3, "screen WIDTH HEIGHT") || !Number(1, "the width", size.x) ||
            !Number(2, "the height", size.y)) {
            return false;
        }
        // Rejects zero and negative sizes.
        if (size.x < 1 || size.y < 1) return Fail("a screen must be at least 1 x 1 pixels");
        m_out.push_back(InputEvent::Screen(size));
        return true;
    }

    std::string_view m_rest;
    std::vector<std::string_view> m_words;
    std::vector<InputEvent>& m_out;
    std::string& m_error;
};

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file,
                                                   std::string& error) {
    std::string text;
    if (!ReadWholeFile(file, text)) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    // The path doubles as the script name, giving parse errors their "FILE:LINE:" prefix.
    return Parse(text, file.string(), error);
}

// Empty text, or text with nothing but comments and blank lines, is a valid script with no events.
// On failure the partly built script is destroyed and null is returned.
std::unique_ptr<ScriptedInput> ScriptedInput::Parse(std::string_view text, const std::string& name,
                                                    std::string& error) {
    auto script = std::make_unique<ScriptedInput>();
    int lineNumber = 0;
    double previous = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline; it then runs to the end of the text.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so reported numbers match what an editor shows.
        ++lineNumber;
        // A comment runs from a '#' at the start of the line or after a space to its end.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
                line = line.substr(0, i);
                break;
            }
        }
        line = Trim(line);
        if (line.empty()) continue;

        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNumber) + ": " + what;
            return nullptr;
        };
        // Splits off the first word. For "1.5 mouse move 3 -2" timeWord is "1.5" and the reader
        // gets " mouse move 3 -2", whose leading blank Words skips.
        std::size_t split = 0;
        while (split < line.size() && !IsSpace(line[split])) ++split;
        const std::string_view timeWord = line.substr(0, split);
        double time = 0;
        if (!ParseNumber(timeWord, time))
            return fail("expected a time in seconds, found " + Quoted(timeWord, '"'));
        if (time < 0) return fail("a time must be 0 or more, found " + Quoted(timeWord, '"'));
        // Equal times pass, so several lines can share one moment and keep their file order. A
        // smaller time would sit behind a later event in the list and be held back by Poll.
        if (time < previous) {
            return fail("time " + std::string(timeWord) + " is before the time of an earlier line");
        }
        previous = time;

        std::vector<InputEvent> events;
        std::string what;
        if (!LineReader(line.substr(split), events, what).Read()) return fail(what);
        // One line can give several events, such as the move and press of "pointer down -1 10 20";
        // all carry the same time and line number.
        for (auto& e : events) script->m_events.push_back({time, std::move(e), lineNumber});
        if (end == text.size()) break;
    }
    return script;
}

// Hands out every event that is due, so a long frame delivers several at once. The cursor m_next
// persists between calls and only moves forward, so each event is given once. An event at 2.0 is
// taken at real time 1.9999995 but not at 1.999.
void ScriptedInput::Poll(double realTime, std::vector<InputEvent>& queue) {
    while (m_next < m_events.size() && m_events[m_next].time <= realTime + kTimeTolerance) {
        // Copied rather than moved, because Events() still exposes the full list after the replay.
        queue.push_back(m_events[m_next].event);
        ++m_next;
    }
}

// The input system is looked up first, so without one the file is not even opened.
bool AttachScriptedInput(World& world, const std::filesystem::path& file, std::string& error) {
    InputSystem* input = InputSystem::Of(world);
    if (!input) {
        error = file.string() + ": there is no input system to replay it";
        return false;
    }
    auto script = ScriptedInput::Load(file, error);
    if (!script) return false;
    // Has to come before the move below, which leaves script null.
    Log::Info("[ScriptedInput] Replaying {0} events from {1}", script->Events().size(),
              file.string());
    input->AddSource(std::move(script));
    return true;
}

}  // namespace lantern
