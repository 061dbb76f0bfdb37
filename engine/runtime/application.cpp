#include "engine/runtime/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

#ifndef STILLHOUSE_VERSION
#error "STILLHOUSE_VERSION must be defined by the build (engine/runtime/CMakeLists.txt)"
#endif

extern char** environ;

namespace lantern {
namespace {

namespace fs = std::filesystem;

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// ---- Persistent data folder ----------------------------------------------------------------

fs::path DefaultDataPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    fs::path xdg(Environment("XDG_DATA_HOME"));
    if (xdg.is_absolute()) return xdg / "stillhouse";
    fs::path home(Environment("HOME"));
    if (home.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        if (user && user->pw_dir) home = user->pw_dir;
    }
    std::error_code error;
    if (home.empty()) home = fs::current_path(error);  // nowhere better: keep the usual layout
    return home / ".local" / "share" / "stillhouse";
}

// ---- Links ---------------------------------------------------------------------------------

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Whether text[i] is a C0 control character or DEL.
bool IsC0ControlAt(std::string_view text, std::size_t i) {
    auto byte = static_cast<unsigned char>(text[i]);
    return byte < 0x20 || byte == 0x7f;
}

// Whether text[i] starts a C1 control character in UTF-8 (C2 80 to C2 9F).
bool IsC1ControlAt(std::string_view text, std::size_t i) {
    if (static_cast<unsigned char>(text[i]) != 0xc2 || i + 1 >= text.size()) return false;
    auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9f;
}

// A NUL would also cut the link short on its way through exec.
bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsC0ControlAt(text, i) || IsC1ControlAt(text, i)) return true;
    }
    return false;
}

// The next code point of UTF-8 text at `i` (advancing `i`); nullopt for bytes that are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xe  ? 3
                         : (lead >> 3) == 0x1e ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    i += length;
    return code;
}

// Spaces and Unicode white space, and the invisible format characters (direction marks and
// overrides, zero-width characters, soft hyphen, tags): a link holding one can show as something
// other than what it opens.
bool IsSpaceOrFormat(char32_t c) {
    if (c == ' ' || c == 0xa0 || c == 0xad || c == 0x1680 || c == 0x180e ||
        (c >= 0x2000 && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) ||
        (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff) {
        return true;
    }
    return (c >= 0x600 && c <= 0x605) || c == 0x61c || c == 0x6dd || c == 0x70f || c == 0x8e2 ||
           (c >= 0xfff9 && c <= 0xfffb) || c == 0x110bd || c == 0x110cd ||
           (c >= 0x13430 && c <= 0x1343f) || (c >= 0x1bca0 && c <= 0x1bca3) ||
           (c >= 0x1d173 && c <= 0x1d17a) || c == 0xe0001 || (c >= 0xe0020 && c <= 0xe007f);
}

// A mailto: link may carry a subject and a body, nothing else (no attachments, no added
// recipients).
bool HasOnlyMailFields(std::string_view url) {
    std::size_t question = url.find('?');
    if (question == std::string_view::npos) return true;
    std::string_view query = url.substr(question + 1);
    while (true) {
        std::size_t amp = query.find('&');
        std::string_view field = query.substr(0, amp);
        std::string_view name = field.substr(0, field.find('='));
        if (!(name.size() == 7 && StartsWithNoCase(name, "subject")) &&
            !(name.size() == 4 && StartsWithNoCase(name, "body"))) {
            return false;
        }
        if (amp == std::string_view::npos) return true;
        query.remove_prefix(amp + 1);
    }
}

bool IsOpenableLink(std::string_view url) {
    if (HasControlCharacter(url)) return false;
    for (std::size_t i = 0; i < url.size();) {
        std::optional<char32_t> c = NextCodePoint(url, i);
        if (!c || IsSpaceOrFormat(*c)) return false;
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    constexpr std::string_view kMail = "mailto:";
    return StartsWithNoCase(url, kMail) && url.size() > kMail.size() && HasOnlyMailFields(url);
}

// The link as it may appear in one log line: C0 controls and DEL written as \n, \t, \r or
// \xHH, C1 controls as \u00HH.
std::string Printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (IsC0ControlAt(text, i)) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else if (IsC1ControlAt(text, i)) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
        } else if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            std::size_t next = i;
            std::optional<char32_t> code = NextCodePoint(text, next);
            if (!code) {
                out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            } else if (IsSpaceOrFormat(*code)) {
                out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(*code));
                i = next - 1;
            } else {
                out.append(text.substr(i, next - i));
                i = next - 1;
            }
        }
    }
    return out;
}

// The path exec should run for `program`: itself if it holds a slash, else the first executable
// file of that name in an absolute folder on PATH (an empty or relative entry would run whatever
// lies in the current folder). Empty when there is none.
std::string FindProgram(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return program;
    std::string_view path = Environment("PATH");
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        std::string candidate = std::string(folder) + "/" + program;
        struct stat info {};
        if (folder.starts_with('/') && ::stat(candidate.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) return {};
        path.remove_prefix(colon + 1);
    }
}

