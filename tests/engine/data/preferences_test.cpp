/*
 * Drives Preferences against real files in temporary folders and judges it by what a second
 * instance, or a second process, reads back. The constructor loads the file, the setters change
 * values in memory, and Save or the destructor writes what changed. Tests therefore end a scope to
 * force the write, then open the same path again. Log captures are created before the instance
 * under test, because loading happens in its constructor and reports its problems there.
 */
#include "engine/data/preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable while alive.
class ScopedEnvironment {
public:
    // The name is kept as a bare pointer, so it must outlive this object; the value is handed to
    // setenv and need not.
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is removed again rather than left as an empty string, since
    // getenv tells the two apart.
    ~ScopedEnvironment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier contents. The temporary stream closes at the end of the statement, so the
// text is in the file before the next step reads it. The parent folder must already exist.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Every entry is listed, which makes a leftover temporary file show up as an extra name.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Preferences, ValuesOfEveryKindSurviveASecondInstance) {
    lantern::test::TempDir folder("stillhouse-prefs");
    // Neither "missing" nor "folders" exists yet, so Save has to create the whole chain of parent
    // folders.
    const fs::path path = folder.Path() / "missing" / "folders" / "prefs.json";
    {
        Preferences prefs(path);
        prefs.SetInt("volume", 7);
        prefs.SetInt("lowest", std::numeric_limits<int>::min());
        prefs.SetInt("highest", std::numeric_limits<int>::max());
        prefs.SetFloat("sensitivity", 2.5f);
        prefs.SetString("name", "Алиса \"the\" \\ \n");
        prefs.SetString("", "empty key");
        prefs.SetString("empty", "");
        // A key holds one value of one kind. Setting a string over the int must drop the int, or
        // the file would hold the key in two sections.
        prefs.SetInt("kind changes", 1);
        prefs.SetString("kind changes", "now a string");
        prefs.SetInt("deleted", 3);
        prefs.DeleteKey("deleted");
        ASSERT_TRUE(prefs.Save());
    }
    // Exactly one entry shows that saving leaves no helper file beside the result.
    EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"prefs.json"});

    Preferences again(path);
    EXPECT_EQ(again.Path(), path);
    EXPECT_EQ(again.GetInt("volume"), 7);
    EXPECT_EQ(again.GetInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetInt("highest"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetFloat("sensitivity"), 2.5f);
    EXPECT_EQ(again.GetString("name"), "Алиса \"the\" \\ \n");
    EXPECT_EQ(again.GetString(""), "empty key");
    EXPECT_TRUE(again.HasKey("empty"));
    // A stored empty string counts as a value, so the default passed here must not replace it.
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetString("kind changes"), "now a string");
    EXPECT_EQ(again.GetInt("kind changes", -5), -5);
    EXPECT_FALSE(again.HasKey("deleted"));

    // Clearing is a change like any other: it reaches the file through Save, and the third
    // instance proves that from disk while this one is still alive.
    again.DeleteAll();
    ASSERT_TRUE(again.Save());
    Preferences emptied(path);
    EXPECT_FALSE(emptied.HasKey("volume"));
    EXPECT_FALSE(emptied.HasKey("name"));
}

TEST(Preferences, KeyOfAnotherKindReadsAsTheDefault) {
    lantern::test::TempDir folder("stillhouse-prefs");
    Preferences prefs(folder.Path() / "prefs.json");
    prefs.SetInt("int", 5);
    prefs.SetFloat("float", 1.5f);
    prefs.SetString("string", "text");

    // Tries every getter on every key. For "float", GetInt gives its default 42, GetFloat gives
    // the stored 1.5 and GetString gives "default": values are not converted between kinds.
    for (const char* key : {"int", "float", "string", "absent"}) {
        SCOPED_TRACE(key);
        // Makes the comparisons below compare text; two const char pointers would be compared by
        // address.
        const std::string name = key;
        EXPECT_EQ(prefs.HasKey(key), name != "absent");
        EXPECT_EQ(prefs.GetInt(key, 42), name == "int" ? 5 : 42);
        EXPECT_EQ(prefs.GetFloat(key, 4.25f), name == "float" ? 1.5f : 4.25f);
        EXPECT_EQ(prefs.GetString(key, "default"), name == "string" ? "text" : "default");
    }
    // With no default passed, an absent key reads as zero or as an empty string.
    EXPECT_EQ(prefs.GetInt("absent"), 0);
    EXPECT_EQ(prefs.GetFloat("absent"), 0.f);
    EXPECT_EQ(prefs.GetString("absent"), "");
}

