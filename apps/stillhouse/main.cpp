// stillhouse: the game and its command-line tools.
//
//   stillhouse [--touch]                      play in a window (headless when there is no display)
//   stillhouse --screenshot FILE --frames N   render N frames and write the last as a PNG
//   stillhouse run --headless [options]       the game without a window, printing the log
//   ... --record FILE                          write the played input as a script for --input
//   stillhouse content check                  validate content/
//   stillhouse content fill-guids [FILE...]   give saveable values without a Guid a new one
//   stillhouse save dump FILE | save write JSON FILE   read and write save files
//   stillhouse --version | --help
//
// Common options: --content DIR (default: the source tree's content/), --data-dir DIR.

#include "engine/app/sdl_window.h"
#include "engine/app/window_app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/application.h"
#include "engine/runtime/content_check.h"
#include "engine/runtime/engine_types.h"
#include "engine/runtime/headless_app.h"
#include "fill_guids.h"
#include "game/ads/ads_check.h"
#include "game/ads/ads_types.h"
#include "game/ai/ai_types.h"
#include "game/audio/audio_types.h"
#include "game/autoplay/autoplay.h"
#include "game/interactions/interaction_check.h"
#include "game/interactions/interactions_types.h"
#include "game/inventory/inventory_check.h"
#include "game/inventory/inventory_types.h"
#include "game/language/language_types.h"
#include "game/language/phrase_check.h"
#include "game/player/player_types.h"
#include "game/saving/saving_types.h"
#include "game/scripting/scripting_types.h"
#include "game/services/services_types.h"
#include "game/ui/ui_types.h"
#include "save_commands.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lantern::Log;

constexpr const char* kUsage =
    "usage:\n"
    "  stillhouse [--touch] [--scene NAME] [--size WxH] [--fullscreen] [--record FILE]\n"
    "                                                         play Level_A in a window\n"
    "  stillhouse --screenshot FILE [--frames N] [--scene NAME] [--size WxH] [--overlay]\n"
    "                       [--input FILE] [--seed N]\n"
    "                                                         render N frames, write a PNG\n"
    "  stillhouse run --headless [--scene NAME] [--seconds S] [--dt D] [--seed N]\n"
    "                            [--input FILE] [--record FILE] [--json-log] [--touch]\n"
    "                                                         the game without a window\n"
    "  stillhouse run --headless --autoplay [careless] [--seconds S] [--seed N] ...\n"
    "                                                         play the scene's plan to its end\n"
    "  stillhouse content check                               validate the content folder\n"
    "  stillhouse content fill-guids [FILE...]                give saveable values new Guids\n"
    "  stillhouse save dump FILE                              print a save file as JSON\n"
    "  stillhouse save write JSON FILE                        write a save file from JSON\n"
    "  stillhouse --version\n"
    "options for every command: --content DIR, --data-dir DIR\n";

// Bounds of a headless run: at most a week of game time in frames of at least 0.1 ms, so the
// frame count (seconds / dt) always fits.
constexpr double kMaxSeconds = 7 * 24 * 3600;
constexpr double kMinFrameTime = 0.0001;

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

/// "1280x720" into a width and a height, each 1..16384.
bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    std::uint64_t w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

/// A seed for a run that was given none: different from run to run.
std::uint64_t FreshSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now) % 1000000000ULL;
}

int Fail(const std::string& message) {
    Log::Error("[stillhouse] {0}", message);
    std::fputs(kUsage, stderr);
    return 2;
}

