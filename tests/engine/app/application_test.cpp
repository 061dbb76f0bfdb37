/*
 * Tests the application's link to the desktop: opening URLs, choosing the folder for persistent
 * data, reading the system language and reporting the version. Link tests use a small shell script
 * as the opener; it records its arguments in a file named by an environment variable, and the test
 * waits for that file. Scoped helpers change the current folder and the environment and put them
 * back. These belong to the whole process, so the tests must not run side by side in threads.
 */
#include "engine/runtime/application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;

// Makes `folder` the current folder while alive.
class ScopedCurrentFolder {
public:
    // The old folder is read in the initialiser, before the body changes it.
    explicit ScopedCurrentFolder(const fs::path& folder) : m_old(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// Sets (or, given none, unsets) an environment variable while alive.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied at once, since setenv may invalidate the pointer getenv
        // returned. With no old value m_old stays empty, which tells the destructor to unset the
        // variable.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals or
    // a constant.
    const char* m_name;
    std::optional<std::string> m_old;
};

void WriteText(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so a script written here is
    // complete before anything runs it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, and the result is compared with a sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// Waits until `path` exists. Woken by the file system on every file created or renamed into the
// folder; the timeout only stops a broken run from hanging.
bool WaitForFile(const fs::path& path) {
    // Non-blocking, so that the read loop below ends once the queue is empty.
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) {
        ADD_FAILURE() << "inotify_init1 failed";
        return false;
    }
    ::inotify_add_watch(watch, path.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
    constexpr int kTimeoutMilliseconds = 10000;
    // Checked only after the watch is in place. The other way round, a file created between the
    // check and the watch would be missed and the wait would run to its timeout.
    bool found = fs::exists(path);
    // Other files in the folder also cause wake-ups, for example the ".part" file, so the path is
    // looked for again after each one. The count bounds the loop.
    for (int wakeups = 0; !found && wakeups < 100; ++wakeups) {
        pollfd ready{watch, POLLIN, 0};
        // Zero means the timeout passed and a negative result means an error; both end the wait
        // with the file not found.
        if (::poll(&ready, 1, kTimeoutMilliseconds) <= 0) break;
        char events[4096];
        // Empties the queue without looking at the events; otherwise the next poll would return at
        // once for old ones.
        while (::read(watch, events, sizeof events) > 0) {
        }
        found = fs::exists(path);
    }
    ::close(watch);
    return found;
}

// Names the file the test opener writes its arguments to.
constexpr const char* kRecordVariable = "STILLHOUSE_TEST_OPENER_RECORD";

// Writes its arguments one per line, then renames the record into place so that it appears whole.
constexpr const char* kOpenerScript = R"(#!/bin/sh
printf '%s\n' "$@" > "$STILLHOUSE_TEST_OPENER_RECORD.part" &&
mv "$STILLHOUSE_TEST_OPENER_RECORD.part" "$STILLHOUSE_TEST_OPENER_RECORD"
)";

// Runs in its own temporary folder, which is also the current folder: a link that reached a shell
// would leave a file "owned" there.
class ApplicationOpenURL : public testing::Test {
protected:
    // The opener is given by absolute path, so finding it depends on neither PATH nor the current
    // folder.
    ApplicationOpenURL() : m_currentFolder(m_folder.Path()) {
        WriteOpener(m_folder.Path() / "opener");
        m_app.SetUrlOpener((m_folder.Path() / "opener").string());
    }

    static void WriteOpener(const fs::path& path) {
        WriteText(path, kOpenerScript);
        // The script is started as a program, so it needs the execute permission that a newly
        // written file lacks.
        fs::permissions(path, fs::perms::owner_all);
    }