TEST(Preferences, ReadsAHandWrittenFile) {
    lantern::test::TempDir folder("stillhouse-prefs");
    const fs::path path = folder.Path() / "prefs.json";
    // Covers forms a person may write: a comment, a whole number in "floats", and infinities as
    // strings because JSON has no number for them.
    WriteText(path, R"({
        // comments are allowed
        "ints": {"quality": 2},
        "floats": {"whole": 3, "far": "inf", "near": "-inf", "fraction": 0.25},
        "strings": {"language": "ru"}
    })");
    lantern::test::LogCapture capture;
    Preferences prefs(path);
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_EQ(prefs.GetInt("quality"), 2);
    EXPECT_EQ(prefs.GetFloat("whole"), 3.f);
    EXPECT_EQ(prefs.GetFloat("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("near"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("fraction"), 0.25f);
    EXPECT_EQ(prefs.GetString("language"), "ru");
}

TEST(Preferences, UnusableFileGivesDefaultsAndOneErrorAndIsKeptAsideForAFreshOne) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // none: no file at all
        const char* problem;                  // part of the error line; none: no error
    };
    // An existing file of zero bytes is a different case from no file: the first is an error, the
    // second a normal first run.
    const Case cases[] = {
        {"missing", std::nullopt, nullptr},
        {"empty", "", "empty"},
        {"not JSON", R"({"ints": {"a": )", "not valid JSON"},
        {"top level not an object", "[1, 2]", "top level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lantern::test::TempDir folder("stillhouse-prefs");
        const fs::path path = folder.Path() / "prefs.json";
        if (c.contents) WriteText(path, *c.contents);
        {
            lantern::test::LogCapture capture;
            Preferences prefs(path);
            if (c.problem) {
                ASSERT_EQ(capture.Errors().size(), 1u);
                EXPECT_NE(capture.Errors()[0].find(path.string()), std::string::npos)
                    << capture.Errors()[0];
                EXPECT_NE(capture.Errors()[0].find(c.problem), std::string::npos)
                    << capture.Errors()[0];
            } else {
                EXPECT_TRUE(capture.Errors().empty());
            }
            // The broken JSON text does mention "a", but nothing is salvaged from a file that
            // fails to parse.
            EXPECT_FALSE(prefs.HasKey("a"));

            // The unusable file is kept aside for someone to look at, and a fresh one written.
            EXPECT_TRUE(prefs.Save());
            // Nothing was set yet, but Save still writes a fresh file when an unusable one was
            // found. For the missing file there is nothing to write, so none appears.
            EXPECT_EQ(fs::exists(path), c.contents.has_value());
            if (c.contents) {
                EXPECT_EQ(ReadText(folder.Path() / "prefs.json.bad"), *c.contents);
                // The error logged at load already names the file kept aside, so the one line
                // tells where the old contents are.
                EXPECT_NE(capture.Errors()[0].find("prefs.json.bad"), std::string::npos);
            }

            prefs.SetInt("written", 1);
            EXPECT_TRUE(prefs.Save());
            // Neither save may add an error to the one from loading.
            EXPECT_EQ(capture.Errors().size(), c.problem ? 1u : 0u);
        }
        const std::vector<std::string> expected =
            c.contents ? std::vector<std::string>{"prefs.json", "prefs.json.bad"}
                       : std::vector<std::string>{"prefs.json"};
        EXPECT_EQ(FolderEntries(folder.Path()), expected);
        // The replacement file must load cleanly, so this capture starts empty after the first
        // instance is gone.
        lantern::test::LogCapture capture;
        Preferences again(path);
        EXPECT_TRUE(capture.Errors().empty());
        EXPECT_EQ(again.GetInt("written"), 1);
        EXPECT_FALSE(again.HasKey("a"));
    }
}

