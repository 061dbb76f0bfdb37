#pragma once
// Captures the engine log for a test: while alive, every line goes here instead of stdout.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace lantern::test {

/// RAII: swaps the log sink on construction, restores the previous sink on destruction.
/// Not copyable; make one per test (nested captures work: the inner one takes the lines).
class LogCapture {
public:
    /// One captured line (the text without a trailing newline).
    struct Line {
        LogLevel level;
        std::string text;
        bool operator==(const Line&) const = default;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line so far, in order.
    const std::vector<Line>& Lines() const { return m_lines; }
    /// The texts of the error lines so far, in order.
    std::vector<std::string> Errors() const;
    /// The texts of the information lines so far, in order.
    std::vector<std::string> Infos() const;
    /// Forgets the lines captured so far.
    void Clear() { m_lines.clear(); }

private:
    LogSink m_previous;
    std::vector<Line> m_lines;
};

/// Prints "info: \"text\"" / "error: \"text\"" in GoogleTest messages.
void PrintTo(const LogCapture::Line& line, std::ostream* out);

}  // namespace lantern::test
