#pragma once
// Reading designer JSON files (comments allowed) with errors that name file, line and column.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace lantern {

/// Reads and parses a JSON file. On failure `error` reads "FILE:LINE:COLUMN: what is wrong"
/// (or "FILE: cannot be read") and false is returned.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

/// Parses JSON text; `name` stands for the file in error messages.
bool ParseJsonText(const std::string& text, const std::string& name, nlohmann::json& out,
                   std::string& error);

/// Reads a whole file as bytes; false if it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

/// Reads a whole file of at most `maxBytes` bytes (a device or pipe too: it reads no more than
/// that); false with `error` ("cannot be read", "is larger than N bytes") otherwise.
bool ReadFileAtMost(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                    std::string& error);

}  // namespace lantern