TEST(Preferences, BadMembersAreLeftOutAndNamedWhileTheGoodKeysStay) {
    struct Case {
        const char* name;
        const char* contents;  // besides the good "ints"."good": 7
        const char* problem;   // part of the info line
    };
    // Every case adds one bad member. 1e39 is above the largest float, about 3.4e38, and
    // 0x3f800000 holds the bits of 1.0, so it is refused as a NaN. In the last case "good" is
    // already an int, and the string of the same name is the one left out.
    const Case cases[] = {
        {"unknown section", R"("colours": {"a": 1})", "unexpected member \"colours\""},
        {"section not an object", R"("floats": [1])", "\"floats\" is not an object"},
        {"float as a truth value", R"("strings": {"x": "y"}, "floats": {"a": true})",
         "\"floats\".\"a\" is not a float"},
        {"string as a number", R"("strings": {"a": 2147483648})",
         "\"strings\".\"a\" is not a string"},
        {"float out of range", R"("floats": {"a": 1e39})", "\"floats\".\"a\" is not a float"},
        {"NaN bits that are a number", R"("floats": {"a": "nan:0x3f800000"})", "\"floats\".\"a\""},
        {"key in two sections", R"("strings": {"good": "x"})",
         "\"strings\".\"good\": the key appears"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lantern::test::TempDir folder("stillhouse-prefs");
        const fs::path path = folder.Path() / "prefs.json";
        // Splices the case into a file that already has one good and one bad int. The first case
        // gives {"ints": {"good": 7, "bad": 1.5}, "colours": {"a": 1}}.
        WriteText(path, std::string(R"({"ints": {"good": 7, "bad": 1.5}, )") + c.contents + "}");
        lantern::test::LogCapture capture;
        Preferences prefs(path);
        EXPECT_TRUE(capture.Errors().empty());
        const std::vector<std::string> infos = capture.Infos();
        // True if a single info line has both the file's path with "left out" and the given part;
        // finding them on two different lines is not enough.
        auto said = [&](const std::string& part) {
            return std::any_of(infos.begin(), infos.end(), [&](const std::string& line) {
                return line.find(path.string() + ": left out ") != std::string::npos &&
                       line.find(part) != std::string::npos;
            });
        };
        // One line for "bad", which is in every file, and one for the case's own member.
        EXPECT_EQ(infos.size(), 2u);
        EXPECT_TRUE(said("\"ints\".\"bad\" is not an int"));
        EXPECT_TRUE(said(c.problem));
        EXPECT_EQ(prefs.GetInt("good"), 7);
        EXPECT_FALSE(prefs.HasKey("bad"));
        EXPECT_FALSE(prefs.HasKey("a"));
        prefs.SetInt("written", 1);
        EXPECT_TRUE(prefs.Save());
        // A file with some bad members is still usable, so unlike an unparsable one it is not kept
        // aside as "prefs.json.bad".
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"prefs.json"});
        Preferences again(path);
        EXPECT_EQ(again.GetInt("good"), 7);
        EXPECT_EQ(again.GetInt("written"), 1);
    }
}

TEST(Preferences, SavesOnlyWhatChangedAndTheDestructorSavesTheRest) {
    lantern::test::TempDir folder("stillhouse-prefs");
    const fs::path path = folder.Path() / "prefs.json";
    {
        // With no file and no change, neither Save nor the destructor may create one.
        Preferences untouched(path);
        EXPECT_TRUE(untouched.Save());
    }
    EXPECT_FALSE(fs::exists(path));

    {
        // There is no call to Save here: the values reach the file when the scope ends.
        Preferences prefs(path);
        prefs.SetInt("a", 1);
        prefs.SetFloat("zero", -0.f);
    }
    Preferences prefs(path);
    EXPECT_EQ(prefs.GetInt("a"), 1);

    // Another writer replaces the file; setting the values it was loaded with is no change.
    const std::string otherWriter = R"({"ints": {"a": 2}})";
    WriteText(path, otherWriter);
    prefs.SetInt("a", 1);
    prefs.SetFloat("zero", -0.f);
    EXPECT_TRUE(prefs.Save());
    // Had Save written anything, the file would hold 1 for "a" again. The other writer's text
    // still being there proves that no write took place.
    EXPECT_EQ(ReadText(path), otherWriter);

    // +0 and -0 compare equal but are different values to keep.
    prefs.SetFloat("zero", 0.f);
    EXPECT_TRUE(prefs.Save());
    Preferences again(path);
    // One real change writes the whole set held in memory, so "a" is 1 again and the other
    // writer's 2 is gone.
    EXPECT_EQ(again.GetInt("a"), 1);
    // The default -1 has its sign bit set, so a lost key fails this check just as a stored -0
    // would.
    EXPECT_FALSE(std::signbit(again.GetFloat("zero", -1.f)));
}

