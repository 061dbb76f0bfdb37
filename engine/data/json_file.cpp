/*
 * Loads files into strings and parses JSON text, reporting failure through a false return and an
 * error text instead of letting parse errors escape as exceptions. ReadJsonFile chains
 * ReadWholeFile and ParseJsonText, while ReadFileAtMost stands alone for input whose size has to
 * be bounded. ParseJsonText works out line and column itself from the parser's byte offset.
 */
#include "engine/data/json_file.h"

#include <fstream>
#include <sstream>

namespace lantern {

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`, so it counts as a successful read
    // of an empty string.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

bool ReadFileAtMost(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                    std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    out.clear();
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read falls short and ends the loop, but gcount still covers the bytes it did
        // get.
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so an endless source stops within one chunk past the limit;
        // exactly maxBytes passes.
        if (out.size() > maxBytes) {
            out.clear();
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool ParseJsonText(const std::string& text, const std::string& name, nlohmann::json& out,
                   std::string& error) {
    try {
        out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                    /*ignore_comments=*/true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based offset of the character where parsing stopped.
        std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
        if (offset > text.size()) offset = text.size();
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;  // count characters, not UTF-8 continuation bytes
            }
        }
        std::string what = e.what();
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2:
        // ..."; keep only the part after the position.
        auto colon = what.find(": ", what.find("parse error"));
        // If "parse error" is not in the text, both searches give npos and the message stays
        // whole.
        if (colon != std::string::npos) what = what.substr(colon + 2);
        error = name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadWholeFile(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return ParseJsonText(text, file.string(), out, error);
}

}  // namespace lantern
