// stillhouse: the game and its command-line tools.
//
//   stillhouse [--touch]                      play (a window; headless until the renderer lands)
//   stillhouse run --headless [options]       the game without a window, printing the log
//   stillhouse content check                  validate content/
//   stillhouse --version | --help
//
// Common options: --content DIR (default: the source tree's content/), --data-dir DIR.

#include "engine/app/application.h"
#include "engine/app/content_check.h"
#include "engine/app/engine_types.h"
#include "engine/app/headless_app.h"
#include "engine/core/log.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lantern::Log;

constexpr const char* kUsage =
    "usage:\n"
    "  stillhouse [--touch]                                   play Level_A\n"
    "  stillhouse run --headless [--scene NAME] [--seconds S] [--dt D] [--seed N]\n"
    "                            [--input FILE] [--json-log]  the game without a window\n"
    "  stillhouse content check                               validate the content folder\n"
    "  stillhouse --version\n"
    "options for every command: --content DIR, --data-dir DIR\n";

bool ParseDouble(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

int Fail(const std::string& message) {
    Log::Error("[stillhouse] {0}", message);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    lantern::RegisterEngineTypes();

    lantern::HeadlessOptions options;
    const char* envContent = std::getenv("STILLHOUSE_CONTENT");
    options.contentDir = envContent && *envContent ? envContent : STILLHOUSE_CONTENT_DIR;

    std::vector<std::string_view> positional;
    bool headless = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("stillhouse %.*s\n", static_cast<int>(lantern::Application::Version().size()),
                        lantern::Application::Version().data());
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--touch") {
            // Touch controls with the mouse: taken up by the windowed game.
        } else if (a == "--json-log") {
            options.jsonLog = true;
        } else if (a == "--content") {
            if (!value(v)) return Fail("--content needs a folder");
            options.contentDir = std::string(v);
        } else if (a == "--data-dir") {
            if (!value(v)) return Fail("--data-dir needs a folder");
            options.dataDir = std::string(v);
        } else if (a == "--scene") {
            if (!value(v)) return Fail("--scene needs a scene name");
            options.scene = std::string(v);
        } else if (a == "--seconds") {
            if (!value(v) || !ParseDouble(v, options.seconds) || options.seconds < 0)
                return Fail("--seconds needs a number of seconds, 0 or more");
        } else if (a == "--dt") {
            double dt = 0;
            if (!value(v) || !ParseDouble(v, dt) || !(dt > 0) || dt > 1)
                return Fail("--dt needs a frame time in seconds, above 0 and at most 1");
            options.dt = static_cast<float>(dt);
        } else if (a == "--seed") {
            if (!value(v) || !ParseUnsigned(v, options.seed)) return Fail("--seed needs a whole number");
        } else if (a == "--input") {
            if (!value(v)) return Fail("--input needs a file");
            options.inputFile = std::string(v);
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option " + std::string(a));
        } else {
            positional.push_back(a);
        }
    }

    const std::string_view command = positional.empty() ? "" : positional[0];
    if (command == "content") {
        if (positional.size() != 2 || positional[1] != "check") return Fail("content takes: check");
        return lantern::CheckContent(options.contentDir) == 0 ? 0 : 1;
    }
    if (command == "run" || command.empty()) {
        if (positional.size() > 1) return Fail("unexpected " + std::string(positional[1]));
        if (!headless && command.empty()) {
            Log::Info("[stillhouse] The windowed game is not built yet; running headless");
        }
        return lantern::RunHeadless(options);
    }
    return Fail("unknown command " + std::string(command));
}