// Runs `program` with `argument` as its one argument, as a grandchild: the child forks it and
// exits at once, and is reaped here, so the grandchild belongs to init and no zombie is left
// whatever the rest of the program does with SIGCHLD. A close-on-exec pipe tells whether exec
// succeeded: it reaches end of file with nothing written once exec has happened. Returns 0 or the
// errno of the failure. The opener gets /dev/null as standard input and output (the log owns
// standard output); standard error stays.
int StartDetached(const std::string& program, const std::string& argument) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    rlimit files{};
    const int highest = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                            ? static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1 << 20))
                            : 65536;

    pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: other threads may hold locks.
        pid_t grandchild = ::fork();
        if (grandchild != 0) {
            int error = errno;
            if (grandchild < 0) (void)!::write(report[1], &error, sizeof error);
            ::_exit(0);
        }
        ::setsid();  // out of the game's terminal session: a Ctrl-C there leaves the browser be
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
        if (devNull > STDOUT_FILENO) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
        }
        // Nothing of the game's (an open save file, a socket) reaches the opener, whether or not
        // it was opened close-on-exec; the report pipe closes itself at exec.
        for (int fd = STDERR_FILENO + 1; fd < report[1]; ++fd) ::close(fd);
        if (::syscall(SYS_close_range, report[1] + 1, ~0U, 0) != 0) {
            for (int fd = report[1] + 1; fd < highest; ++fd) ::close(fd);
        }
        ::execve(argv[0], argv, environ);
        int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }

    int error = child < 0 ? errno : 0;
    ::close(report[1]);
    if (devNull >= 0) ::close(devNull);
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        int reported = 0;
        ssize_t count;
        do {
            count = ::read(report[0], &reported, sizeof reported);
        } while (count < 0 && errno == EINTR);
        if (count == sizeof reported) error = reported;
    }
    ::close(report[0]);
    return error;
}

// ---- Language ------------------------------------------------------------------------------

// The language code of a locale name or LANGUAGE entry ("ru_RU.UTF-8@euro" gives "ru"); empty for
// the C and POSIX locales and for anything that is not 2 or 3 letters before the territory.
std::string LanguageOf(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    name = name.substr(0, name.find_first_of("_-"));
    if (name.size() < 2 || name.size() > 3) return {};
    std::string code;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return {};
        code += c;
    }
    return code;
}

std::string LanguageFromEnvironment() {
    std::string_view list = Environment("LANGUAGE");
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) {
            std::string code = LanguageOf(entry);
            if (!code.empty()) return code;
            break;  // only the first entry counts
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // The usual precedence of the locale variables: the first one set decides, even when it is C.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string_view value = Environment(variable);
        if (!value.empty()) return LanguageOf(value);
    }
    return {};
}

}  // namespace

const std::filesystem::path& Application::PersistentDataPath() const {
    if (m_dataPath.empty()) {
        m_dataPath = m_dataPathOverride.empty() ? DefaultDataPath() : m_dataPathOverride;
        std::error_code error;
        fs::create_directories(m_dataPath, error);
        if (error) {
            Log::Error("[Application] Cannot create the persistent data folder {0}: {1}",
                       m_dataPath.string(), error.message());
        }
    }
    return m_dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    std::error_code error;
    m_dataPathOverride = path.empty() ? path : fs::absolute(path, error);
    m_dataPath.clear();
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Info("[Application.OpenURL] Refused to open link: {0}", Printable(url));
        return false;
    }
    std::string program = FindProgram(m_urlOpener);
    if (program.empty()) {
        Log::Error("[Application.OpenURL] Cannot find the link opener \"{0}\"", m_urlOpener);
        return false;
    }
    int error = StartDetached(program, std::string(url));
    if (error != 0) {
        Log::Error("[Application.OpenURL] Cannot start {0}: {1}", program, ErrnoText(error));
        return false;
    }
    Log::Info("[Application.OpenURL] Opened link: {0}", url);
    return true;
}

lantern::SystemLanguage Application::SystemLanguage() const {
    std::string code = LanguageFromEnvironment();
    if (code == "ru") return lantern::SystemLanguage::Russian;
    if (code == "en") return lantern::SystemLanguage::English;
    return lantern::SystemLanguage::Other;
}

std::string Application::SystemLanguageCode() const { return LanguageFromEnvironment(); }

std::string_view Application::Version() { return STILLHOUSE_VERSION; }

std::int64_t Application::LocalNowMicros() const {
    if (m_localClock) return m_localClock();
    using namespace std::chrono;
    const auto now = time_point_cast<microseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    long offset = 0;  // seconds east of UTC in force at `now`
    if (::localtime_r(&seconds, &local)) offset = local.tm_gmtoff;
    return now.time_since_epoch().count() + static_cast<std::int64_t>(offset) * 1'000'000;
}

}  // namespace lantern
