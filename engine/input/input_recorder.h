#pragma once
// The input recorder: writes every event the input system applies, at the real time of the frame
// it was applied in, in the scripted-input format (README.md), so that a headless run with the
// same --seed and --dt replays the session frame for frame (`stillhouse run --record FILE`).
//
// A run with a fixed frame time replays exactly. A windowed session keeps its events and their
// times, but its frame times came from the machine's clock, so a replay at a fixed --dt meets
// the same input at slightly different frame boundaries.
//
// What the format cannot hold is left out with a comment line in the file: horizontal wheel
// turns, and typed text that is empty after trimming or holds a line break or " #".

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/input/input_source.h"

namespace lantern {

class InputSystem;

class InputRecorder final : public InputListener {
public:
    /// Creates (truncates) `file` and writes `header` (comment lines, "# " added to each) at its
    /// top. Null with `error` ("FILE: cannot be written") when the file cannot be made.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file,
                                               const std::string& header, std::string& error);

    /// Starts recording `input`: writes its screen size as the first event (time 0) and listens
    /// from the next frame on. Call Finish before the input system goes.
    void Attach(InputSystem& input);
    /// Stops listening, flushes and closes the file. False with `error` when a write failed.
    bool Finish(std::string& error);

    /// Events written so far.
    std::size_t EventCount() const { return m_events; }
    const std::filesystem::path& File() const { return m_file; }

    void OnInputApplied(double realTime, const InputSystem& input) override;

private:
    InputRecorder(std::filesystem::path file, std::ofstream out)
        : m_file(std::move(file)), m_out(std::move(out)) {}
    void Write(double time, const std::string& action);

    std::filesystem::path m_file;
    std::ofstream m_out;
    InputSystem* m_input = nullptr;
    std::size_t m_events = 0;
};

}  // namespace lantern
