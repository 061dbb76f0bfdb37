#pragma once
// Application services: the persistent data folder, quitting, opening links, the system
// language, the build's version and the target frame rate.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lantern {

/// The user's language as the game tells it apart.
enum class SystemLanguage { Russian, English, Other };

/// Services of the running application. The headless and windowed apps each own one; it is used
/// from the main thread.
class Application {
public:
    /// The folder for preferences and saves, created on first use: the override if one was set
    /// (the command line's `--data-dir`), else `$XDG_DATA_HOME/stillhouse` (when that variable
    /// holds an absolute path), else `$HOME/.local/share/stillhouse` (HOME falling back to the
    /// user's entry in the password database). Read from the environment once, on first use.
    /// A folder that cannot be created is reported with one error log line.
    const std::filesystem::path& PersistentDataPath() const;
    /// Overrides the persistent data folder; a relative path is taken from the current folder.
    void SetPersistentDataPath(const std::filesystem::path& path);

    /// Asks the frame loop to stop after the current frame.
    void Quit() { m_quitRequested = true; }
    /// Whether Quit() was called.
    bool QuitRequested() const { return m_quitRequested; }

    /// Opens an `http://`, `https://` or `mailto:` link (scheme in any case, no control
    /// characters) with the desktop's opener, passing the link as its only argument; no shell is
    /// involved. Returns once the opener has started, without waiting for it to finish, and leaves
    /// no child process behind. Returns false for any other link, with the information line
    /// "[Application.OpenURL] Refused to open link: <link>" (control characters escaped), and
    /// false with an error line when the opener cannot be started.
    bool OpenURL(std::string_view url);
    /// The program OpenURL starts: a path, or a name looked up on PATH. Default "xdg-open".
    void SetUrlOpener(std::string opener) { m_urlOpener = std::move(opener); }

    /// The user's language, from the environment: the first entry of LANGUAGE (a colon-separated
    /// list), else the first set of LC_ALL, LC_MESSAGES, LANG. No language named, or the C or
    /// POSIX locale, gives Other.
    lantern::SystemLanguage SystemLanguage() const;
    /// The ISO 639 code of that language in lower case ("ru", "en", "de"), or "" when none is
    /// named.
    std::string SystemLanguageCode() const;

    /// The build's version ("0.1.0").
    static std::string_view Version();

    /// Frames per second the frame loop aims for; -1 means uncapped (the default).
    int TargetFrameRate() const { return m_targetFrameRate; }
    /// Sets the target frame rate; zero or less means uncapped and reads back as -1.
    void SetTargetFrameRate(int framesPerSecond) {
        m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
    }

    /// The local wall clock: microseconds since 1970-01-01 00:00 read on the local clock (UTC
    /// plus the time zone's offset in force, daylight saving included), so it jumps when the
    /// zone or daylight saving changes, or the user sets the clock. Windowed runs read the
    /// system's clock; the headless app sets a clock that starts at the system's local time and
    /// then follows the world's real time, so stepped runs see the frames' time.
    std::int64_t LocalNowMicros() const;
    /// Replaces the clock LocalNowMicros reads; an empty function restores the system's.
    void SetLocalClock(std::function<std::int64_t()> clock) { m_localClock = std::move(clock); }

    /// Whether the game plays with its touch controls: on a phone, or with `--touch` on a
    /// desktop (the mouse then acts as finger 0). False by default.
    bool TouchControls() const { return m_touchControls; }
    void SetTouchControls(bool touch) { m_touchControls = touch; }

private:
    std::filesystem::path m_dataPathOverride;
    mutable std::filesystem::path m_dataPath;  // resolved and created on first use
    std::string m_urlOpener = "xdg-open";
    std::function<std::int64_t()> m_localClock;
    int m_targetFrameRate = -1;
    bool m_quitRequested = false;
    bool m_touchControls = false;
};

}  // namespace lantern