    // waitpid returns -1 with ECHILD only if this process has no children at all. A running child
    // would give 0 and a finished one its process id, so this proves that OpenURL leaves nothing
    // behind to be reaped.
    static void ExpectNoChildLeft() {
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    // Members are destroyed in reverse order, so the old current folder is restored before the
    // temporary folder object goes.
    lantern::test::TempDir m_folder{"stillhouse-app"};
    ScopedCurrentFolder m_currentFolder;
    Application m_app;
};

// Every link is tried with its own record file and log capture. An accepted link must reach the
// opener unchanged as one argument; a refused one must give false and a single information line.
TEST_F(ApplicationOpenURL, PassesWebAndMailLinksAsOneArgumentAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string link;
        bool opens;
        const char* logged;  // how a refused link appears in the log line
    };
    // Refused links are logged with control, invisible and invalid characters written as escapes.
    // The NUL row passes a length of 11 because a plain literal would end at the NUL, and the row
    // with the invalid byte splits its literal because the following b would be read as another
    // hex digit.
    const Case cases[] = {
        {"semicolon", "https://example.org/a;touch${IFS}owned", true, nullptr},
        {"command substitution", "https://example.org/$(touch${IFS}owned)", true, nullptr},
        {"quotes, pipes, redirection", "http://example.org/`touch${IFS}owned`'\"|cat>owned&", true,
         nullptr},
        {"upper-case scheme", "HTTPS://EXAMPLE.ORG", true, nullptr},
        {"mail", "mailto:a@b.c", true, nullptr},
        {"local file", "file:///etc/passwd", false, "file:///etc/passwd"},
        {"script", "javascript:alert(1)", false, "javascript:alert(1)"},
        {"other scheme", "ftp://x", false, "ftp://x"},
        {"empty", "", false, ""},
        {"scheme alone", "https://", false, "https://"},
        {"new line", "https://a\nb", false, "https://a\\nb"},
        {"NUL", std::string("https://a\0b", 11), false, "https://a\\x00b"},
        {"C1 control", "https://a\u0085b", false, "https://a\\u0085b"},
        {"option before the link", "--help https://x", false, "--help https://x"},
        {"space", "https://a b", false, "https://a b"},
        {"no-break space", "https://a\u00a0b", false, "https://a\\u00a0b"},
        {"right-to-left override", "https://a\u202egpj.exe", false, "https://a\\u202egpj.exe"},
        {"zero-width space", "https://a\u200bb", false, "https://a\\u200bb"},
        {"tag character", "https://a\U000E0041b", false, "https://a\\ue0041b"},
        {"not UTF-8",
         "https://a\xff"
         "b",
         false, "https://a\\xffb"},
        {"other letters", "https://пример.рф/путь", true, nullptr},
        {"mail with subject and body", "mailto:a@b.c?subject=Hi&Body=Text", true, nullptr},
        {"mail attachment", "mailto:a@b.c?attach=/etc/passwd", false,
         "mailto:a@b.c?attach=/etc/passwd"},
        {"mail added recipient", "mailto:a@b.c?subject=x&bcc=d@e.f", false,
         "mailto:a@b.c?subject=x&bcc=d@e.f"},
    };

    // Collects every file that may be in the folder at the end; anything beyond it is a failure.
    std::vector<std::string> expectedEntries = {"opener"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string record = fmt::format("record-{0}", i);
        // Set in this process's environment, from which the opener inherits it. The number in the
        // name ties a record to its case even if an opener finishes late.
        ScopedEnvironment recordPath(kRecordVariable, (m_folder.Path() / record).string());
        LogCapture capture;

        const bool opened = m_app.OpenURL(c.link);
        EXPECT_EQ(opened, c.opens);

        if (!c.opens) {
            const LogCapture::Line refused{
                LogLevel::Info,
                std::string("[Application.OpenURL] Refused to open link: ") + c.logged};
            // The whole log is compared, so an extra line fails as well as a wrong one.
            EXPECT_EQ(capture.Lines(), std::vector{refused});
            continue;
        }
        const LogCapture::Line openedLine{LogLevel::Info,
                                          "[Application.OpenURL] Opened link: " + c.link};
        EXPECT_EQ(capture.Lines(), std::vector{openedLine});
        ExpectNoChildLeft();
        // The mismatch has been reported above; going on would only wait in vain for a record.
        if (!opened) continue;
        ASSERT_TRUE(WaitForFile(m_folder.Path() / record));
        // The script prints one argument per line, so a single line equal to the link shows that
        // it was neither split nor altered.
        EXPECT_EQ(ReadLines(m_folder.Path() / record), std::vector{c.link});
        expectedEntries.push_back(record);
    }

