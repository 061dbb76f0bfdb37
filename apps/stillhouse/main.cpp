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
#include "engine/demo/register_demo.h"
#include "engine/runtime/application.h"
#include "engine/runtime/content_check.h"
#include "engine/runtime/headless_app.h"
#include "engine/runtime/run.h"
#include "fill_guids.h"
#include "game/autoplay/autoplay.h"
#include "game/register_game.h"
#include "game/scripting/saved_layout.h"
#include "save_commands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
    "  stillhouse run --headless --autoplay [careless] [--difficulty NAME] [--seconds S]\n"
    "                            [--seed N] ...               play the scene's plan to its end\n"
    "  stillhouse content check                               validate the content folder\n"
    "  stillhouse content fill-guids [FILE...]                give saveable values new Guids\n"
    "  stillhouse save dump FILE                              print a save file as JSON\n"
    "  stillhouse save write JSON FILE                        write a save file from JSON\n"
    "  stillhouse --version\n"
    "options for every command: --content DIR, --data-dir DIR\n"
    "options for every game run: --layout A|B|C (the item layout of every new game)\n";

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
int RunAutoplay(lantern::RunOptions options, bool secondsGiven,
                const Ferrowin::Autoplay::AutoplayOptions& autoplay,
                const lantern::WorldSetup& setup) {
    // Half an hour of play unless --seconds says otherwise.
    if (!secondsGiven) options.seconds = 1800;
    if (options.inputFile) return Fail("--autoplay and --input both play the input; give one");
    Ferrowin::Autoplay::AutoplayResult result;
    const int status = lantern::RunHeadless(options, [&](lantern::World& world) {
        if (!setup(world)) return false;
        const std::string scene = options.scene.empty() ? world.BuildList().front() : options.scene;
        std::string error;
        if (!Ferrowin::Autoplay::AttachAutoplay(world, options.contentDir, scene, options.seconds,
                                                autoplay, result, error)) {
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

/// What the command line says: the run's options and what only this program looks at.
struct CommandLine {
    lantern::RunOptions run;
    std::vector<std::string_view> positional;
    bool headless = false;
    bool framesGiven = false;
    bool seedGiven = false;
    bool secondsGiven = false;
    bool autoplay = false;
    Ferrowin::Autoplay::AutoplayOptions autoplayOptions;
    int forcedLayout = -1;  ///< --layout: the item layout of every new game (0 = A)
};

/// What every run adds to its world: the layout of `--layout` for its new games (-1: none).
lantern::WorldSetup RunSetup(int forcedLayout) {
    return [forcedLayout](lantern::World& world) {
        if (forcedLayout >= 0)
            world.AddSystem(std::make_unique<Ferrowin::ForcedLayout>(forcedLayout));
        return true;
    };
}

/// The arguments, taken one at a time by the options that have a value.
class Arguments {
public:
    Arguments(const std::vector<std::string_view>& args, std::size_t& at)
        : m_args(args), m_at(at) {}
    /// The next argument as the option's value; false when there is none.
    bool Value(std::string_view& out) {
        if (m_at + 1 >= m_args.size()) return false;
        out = m_args[++m_at];
        return true;
    }
    /// The next argument as a text or path value (`nonEmpty`: an empty one is refused).
    template <typename T>
    bool Text(T& out, bool nonEmpty = false) {
        std::string_view v;
        if (!Value(v) || (nonEmpty && v.empty())) return false;
        out = std::string(v);
        return true;
    }
    /// Takes the next argument if it is `word`.
    bool TakeIf(std::string_view word) {
        if (m_at + 1 >= m_args.size() || m_args[m_at + 1] != word) return false;
        ++m_at;
        return true;
    }

private:
    const std::vector<std::string_view>& m_args;
    std::size_t& m_at;
};

/// Sets a switch option's flag.
bool Switch(bool& flag) {
    flag = true;
    return true;
}

/// One command-line option: its name, the error printed (with the usage) when `read` returns
/// false, and `read`, which takes its value (if any) and sets what it sets. Adding an option is
/// one row of kOptions (and its line in kUsage); a run option's field lives in
/// lantern::RunOptions, a field only this program reads in CommandLine.
struct Option {
    std::string_view name;
    std::string_view error;
    bool (*read)(CommandLine&, Arguments&);
};

const Option kOptions[] = {
    {"--headless", "", [](CommandLine& c, Arguments&) { return Switch(c.headless); }},
    {"--touch", "", [](CommandLine& c, Arguments&) { return Switch(c.run.touch); }},
    {"--overlay", "", [](CommandLine& c, Arguments&) { return Switch(c.run.overlay); }},
    {"--fullscreen", "", [](CommandLine& c, Arguments&) { return Switch(c.run.fullscreen); }},
    {"--screenshot", "--screenshot needs a PNG file",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.screenshot, true); }},
    {"--frames", "--frames needs a number of frames, 1 to 100000",
     [](CommandLine& c, Arguments& a) {
         std::string_view v;
         std::uint64_t frames = 0;
         if (!a.Value(v) || !ParseUnsigned(v, frames) || frames < 1 || frames > 100000)
             return false;
         c.run.frames = static_cast<int>(frames);
         c.framesGiven = true;
         return true;
     }},
    {"--size", "--size needs WIDTHxHEIGHT in pixels, such as 1280x720",
     [](CommandLine& c, Arguments& a) {
         std::string_view v;
         return a.Value(v) && ParseSize(v, c.run.width, c.run.height);
     }},
    {"--json-log", "", [](CommandLine& c, Arguments&) { return Switch(c.run.jsonLog); }},
    {"--content", "--content needs a folder",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.contentDir); }},
    {"--data-dir", "--data-dir needs a folder",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.dataDir); }},
    {"--scene", "--scene needs a scene name",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.scene); }},
    {"--seconds", "--seconds needs a number of seconds, 0 to 604800",
     [](CommandLine& c, Arguments& a) {
         // Finite and at most a week of game time (inf or 1e30 would never end).
         std::string_view v;
         if (!a.Value(v) || !ParseDouble(v, c.run.seconds) || !(c.run.seconds >= 0) ||
             c.run.seconds > kMaxSeconds)
             return false;
         c.secondsGiven = true;
         return true;
     }},
    {"--autoplay", "",
     [](CommandLine& c, Arguments& a) {
         c.autoplay = true;
         c.autoplayOptions.careless = a.TakeIf("careless");
         return true;
     }},
    {"--layout", "--layout needs A, B or C",
     [](CommandLine& c, Arguments& a) {
         std::string_view v;
         if (!a.Value(v) || v.size() != 1 || v[0] < 'A' || v[0] > 'C') return false;
         c.forcedLayout = v[0] - 'A';
         return true;
     }},
    {"--difficulty", "--difficulty needs the name of a difficulty, such as Medium",
     [](CommandLine& c, Arguments& a) { return a.Text(c.autoplayOptions.difficulty, true); }},
    {"--dt", "--dt needs a frame time in seconds, 0.0001 to 1",
     [](CommandLine& c, Arguments& a) {
         std::string_view v;
         double dt = 0;
         if (!a.Value(v) || !ParseDouble(v, dt) || !(dt >= kMinFrameTime) || dt > 1) return false;
         c.run.dt = static_cast<float>(dt);
         return true;
     }},
    {"--seed", "--seed needs a whole number",
     [](CommandLine& c, Arguments& a) {
         std::string_view v;
         if (!a.Value(v) || !ParseUnsigned(v, c.run.seed)) return false;
         c.seedGiven = true;
         return true;
     }},
    {"--record", "--record needs a file",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.recordFile, true); }},
    {"--input", "--input needs a file",
     [](CommandLine& c, Arguments& a) { return a.Text(c.run.inputFile); }},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    Ferrowin::RegisterGameModules();
    lantern::RegisterEngineDemo();
    Ferrowin::RegisterGameContentChecks();

    CommandLine line;
    const char* envContent = std::getenv("STILLHOUSE_CONTENT");
    line.run.contentDir = envContent && *envContent ? envContent : STILLHOUSE_CONTENT_DIR;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("stillhouse %.*s\n",
                        static_cast<int>(lantern::Application::Version().size()),
                        lantern::Application::Version().data());
            return 0;
        }
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [a](const Option& o) { return o.name == a; });
        if (option != std::end(kOptions)) {
            Arguments rest(args, i);
            if (!option->read(line, rest)) return Fail(std::string(option->error));
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option " + std::string(a));
        } else {
            line.positional.push_back(a);
        }
    }

    lantern::RunOptions& options = line.run;
    const std::vector<std::string_view>& positional = line.positional;
    // Without --seed a new game draws afresh (layouts, codes, random events); the seed is
    // logged so that --seed replays the run.
    if (!line.seedGiven) options.seed = FreshSeed();
    const std::string_view command = positional.empty() ? "" : positional[0];
    if (options.screenshot) {
        if (!command.empty() || line.headless)
            return Fail("--screenshot takes no command and no --headless");
        return lantern::RunWindowed(options, RunSetup(line.forcedLayout));
    }
    if (line.framesGiven) return Fail("--frames goes with --screenshot");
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
        if (!line.headless && command.empty()) {
            if (lantern::HasDisplay())
                return lantern::RunWindowed(options, RunSetup(line.forcedLayout));
            Log::Info("[stillhouse] No display to open a window on; running headless");
        }
        if (line.autoplay)
            return RunAutoplay(options, line.secondsGiven, line.autoplayOptions,
                               RunSetup(line.forcedLayout));
        if (!line.autoplayOptions.difficulty.empty())
            return Fail("--difficulty is chosen by the autoplay run (--autoplay)");
        return lantern::RunHeadless(options, RunSetup(line.forcedLayout));
    }
    return Fail("unknown command " + std::string(command));
}
