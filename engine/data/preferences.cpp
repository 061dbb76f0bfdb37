#include "engine/data/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/atomic_file.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// Section names of the file, one per kind of value.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// Closes a file descriptor on scope exit.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Reads the whole file. A missing file gives nullopt with an empty `problem`.
std::optional<std::string> ReadFile(const fs::path& path, std::string& problem) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno != ENOENT) problem = "cannot open it (" + ErrnoText(errno) + ")";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            problem = "cannot read it (" + ErrnoText(errno) + ")";
            return std::nullopt;
        }
        if (count == 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Finite floats are JSON numbers: the float widened to double, which the JSON writer prints in the
// shortest form that reads back as that same double, so narrowing it again gives the same bits.
// JSON has no infinities or NaN: those are the strings "inf", "-inf" and "nan:0x<bits>".
Json FloatToJson(float value) {
    if (std::isfinite(value)) return static_cast<double>(value);
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return fmt::format("nan:0x{:08x}", std::bit_cast<std::uint32_t>(value));
}

std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_number()) {
        double value = json.get<double>();
        if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(value);
    }
    if (!json.is_string()) return std::nullopt;
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    constexpr std::string_view kNanPrefix = "nan:0x";
    if (text.size() != kNanPrefix.size() + 8 || !text.starts_with(kNanPrefix)) return std::nullopt;
    std::uint32_t bits = 0;
    const char* digits = text.data() + kNanPrefix.size();
    auto [end, error] = std::from_chars(digits, text.data() + text.size(), bits, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    float value = std::bit_cast<float>(bits);
    if (!std::isnan(value)) return std::nullopt;
    return value;
}

std::optional<int> IntFromJson(const Json& json) {
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    return std::nullopt;
}

// Reads one section's members into `values`; a member that is not of the section's kind, or
// whose key another section already holds, is left out and named in `dropped`.
template <typename Convert>
void ReadSection(const Json& root, const char* section, Convert convert, const char* kindName,
                 Values& values, std::vector<std::string>& dropped) {
    auto found = root.find(section);
    if (found == root.end()) return;
    if (!found->is_object()) {
        dropped.push_back(fmt::format("\"{0}\" is not an object", section));
        return;
    }
    for (const auto& [key, json] : found->items()) {
        auto value = convert(json);
        if (!value) {
            dropped.push_back(fmt::format("\"{0}\".\"{1}\" is not {2}", section, key, kindName));
        } else if (!values.emplace(key, *value).second) {
            dropped.push_back(fmt::format(
                "\"{0}\".\"{1}\": the key appears in more than one section", section, key));
        }
    }
}

std::optional<std::string> StringFromJson(const Json& json) {
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
}

// The values a file's text holds; nullopt, saying what is wrong, if it is not a preferences file.
// Members that are wrong in a usable file are left out and named in `dropped`.
std::optional<Values> ParseFile(const std::string& text, std::string& problem,
                                std::vector<std::string>& dropped) {
    if (text.empty()) {
        problem = "the file is empty";
        return std::nullopt;
    }
    Json root;
    try {
        root = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        problem = fmt::format("not valid JSON ({0})", error.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        problem = "the top level is not an object";
        return std::nullopt;
    }
    for (const auto& member : root.items()) {
        if (member.key() != kInts && member.key() != kFloats && member.key() != kStrings) {
            dropped.push_back(fmt::format("unexpected member \"{0}\"", member.key()));
        }
    }
    Values values;
    ReadSection(root, kInts, IntFromJson, "an int", values, dropped);
    ReadSection(root, kFloats, FloatFromJson, "a float", values, dropped);
    ReadSection(root, kStrings, StringFromJson, "a string", values, dropped);
    return values;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits: -0 differs from 0, and a NaN equals itself.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Replaces `path` with `bytes` so that a crash leaves either the old or the new file, never a
// mix; the folder is made first.
bool WriteAtomically(const fs::path& path, const std::string& bytes, std::string& problem) {
    const fs::path folder = path.parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) {
        problem =
            fmt::format("cannot create the folder {0} ({1})", folder.string(), error.message());
        return false;
    }
    return WriteFileAtomically(path, bytes, problem);
}

}  // namespace

Preferences::Preferences(std::filesystem::path path) : m_path(std::move(path)) { Load(); }

Preferences::~Preferences() {
    if (m_dirty) Save();
}

void Preferences::Load() {
    std::string problem;
    std::optional<Values> values;
    std::vector<std::string> dropped;
    if (std::optional<std::string> text = ReadFile(m_path, problem)) {
        values = ParseFile(*text, problem, dropped);
    }
    if (values) m_values = std::move(*values);
    // The good keys of a file with a few bad ones are kept; the bad ones go at the next save.
    for (const std::string& what : dropped) {
        Log::Info("[Preferences] {0}: left out {1}", m_path.string(), what);
    }
    if (problem.empty()) return;
    if (!values && fs::exists(m_path)) {
        // A file that is not a preferences file is kept aside for someone to look at, and a
        // fresh one takes its place, so a bad file costs the player his settings only once.
        fs::path aside = m_path;
        aside += ".bad";
        std::error_code error;
        fs::rename(m_path, aside, error);
        if (error) {
            Log::Error(
                "[Preferences] Could not load {0}: {1}; using defaults (could not keep it "
                "aside as {2}: {3})",
                m_path.string(), problem, aside.string(), error.message());
            return;
        }
        Log::Error("[Preferences] Could not load {0}: {1}; kept it as {2} and started afresh",
                   m_path.string(), problem, aside.string());
        m_dirty = true;
        Save();
        return;
    }
    Log::Error("[Preferences] Could not load {0}: {1}; using defaults", m_path.string(), problem);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Store(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void Preferences::Store(std::string_view key, Value value) {
    auto found = m_values.find(key);
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

bool Preferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_values.erase(found);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    Json root = {{kInts, Json::object()}, {kFloats, Json::object()}, {kStrings, Json::object()}};
    for (const auto& [key, value] : m_values) {
        if (const int* i = std::get_if<int>(&value)) {
            root[kInts][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root[kFloats][key] = FloatToJson(*f);
        } else {
            root[kStrings][key] = std::get<std::string>(value);
        }
    }
    std::string bytes = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    std::string problem;
    if (!WriteAtomically(m_path, bytes, problem)) {
        Log::Error("[Preferences] Could not save {0}: {1}", m_path.string(), problem);
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace lantern
