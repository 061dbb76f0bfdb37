#pragma once
// Scripted input: a timeline of input events replayed against the world's real time, for
// headless runs, end-to-end tests and bots (`stillhouse run --headless --input FILE`).
// The format is described in engine/input/README.md. An event at time T is applied in the first
// frame whose real time (at the frame's start, this frame included) reaches T, less a
// microsecond of tolerance for the rounding of summed frame times; events of one frame keep
// their file order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_source.h"

namespace lantern {

class World;

/// One event of a script.
struct ScriptedEvent {
    double time = 0;  ///< real seconds since the world started
    InputEvent event;
    int line = 0;  ///< line of the file it came from
};

class ScriptedInput final : public InputSource {
public:
    /// How far before its time an event is still taken (summed frame times drift by far less
    /// than any frame time).
    static constexpr double kTimeTolerance = 1e-6;

    /// Reads a script file; null with `error` = "FILE:LINE: what is wrong" (or "FILE: cannot be
    /// read").
    static std::unique_ptr<ScriptedInput> Load(const std::filesystem::path& file,
                                               std::string& error);
    /// Reads a script from text; `name` stands for the file in errors.
    static std::unique_ptr<ScriptedInput> Parse(std::string_view text, const std::string& name,
                                                std::string& error);

    /// Every event, in replay order.
    const std::vector<ScriptedEvent>& Events() const { return m_events; }
    /// Whether every event has been handed out.
    bool Finished() const { return m_next >= m_events.size(); }

    void Poll(double realTime, std::vector<InputEvent>& queue) override;

private:
    std::vector<ScriptedEvent> m_events;
    std::size_t m_next = 0;
};

/// The one call for `--input FILE`: reads the script and adds it to the world's input system.
/// False with `error` when the file is unusable or the world has no input system.
bool AttachScriptedInput(World& world, const std::filesystem::path& file, std::string& error);

}  // namespace lantern
