// The pursuer end to end, through the game program: the demo house with its scripted player,
// and what `stillhouse content check` reports about bad pursuer data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

std::string SourceDir() { return std::getenv("STILLHOUSE_SOURCE_DIR"); }

Outcome Stillhouse(std::vector<std::string> args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::string binary =
            std::string(std::getenv("STILLHOUSE_BINARY_DIR")) + "/apps/stillhouse/stillhouse";
        std::vector<char*> argv{binary.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Outcome run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string WithoutBakeTime(const std::string& log) {
    return std::regex_replace(log, std::regex(R"(polygons in [0-9.]+ ms)"), "polygons in ? ms");
}

Outcome RunDemo() {
    lantern::test::TempDir data;
    return Stillhouse({"run", "--headless", "--scene", "PursuerDemo", "--input",
                       SourceDir() + "/content/input/pursuer_demo.txt", "--seed", "7", "--seconds",
                       "45", "--data-dir", data.Path().string()});
}

TEST(PursuerDemo, TheHostsStatesComeInTheDesignedOrderAndASecondRunPrintsTheSameLog) {
    const Outcome first = RunDemo();
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<std::string> inOrder = {
        "[AILogic] 0.22 s: off -> look around",
        "s: look around -> patrol",
        "s: look around -> noise check",
        "s: noise check -> chase (suspense music)",
        "s: chase -> lost sight",
        "s: lost sight -> last-place search",
        "s: last-place search -> look around (gave up, calm music)",
        "s: look around -> patrol",
        "s: trap dropped at",
        "-> chase (suspense music)",
        "Game Over: caught: game over",  // the catch event, then the stop
        "s: chase -> off (caught)",
        "Catch!",
    };
    std::size_t at = 0;
    for (const auto& line : inOrder) {
        const auto found = first.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                            << first.output;
        at = found + line.size();
    }
    EXPECT_THAT(first.output, Not(HasSubstr("error")));
    // The music follows: suspense up while chasing, ambient back once he gave up.
    EXPECT_THAT(first.output, HasSubstr("Suspense Music 0.20"));

    // Everything but the navigation bake's wall-clock time repeats exactly.
    const Outcome second = RunDemo();
    EXPECT_EQ(WithoutBakeTime(second.output), WithoutBakeTime(first.output));
}

TEST(PursuerDemo, ContentCheckReportsThePursuerDataItCanSeeWithoutRunning) {
    lantern::test::TempDir content;
    auto write = [&](const std::string& relative, const std::string& text) {
        const auto path = content.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    write(
        "project.json",
        R"({"scenes": ["Broken"], "layers": {"0": "Default"}, "tags": ["Untagged", "Player", "AI"]})");
    write("resources/Localization/Localization.txt", "");
    write("scenes/Broken.json", R"({"objects": [
      {"name": "Floor", "pos": [0, -0.1, 0], "components": [{"type": "Lantern.BoxCollider", "size": [10, 0.2, 10]}]},
      {"id": "far", "name": "Far Away", "pos": [0, 0, 40]},
      {"id": "host", "name": "Host", "tag": "AI", "components": [
        {"type": "Lantern.NavMeshAgent"},
        {"type": "AIFieldOfView"},
        {"type": "AIMovementSpeed", "difficulty": [{"_name": "Easy"}, {"_name": "Medium"}]},
        {"type": "AILogic", "scriptMovementSpeed": "host", "scriptFieldOfView": "host", "wayPoints": ["far"]}]},
      {"name": "Menu", "components": [{"type": "DropDownDifficult", "scriptAIMovementSpeed": "host"}]},
      {"name": "Harder", "components": [{"type": "Lantern.DelayedEvent", "onTime": [
        {"target": "host", "component": "AIMovementSpeed", "call": "SetSpeedsByName", "arg": "Hardest"}]}]},
      {"name": "Pot", "components": [{"type": "AIMakeNoise"}]}
    ]})");
    const Outcome check = Stillhouse({"content", "check", "--content", content.Path().string()});
    EXPECT_EQ(check.status, 1);
    for (
        const char* problem :
        {"scenes/Broken.json: 'Host': AILogic: spawnPoints is empty",
         "scenes/Broken.json: 'Host': AILogic: wayPoints[0] 'Far Away' at (0.00, 0.00, 40.00) is off the navigation mesh",
         "scenes/Broken.json: 'Host': AILogic: playerTarget is not set and no object is tagged \"Player\"",
         "scenes/Broken.json: 'Menu': DropDownDifficult: the speed sets of 'Host' have no \"Ghost\"",
         "scenes/Broken.json: 'Menu': DropDownDifficult: the speed sets of 'Host' have no \"Extreme\"",
         "scenes/Broken.json: 'Harder': calls SetSpeedsByName(\"Hardest\") but 'Host' has no such speed set",
         "scenes/Broken.json: 'Pot': AIMakeNoise: pointNoise is not set"}) {
        EXPECT_THAT(check.output, HasSubstr(problem));
    }
    EXPECT_THAT(check.output, Not(HasSubstr("have no \"Medium\"")));
}

}  // namespace
