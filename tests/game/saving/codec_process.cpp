/*
 * Starts the peer under Mono and moves whole files between disk and memory for the tests. RunPeer
 * asks PeerMissing first and starts no process when that returns a reason. The read and write
 * helpers open files in binary mode, so line ends pass through unchanged on every platform.
 */
#include "codec_process.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Ferrowin::SavingSystem::test {

std::string PeerMissing() {
    const std::string mono = STILLHOUSE_MONO;
    const std::string peer = STILLHOUSE_SAVE_PEER;
    // A path ending in NOTFOUND counts as missing, just like an empty one or one that is not on
    // disk.
    if (mono.empty() || mono.ends_with("NOTFOUND") || !std::filesystem::exists(mono)) {
        return "mono is not installed (scripts/setup installs mono-runtime and mono-mcs)";
    }
    if (!std::filesystem::exists(peer)) {
        return "the save file peer " + peer + " was not compiled (is mcs installed? scripts/setup)";
    }
    return {};
}

ProcessOutcome RunPeer(const std::vector<std::string>& args) {
    const std::string missing = PeerMissing();
    if (!missing.empty()) {
        // Only the text is set here; the status stays as ProcessOutcome initialises it.
        ProcessOutcome outcome;
        outcome.output = missing;
        return outcome;
    }
    std::vector<std::string> argv = {STILLHOUSE_MONO, STILLHOUSE_SAVE_PEER};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace Ferrowin::SavingSystem::test
