#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace lantern {
namespace {

bool g_jsonLines = false;

void DefaultSink(LogLevel level, std::string_view text) {
    if (g_jsonLines) {
        nlohmann::json line = {{"level", level == LogLevel::Info ? "info" : "error"},
                               {"text", std::string(text)}};
        std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(stdout, "%s\n", out.c_str());
    } else if (level == LogLevel::Error) {
        std::fprintf(stdout, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    std::fflush(stdout);
}

LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view text) { Sink()(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Sink()(LogLevel::Error, text); }

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

void Log::SetJsonLines(bool json) { g_jsonLines = json; }

}  // namespace lantern
