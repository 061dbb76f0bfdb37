#pragma once
// Checks on the log of a run: lines in order, the log from a line on, the lines with a marker.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lantern::test {

/// Fails unless every one of `lines` appears in `log`, each after the one before.
inline void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const auto found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found + line.size();
    }
}

/// The log from the first line containing `from` on; empty when no line does.
inline std::string LogAfter(const std::string& log, const std::string& from) {
    const auto at = log.find(from);
    return at == std::string::npos ? std::string() : log.substr(at);
}

/// The lines of `log` that contain `marker`, each from the end of the marker on, in order.
inline std::vector<std::string> LinesWith(std::string_view log, std::string_view marker) {
    std::vector<std::string> out;
    while (!log.empty()) {
        const std::size_t end = std::min(log.find('\n'), log.size());
        const std::string_view line = log.substr(0, end);
        const std::size_t at = line.find(marker);
        if (at != std::string_view::npos) out.emplace_back(line.substr(at + marker.size()));
        log.remove_prefix(std::min(end + 1, log.size()));
    }
    return out;
}

}  // namespace lantern::test
