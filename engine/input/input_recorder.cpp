/*
 * Turns the events an input system has applied into timed text lines in a file. Open creates the
 * file with its comment header, Attach writes the screen size and registers as a listener, and
 * each frame with events then adds lines through OnInputApplied. Finish ends the listening and
 * closes the file. The stream keeps its error state between calls, so a write that fails in
 * mid-session is still reported by Finish.
 */
#include "engine/input/input_recorder.h"

#include <fmt/format.h>

#include "engine/input/input_system.h"

namespace lantern {
namespace {

/// The action as the script reader reads it back, or empty when the format cannot hold it.
std::string Action(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::MouseWheel:
            // The format has vertical notches only.
            if (e.value.x != 0 && e.value.y == 0) return {};
            return fmt::format("scroll {0}", e.value.y);
        case InputEventType::Text: {
            const std::string& t = e.text;
            const auto first = t.find_first_not_of(" \t\r");
            const auto last = t.find_last_not_of(" \t\r");
            // When t is empty or only blanks, first is npos, so the first test rejects it before
            // t.size() - 1 matters. A typed "a " fails the second test: last is 0 while size() - 1
            // is 1.
            if (first != 0 || last != t.size() - 1 || t.find('\n') != std::string::npos ||
                t.find(" #") != std::string::npos || t.find("\t#") != std::string::npos) {
                return {};
            }
            return "text " + t;
        }
        default:
            return Describe(e);
    }
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   const std::string& header, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    std::size_t start = 0;
    // A header of "a\nb" gives "# a" and "# b". A final line break adds no extra line, and an
    // empty header writes nothing.
    while (start < header.size()) {
        auto end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        out << "# " << header.substr(start, end - start) << '\n';
        start = end + 1;
    }
    // Flushing before the test brings out errors that buffered output would still hide.
    out.flush();
    if (!out) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(file, std::move(out)));
}

void InputRecorder::Attach(InputSystem& input) {
    m_input = &input;
    const Vector2 size = input.ScreenSize();
    Write(0, fmt::format("screen {0} {1}", size.x, size.y));
    m_out.flush();
    input.AddListener(this);
}

bool InputRecorder::Finish(std::string& error) {
    if (m_input) m_input->RemoveListener(this);
    m_input = nullptr;
    m_out.flush();
    const bool ok = static_cast<bool>(m_out);
    m_out.close();
    if (!ok || m_out.fail()) {
        error = m_file.string() + ": writing the recorded input failed";
        return false;
    }
    return true;
}

void InputRecorder::OnInputApplied(double realTime, const InputSystem& input) {
    if (input.FrameEvents().empty()) return;
    for (const FrameInputEvent& applied : input.FrameEvents()) {
        const std::string action = Action(applied.event);
        if (action.empty()) {
            m_out << "# " << fmt::format("{0:.6f}", realTime) << "  (left out: "
                  << (applied.event.type == InputEventType::Text ? "text" : "a sideways scroll")
                  << " the format cannot hold)\n";
            continue;
        }
        Write(realTime, action);
    }
    // Each frame lands in the file as it ends, so a crash keeps the input that led to it.
    m_out.flush();
}

void InputRecorder::Write(double time, const std::string& action) {
    m_out << fmt::format("{0:.6f}  {1}\n", time, action);
    // Counts the screen line from Attach too, but not the left-out comments, which bypass Write.
    ++m_events;
}

}  // namespace lantern
