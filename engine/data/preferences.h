#pragma once
// The preferences store: int, float and string values by key, kept in one JSON file.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace lantern {

/// A key/value store of ints, floats and strings, loaded from its file on construction and
/// written back by Save() (and by the destructor when there are unsaved changes).
///
/// A key holds one value of one kind: the last Set wins whatever its kind, and a Get of another
/// kind returns its default. Floats read back with the same bits they were set with (NaN payloads
/// and -0 included). Strings are UTF-8; invalid sequences are saved as U+FFFD.
///
/// The file is `{"ints": {...}, "floats": {...}, "strings": {...}}`. A missing file is an empty
/// store. An empty or malformed file is an empty store plus one error log line: the file is kept
/// aside as `<file>.bad` (replacing an older one) and a fresh, empty file written in its place.
/// A file that cannot be read is an empty store plus one error line, and is left as it is.
class Preferences {
public:
    /// Loads the store from `path` (the app passes `<persistent data folder>/prefs.json`).
    explicit Preferences(std::filesystem::path path);
    /// Saves if there are unsaved changes.
    ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The int stored at `key`, or `defaultValue` if the key is absent or holds another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored at `key`, or `defaultValue` if the key is absent or holds another kind.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// The string stored at `key`, or `defaultValue` if the key is absent or holds another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Stores an int at `key`, replacing any value of any kind.
    void SetInt(std::string_view key, int value);
    /// Stores a float at `key`, replacing any value of any kind.
    void SetFloat(std::string_view key, float value);
    /// Stores a string at `key`, replacing any value of any kind.
    void SetString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; nothing happens if it is absent.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes the file if anything changed since the load or the last successful save.
    /// The write is atomic (`<path>.tmp` beside the file, flushed to disk, renamed over it) and
    /// creates missing parent folders. Returns false, with one error log line, if it failed; the
    /// changes then stay unsaved.
    bool Save();

    /// The file this store lives in.
    const std::filesystem::path& Path() const { return m_path; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Store(std::string_view key, Value value);

    std::filesystem::path m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
};

}  // namespace lantern
