#pragma once
// Running the reference peer and the stillhouse program from tests, and small file helpers.

#include "support/process.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Ferrowin::SavingSystem::test {

using lantern::test::ProcessOutcome;
using lantern::test::RunProcess;

/// Runs the peer: `mono <peer> args...`. If mono or the compiled peer is missing, the outcome
/// says so in `output` with status -1 (the peer tests then fail: scripts/setup installs Mono).
ProcessOutcome RunPeer(const std::vector<std::string>& args);

/// Why the peer cannot run (mono or the compiled peer missing), or empty.
std::string PeerMissing();

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace Ferrowin::SavingSystem::test
