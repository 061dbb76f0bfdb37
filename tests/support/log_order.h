#pragma once
// Checks on the log of a run: lines in order, and the log from a line on.

#include <gtest/gtest.h>

#include <string>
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

}  // namespace lantern::test