    // An opener started for a refused link would have started before this one.
    ScopedEnvironment recordPath(kRecordVariable, (m_folder.Path() / "record-last").string());
    ASSERT_TRUE(m_app.OpenURL("https://example.org/last"));
    ASSERT_TRUE(WaitForFile(m_folder.Path() / "record-last"));
    expectedEntries.push_back("record-last");
    std::sort(expectedEntries.begin(), expectedEntries.end());
    // An exact comparison: a record left by a refused link would appear here as an extra name.
    EXPECT_EQ(FolderEntries(m_folder.Path()), expectedEntries);
    // The shell commands inside the first links would have created this file had a shell run them.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "owned"));
}

TEST_F(ApplicationOpenURL, DefaultOpenerIsXdgOpenFoundOnPath) {
    const fs::path bin = m_folder.Path() / "bin";
    fs::create_directory(bin);
    WriteOpener(bin / "xdg-open");
    const char* path = std::getenv("PATH");
    // The test's folder comes first so that its xdg-open is found before an installed one. The
    // rest of PATH stays because the script itself needs mv.
    ScopedEnvironment searchPath("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
    ScopedEnvironment recordPath(kRecordVariable, (m_folder.Path() / "record").string());

    // A new object, since the fixture's own has had its opener replaced.
    Application app;
    ASSERT_TRUE(app.OpenURL("https://example.org/"));
    ASSERT_TRUE(WaitForFile(m_folder.Path() / "record"));
    EXPECT_EQ(ReadLines(m_folder.Path() / "record"),
              std::vector<std::string>{"https://example.org/"});
}

TEST_F(ApplicationOpenURL, TheOpenerGetsNoOpenFileOfTheGameAndIsNotTakenFromTheCurrentFolder) {
    // A file the game holds open without close-on-exec, at a number the shell leaves alone.
    const int held = ::open((m_folder.Path() / "opener").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // dup2 leaves close-on-exec off on the new descriptor, so without further steps a started
    // program would inherit it.
    ASSERT_EQ(::dup2(held, 200), 200);
    ::close(held);
    // The script looks itself up in /proc by its process id and records whether descriptor 200 is
    // open there.
    WriteText(m_folder.Path() / "fd-opener", R"(#!/bin/sh
if [ -e /proc/$$/fd/200 ]; then echo open; else echo closed; fi > "$STILLHOUSE_TEST_OPENER_RECORD.part" &&
mv "$STILLHOUSE_TEST_OPENER_RECORD.part" "$STILLHOUSE_TEST_OPENER_RECORD"
)");
    fs::permissions(m_folder.Path() / "fd-opener", fs::perms::owner_all);
    m_app.SetUrlOpener((m_folder.Path() / "fd-opener").string());
    ScopedEnvironment recordPath(kRecordVariable, (m_folder.Path() / "record").string());
    // The result is kept and checked only after the descriptor is closed, because a failed ASSERT
    // leaves the test at once.
    const bool opened = m_app.OpenURL("https://example.org/");
    ::close(200);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(WaitForFile(m_folder.Path() / "record"));
    EXPECT_EQ(ReadLines(m_folder.Path() / "record"), std::vector<std::string>{"closed"});

    // An xdg-open in the current folder, reachable only through empty or relative PATH entries.
    WriteOpener(m_folder.Path() / "xdg-open");
    // An empty PATH entry traditionally means the current folder, and ":" consists of two. "bin:."
    // adds a relative folder name. None of them may lead to the script just written.
    for (const char* path : {":", ":/nonexistent", ".", "bin:."}) {
        SCOPED_TRACE(path);
        ScopedEnvironment searchPath("PATH", path);
        // No opener is set, so the default one has to be looked up through the PATH of this round.
        Application app;
        LogCapture capture;
        EXPECT_FALSE(app.OpenURL("https://example.org/"));
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find("Cannot find the link opener"), std::string::npos);
    }
}

TEST_F(ApplicationOpenURL, OpenerThatCannotStartGivesFalseAndOneError) {
    const fs::path notExecutable = m_folder.Path() / "not-executable";
    WriteText(notExecutable, kOpenerScript);
    // Read and write only: the content is a valid script, so the missing execute permission is the
    // sole reason it cannot start.
    fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);

    // Three ways to fail: a path that does not exist, a file that is not executable and a bare
    // name that PATH does not hold.
    const std::string openers[] = {
        (m_folder.Path() / "nowhere" / "opener").string(),
        notExecutable.string(),
        "stillhouse-no-such-opener",
    };
    for (const std::string& opener : openers) {
        SCOPED_TRACE(opener);
        m_app.SetUrlOpener(opener);
        LogCapture capture;
        EXPECT_FALSE(m_app.OpenURL("https://example.org/"));
        // Counting all lines, not only errors, also rules out an "Opened link" message beside the
        // failure.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(capture.Lines()[0].text.find(opener), std::string::npos)
            << capture.Lines()[0].text;
        // A start that fails must not leave a child process behind either.
        ExpectNoChildLeft();
    }
}

TEST(ApplicationPersistentDataPath, OverrideThenXdgDataHomeThenHomeAndCreatedOnFirstUse) {
    lantern::test::TempDir folder("stillhouse-app");
    // The relative override is resolved against the current folder, so that folder has to be the
    // test's own.
    ScopedCurrentFolder current(folder.Path());
    const fs::path root = folder.Path();
    const std::string home = (root / "home").string();
    const fs::path fromHome = root / "home" / ".local" / "share" / "stillhouse";
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // An override beats XDG_DATA_HOME, which beats HOME. The project's folder name is added to the
    // two variables but not to an override, and an empty or relative XDG_DATA_HOME is passed over
    // in favour of HOME.
    const Case cases[] = {
        {"override first", root / "chosen", (root / "xdg").string(), home, root / "chosen"},
        {"relative override", fs::path("relative"), std::nullopt, home, root / "relative"},
        {"XDG_DATA_HOME next", std::nullopt, (root / "xdg").string(), home,
         root / "xdg" / "stillhouse"},
        {"HOME last", std::nullopt, std::nullopt, home, fromHome},
        {"empty XDG_DATA_HOME", std::nullopt, "", home, fromHome},
        {"relative XDG_DATA_HOME", std::nullopt, "xdg", home, fromHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a value unsets the variable, so a setting from outside cannot decide the
        // result.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment homeVariable("HOME", c.home);
        Application app;
        if (c.override) app.SetPersistentDataPath(*c.override);
        // Asking for the path is also what creates the folder, including missing parents, as the
        // next line checks.
        EXPECT_EQ(app.PersistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // Removed after each case; a folder left from an earlier one would let the next pass
        // without creating anything.
        fs::remove_all(root / "chosen");
        fs::remove_all(root / "relative");
        fs::remove_all(root / "xdg");
        fs::remove_all(root / "home");
    }

    // An override set after first use takes effect.
    ScopedEnvironment homeVariable("HOME", home);
    Application app;
    // First use settles on the folder under HOME, so the override below has an earlier answer to
    // replace.
    EXPECT_EQ(app.PersistentDataPath(), fromHome);
    app.SetPersistentDataPath(root / "later");
    EXPECT_EQ(app.PersistentDataPath(), root / "later");
    EXPECT_TRUE(fs::is_directory(root / "later"));
}

TEST(ApplicationSystemLanguage, ReadsLanguageThenTheLocaleVariables) {
    struct Case {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        SystemLanguage expected;
        const char* code;
    };
    const std::nullopt_t none = std::nullopt;
    // The columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in falling order of precedence. Of a
    // LANGUAGE list such as "ru:en" the first entry counts, and an empty variable is treated like
    // an unset one. A language outside the enumeration gives Other but keeps its code, as "de"
    // does.
    const Case cases[] = {
        {none, none, none, "ru_RU.UTF-8", SystemLanguage::Russian, "ru"},
        {none, none, none, "en_US", SystemLanguage::English, "en"},
        {none, none, none, "de", SystemLanguage::Other, "de"},
        {none, none, none, "sr_RS@latin", SystemLanguage::Other, "sr"},
        {none, none, none, "RU", SystemLanguage::Russian, "ru"},
        {"ru:en", none, none, "en_US.UTF-8", SystemLanguage::Russian, "ru"},
        {"en_GB:ru", none, none, "ru_RU.UTF-8", SystemLanguage::English, "en"},
        {"", none, none, "ru_RU.UTF-8", SystemLanguage::Russian, "ru"},
        {none, "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", SystemLanguage::English, "en"},
        {none, none, "ru_RU.UTF-8", "en_US.UTF-8", SystemLanguage::Russian, "ru"},
        {none, "", none, "ru_RU", SystemLanguage::Russian, "ru"},
        // The C locale names no language, even over a LANG that does.
        {none, "C", none, "ru_RU.UTF-8", SystemLanguage::Other, ""},
        {none, none, none, "C.UTF-8", SystemLanguage::Other, ""},
        {none, none, none, "POSIX", SystemLanguage::Other, ""},
        {none, none, none, "x", SystemLanguage::Other, ""},
        {none, none, none, none, SystemLanguage::Other, ""},
    };
    for (const Case& c : cases) {
        // An unset variable is shown as "(unset)" to tell it from one set to nothing, which is a
        // separate case here.
        SCOPED_TRACE(testing::Message() << "LANGUAGE=" << c.language.value_or("(unset)")
                                        << " LC_ALL=" << c.lcAll.value_or("(unset)")
                                        << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
                                        << " LANG=" << c.lang.value_or("(unset)"));
        // All four variables are set or unset in every case, so the locale of the machine running
        // the test has no influence.
        ScopedEnvironment language("LANGUAGE", c.language);
        ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnvironment lang("LANG", c.lang);
        // Created after the variables are in place, so it makes no difference whether they are
        // read at construction or on request.
        Application app;
        EXPECT_EQ(app.SystemLanguage(), c.expected);
        EXPECT_EQ(app.SystemLanguageCode(), c.code);
    }
}

TEST(ApplicationVersion, IsTheProjectVersion) {
    // The version is compared with the one in the build script, which can be read only when the
    // source folder is known; otherwise the test is skipped.
    const char* source = std::getenv("STILLHOUSE_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "STILLHOUSE_SOURCE_DIR names the source tree under CTest";
    std::ifstream in(fs::path(source) / "CMakeLists.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::smatch match;
    // Held in a named string because the match refers to positions inside it and is still read
    // after the search.
    const std::string cmake = text.str();
    ASSERT_TRUE(
        std::regex_search(cmake, match, std::regex(R"(project\(\s*\w+\s+VERSION\s+([0-9.]+))")));
    // The first group holds the digits and dots after VERSION: "project(Name VERSION 1.2.3" would
    // give "1.2.3".
    EXPECT_EQ(Application::Version(), match[1].str());
}

}  // namespace
}  // namespace lantern
