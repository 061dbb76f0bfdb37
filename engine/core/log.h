#pragma once
// The engine's log: information and error lines, to standard output by default.
// A sink can be swapped in (tests capture the log; the headless app can print JSON lines).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace lantern {

/// Severity of a log line.
enum class LogLevel { Info, Error };

/// Receives every log line. The text carries no trailing newline.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Process-wide log. All calls come from the main thread. Nothing a message quotes can drive the
/// terminal or turn a line around: control characters other than the line breaks and tabs a
/// message writes on purpose, and the Unicode format characters that reorder or hide text
/// (U+200B-U+200F, U+202A-U+202E, U+2060-U+206F, U+FEFF), reach the sink escaped ("\x1b",
/// "\u202e"). Text taken from a file goes through Printable first, which escapes line breaks
/// too, so a name in a file cannot make an error two lines.
class Log {
public:
    /// Writes one line at information level.
    static void Info(std::string_view text);
    /// Writes one line at error level.
    static void Error(std::string_view text);

    /// "{0}"-style formatting, then Info. The format string is checked at compile time.
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    /// "{0}"-style formatting, then Error.
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    /// Replaces the sink; an empty sink restores the default (plain lines on stdout, errors
    /// prefixed "error: "). Returns the previous sink.
    static LogSink SetSink(LogSink sink);

    /// `text` with every control character (line breaks included) and format character escaped
    /// ("\n", "\x1b", "\u202e"): for quoting text from a file in a message.
    static std::string Printable(std::string_view text);

    /// Switches the default sink between plain lines and JSON lines
    /// ({"level":"info","text":"..."}).
    static void SetJsonLines(bool json);
};

}  // namespace lantern