/// `run --autoplay`: the scene's plan played through the input system; 0 when it completes,
/// 1 when it is stuck or the run fails.
int RunAutoplay(lantern::HeadlessOptions options, bool secondsGiven) {
    // Half an hour of play unless --seconds says otherwise.
    if (!secondsGiven) options.seconds = 1800;
    if (options.inputFile) return Fail("--autoplay and --input both play the input; give one");
    Ferrowin::Autoplay::AutoplayResult result;
    const int status = lantern::RunHeadless(options, [&](lantern::World& world) {
        const std::string scene = options.scene.empty() ? world.BuildList().front() : options.scene;
        std::string error;
        if (!Ferrowin::Autoplay::AttachAutoplay(world, options.contentDir, scene, options.seconds,
                                                result, error)) {
            Log::Error("[Autoplay] {0}", error);
            return false;
        }
        return true;
    });
    if (status != 0) return status;
    using Outcome = Ferrowin::Autoplay::AutoplayResult::Outcome;
    if (result.outcome == Outcome::Running)
        Log::Error("[Autoplay] {0}", Ferrowin::Autoplay::StuckLine(result));
    return result.outcome == Outcome::Complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    lantern::RegisterEngineTypes();
    Ferrowin::RegisterServicesTypes();
    Ferrowin::RegisterSavingTypes();
    Ferrowin::RegisterLanguageTypes();
    Ferrowin::RegisterAudioTypes();
    Ferrowin::RegisterInteractionsTypes();
    Ferrowin::RegisterPlayerTypes();
    Ferrowin::RegisterUiTypes();
    Ferrowin::RegisterAdsTypes();
    Ferrowin::Language::RegisterLanguageContentChecks();
    Ferrowin::Interactions::RegisterInteractionContentChecks();
    Ferrowin::RegisterScriptingTypes();
    Ferrowin::RegisterScriptingContentChecks();
    Ferrowin::RegisterAdsContentChecks();
    Ferrowin::RegisterAITypes();
    Ferrowin::RegisterAIContentChecks();
    Ferrowin::RegisterInventoryTypes();
    Ferrowin::InventorySystem::RegisterInventoryContentChecks();

    lantern::HeadlessOptions options;
    const char* envContent = std::getenv("STILLHOUSE_CONTENT");
    options.contentDir = envContent && *envContent ? envContent : STILLHOUSE_CONTENT_DIR;

    lantern::WindowedOptions windowed;
    std::vector<std::string_view> positional;
    bool headless = false;
    bool framesGiven = false;
    bool seedGiven = false;
    bool secondsGiven = false;
    bool autoplay = false;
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
            std::printf("stillhouse %.*s\n",
                        static_cast<int>(lantern::Application::Version().size()),
                        lantern::Application::Version().data());
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--touch") {
            windowed.touch = true;
            options.touch = true;
        } else if (a == "--overlay") {
            windowed.overlay = true;
        } else if (a == "--fullscreen") {
            windowed.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return Fail("--screenshot needs a PNG file");
            windowed.screenshot = std::string(v);
        } else if (a == "--frames") {
            std::uint64_t frames = 0;
            if (!value(v) || !ParseUnsigned(v, frames) || frames < 1 || frames > 100000)
                return Fail("--frames needs a number of frames, 1 to 100000");
            windowed.frames = static_cast<int>(frames);
            framesGiven = true;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, windowed.width, windowed.height))
                return Fail("--size needs WIDTHxHEIGHT in pixels, such as 1280x720");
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
            // Finite and at most a week of game time (inf or 1e30 would never end).
            if (!value(v) || !ParseDouble(v, options.seconds) || !(options.seconds >= 0) ||
                options.seconds > kMaxSeconds)
                return Fail("--seconds needs a number of seconds, 0 to 604800");
            secondsGiven = true;
        } else if (a == "--autoplay") {
            autoplay = true;
            // "careless" (ignore the pursuer) plays the same plan: there is no pursuer yet.
            if (i + 1 < args.size() && args[i + 1] == "careless") ++i;
        } else if (a == "--layout" || a == "--difficulty") {
            return Fail(
                std::string(a) +
                " is not played yet: the level has no layouts or difficulty choice to make");
        } else if (a == "--dt") {
            double dt = 0;
            if (!value(v) || !ParseDouble(v, dt) || !(dt >= kMinFrameTime) || dt > 1)
                return Fail("--dt needs a frame time in seconds, 0.0001 to 1");
            options.dt = static_cast<float>(dt);
        } else if (a == "--seed") {
            if (!value(v) || !ParseUnsigned(v, options.seed))
                return Fail("--seed needs a whole number");
            seedGiven = true;
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return Fail("--record needs a file");
            options.recordFile = std::string(v);
            windowed.recordFile = std::string(v);
        } else if (a == "--input") {
            if (!value(v)) return Fail("--input needs a file");
            options.inputFile = std::string(v);
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option " + std::string(a));
        } else {
            positional.push_back(a);
        }
    }

    // Without --seed a new game draws afresh (layouts, codes, random events); the seed is
    // logged so that --seed replays the run.
    if (!seedGiven) options.seed = FreshSeed();
    const std::string_view command = positional.empty() ? "" : positional[0];
    windowed.contentDir = options.contentDir;
    windowed.dataDir = options.dataDir;
    windowed.scene = options.scene;
    windowed.seed = options.seed;
    windowed.jsonLog = options.jsonLog;
    windowed.dt = options.dt;
    windowed.inputFile = options.inputFile;
    if (windowed.screenshot) {
        if (!command.empty() || headless)
            return Fail("--screenshot takes no command and no --headless");
        return lantern::RunWindowed(windowed);
    }
    if (framesGiven) return Fail("--frames goes with --screenshot");
    if (command == "content") {
        if (positional.size() >= 2 && positional[1] == "fill-guids") {
            return FillGuids(options.contentDir, {positional.begin() + 2, positional.end()});
        }
        if (positional.size() != 2 || positional[1] != "check")
            return Fail("content takes: check, fill-guids");
        return lantern::CheckContent(options.contentDir) == 0 ? 0 : 1;
    }
    if (command == "save") return RunSaveCommand(positional);
    if (command == "run" || command.empty()) {
        if (positional.size() > 1) return Fail("unexpected " + std::string(positional[1]));
        if (!headless && command.empty()) {
            if (lantern::HasDisplay()) return lantern::RunWindowed(windowed);
            Log::Info("[stillhouse] No display to open a window on; running headless");
        }
        if (autoplay) return RunAutoplay(options, secondsGiven);
        return lantern::RunHeadless(options);
    }
    return Fail("unknown command " + std::string(command));
}
