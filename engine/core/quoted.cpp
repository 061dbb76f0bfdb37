#include "engine/core/quoted.h"

namespace lantern {

std::string Quoted(std::string_view text, char mark) {
    // Appended piece by piece: "'" + std::string(...) draws a false -Wrestrict from GCC 12.
    std::string out;
    out.reserve(text.size() + 2);
    out += mark;
    out += text;
    out += mark;
    return out;
}

}  // namespace lantern
