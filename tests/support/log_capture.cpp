/*
 * Collects log lines by standing in as the engine's one log sink, and hands out copies filtered by
 * level.
 */
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lantern::test {

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must not move while installed. The text is copied
    // because a view may not outlast the call.
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

// Nested captures must end innermost first, or a dead one's sink returns.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : m_lines) {
        if (line.level == LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (const auto& line : m_lines) {
        if (line.level == LogLevel::Info) out.push_back(line.text);
    }
    return out;
}

void PrintTo(const LogCapture::Line& line, std::ostream* out) {
    *out << (line.level == LogLevel::Info ? "info: " : "error: ")
         << testing::PrintToString(line.text);
}

}  // namespace lantern::test
