/*
 * Turns log calls into lines for one replaceable, process-wide sink. Info and Error go through
 * Write, which has text escaped only if it holds a control or format character that must not reach
 * the sink raw. Printable uses the same Escape but gives up line breaks and tabs too. The default
 * sink prints plain or JSON lines, as a flag shared by the whole process says.
 */
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace lantern {
namespace {

// Read by DefaultSink alone, so it has no effect while another sink is set.
bool g_jsonLines = false;

void DefaultSink(LogLevel level, std::string_view text) {
    if (g_jsonLines) {
        nlohmann::json line = {{"level", level == LogLevel::Info ? "info" : "error"},
                               {"text", std::string(text)}};
        // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would
        // throw on such text.
        std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(stdout, "%s\n", out.c_str());
    } else if (level == LogLevel::Error) {
        // A string_view need not end in a null, so the precision bounds what is read.
        std::fprintf(stdout, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    std::fflush(stdout);
}

// Built on first use, so logging works even during static initialisation.
LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

// The length of the format character (UTF-8) starting at `at`, or 0.
std::size_t FormatCharacterAt(std::string_view text, std::size_t at, char32_t& code) {
    if (at + 3 > text.size()) return 0;
    const auto b0 = static_cast<unsigned char>(text[at]);
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    // Joins the payload bits: E2 80 AE gives 0x2000 | 0 | 0x2E = U+202E, which falls in the second
    // range.
    code = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
    const bool format = (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
                        (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
    return format ? 3 : 0;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Line breaks and tabs a message writes on purpose stay; every other control character goes.
bool IsLayout(unsigned char c) { return c == '\n' || c == '\t'; }

bool NeedsEscaping(std::string_view text) {
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsControl(c) && !IsLayout(c)) return true;
        // The format characters looked for take three bytes in UTF-8, so their lead byte is at
        // least 0xE0 and ASCII skips the decoding.
        if (c >= 0xE0 && FormatCharacterAt(text, i, code) != 0) return true;
    }
    return false;
}

std::string Escape(std::string_view text, bool keepLayout);

void Write(LogLevel level, std::string_view text) {
    if (!NeedsEscaping(text)) {
        Sink()(level, text);
        return;
    }
    const std::string printable = Escape(text, true);
    Sink()(level, printable);
}

std::string Escape(std::string_view text, bool keepLayout) {
    std::string out;
    out.reserve(text.size() + 8);
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsControl(c) && !(keepLayout && IsLayout(c))) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += fmt::format("\\x{0:02x}", c);
            }
            continue;
        }
        if (c >= 0xE0) {
            if (const std::size_t n = FormatCharacterAt(text, i, code); n != 0) {
                out += fmt::format("\\u{0:04x}", static_cast<std::uint32_t>(code));
                // The loop adds the last step itself: for n = 3, i moves on by 2 here and by 1
                // there.
                i += n - 1;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::string Log::Printable(std::string_view text) { return Escape(text, false); }

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    // The old sink has been moved from, so it must be assigned in either case before the next line
    // is logged.
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

void Log::SetJsonLines(bool json) { g_jsonLines = json; }

}  // namespace lantern