TEST(Preferences, FailedSaveLogsOneErrorAndKeepsTheChangesUnsaved) {
    lantern::test::TempDir folder("stillhouse-prefs");
    const fs::path blocker = folder.Path() / "data";
    // A regular file takes the place of the parent folder, so the folder cannot be created and the
    // save must fail.
    WriteText(blocker, "a file where the folder should be");
    const fs::path path = blocker / "prefs.json";

    lantern::test::LogCapture capture;
    Preferences prefs(path);
    // Loading from such a path may log something too. Counting first lets the test demand exactly
    // one more error from the save.
    const std::size_t loadErrors = capture.Errors().size();
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(capture.Errors().size(), loadErrors + 1);
    EXPECT_NE(capture.Errors().back().find(path.string()), std::string::npos);

    // With the obstacle gone, the same instance saves "a" without it being set again, which shows
    // that the failed save kept the change pending.
    fs::remove(blocker);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(path).GetInt("a"), 1);
}

TEST(Preferences, FloatsReadBackWithTheSameBits) {
    using Limits = std::numeric_limits<float>;
    // Mixes values that need many digits, both zeros, the limits of normal and denormal numbers,
    // infinities and NaNs. Text output with too few digits or without NaN bits would lose some of
    // them.
    const float cases[] = {
        0.1f,
        1e-38f,
        -0.0f,
        0.0f,
        3.4e38f,
        1.0f / 3.0f,
        16777215.f,
        Limits::max(),
        Limits::lowest(),
        Limits::min(),
        Limits::denorm_min(),
        -Limits::denorm_min(),
        Limits::epsilon(),
        Limits::infinity(),
        -Limits::infinity(),
        Limits::quiet_NaN(),
        std::bit_cast<float>(0xffc00001u),  // negative NaN with a payload
        std::bit_cast<float>(0x7fa00000u),  // signalling NaN
    };
    lantern::test::TempDir folder("stillhouse-prefs");
    const fs::path path = folder.Path() / "prefs.json";
    {
        Preferences prefs(path);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            prefs.SetFloat(fmt::format("f{0}", i), cases[i]);
        }
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Compares bits instead of floats: a NaN is unequal even to itself, and +0 equals -0, so
        // == would reject good results and accept a wrong sign.
        const auto expected = std::bit_cast<std::uint32_t>(cases[i]);
        SCOPED_TRACE(testing::Message() << "bits 0x" << std::hex << expected);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.GetFloat(fmt::format("f{0}", i))), expected);
    }
}

// Names the file for the child run of ValuesSurviveASecondProcess.
constexpr const char* kChildPathVariable = "STILLHOUSE_TEST_PREFERENCES_CHILD";

// Runs only as the child process of Preferences.ValuesSurviveASecondProcess.
TEST(PreferencesChildProcess, ReadsTheParentsValueAndWritesItsOwn) {
    // The variable is set by the parent test for its child, so an ordinary run of all tests skips
    // this one.
    const char* path = std::getenv(kChildPathVariable);
    if (path == nullptr)
        GTEST_SKIP() << "runs as the child of Preferences.ValuesSurviveASecondProcess";
    Preferences prefs(path);
    // A failed ASSERT returns at once, before anything is set, so the file stays as the parent
    // wrote it and the child exits with a failure.
    ASSERT_EQ(prefs.GetString("writer"), "parent");
    prefs.SetInt("fromChild", prefs.GetInt("fromParent") + 1);
    prefs.SetString("writer", "child");
    // The destructor saves.
}

TEST(Preferences, ValuesSurviveASecondProcess) {
    lantern::test::TempDir folder("stillhouse-prefs");
    const fs::path path = folder.Path() / "prefs.json";
    {
        Preferences prefs(path);
        prefs.SetInt("fromParent", 41);
        prefs.SetString("writer", "parent");
        ASSERT_TRUE(prefs.Save());
    }

    // Set before the fork so that the new program inherits it through its environment.
    ScopedEnvironment childPath(kChildPathVariable, path.string());
    // On Linux this link leads to the running executable, so the child is this same test binary,
    // narrowed by the filter to one test.
    std::string program = "/proc/self/exe";
    std::string filter =
        "--gtest_filter=PreferencesChildProcess.ReadsTheParentsValueAndWritesItsOwn";
    // execv wants writable strings and a null at the end of the array. The two strings must live
    // until the call.
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // If execv succeeds it does not return. If it fails, _exit ends the copy at once, without
    // running the parent's exit handlers or remaining tests, and 127 makes the status check fail.
    if (child == 0) {
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Preferences prefs(path);
    // 41 from the parent plus 1. This also catches a child that skipped its test, which would exit
    // with 0 but leave no "fromChild".
    EXPECT_EQ(prefs.GetInt("fromChild"), 42);
    EXPECT_EQ(prefs.GetString("writer"), "child");
}

}  // namespace
}  // namespace lantern
