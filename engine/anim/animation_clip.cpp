/*
 * Builds animation clips from code or JSON, keeps those loaded by content path, and poses objects
 * from their keys. Every clip is created through Make, which checks the length and the order of
 * the keys; sampling relies on those checks and does not repeat them. Load looks in the cache,
 * then goes through Read and FromJson to Make, and records the content path before sharing the
 * clip as const. That path is also what a clip field is saved as, so a clip without one is written
 * as null.
 */
#include "engine/anim/animation_clip.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/data/json_file.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// Keyed by the normalised file path including the content root, so the same clip path under two
// roots gives two entries.
std::map<std::string, AnimationClipRef>& Cache() {
    static std::map<std::string, AnimationClipRef> cache;
    return cache;
}

// Equal neighbouring times pass: two keys at the same time make a jump. The isfinite test is
// needed because a NaN time would slip through both comparisons.
template <typename K>
bool InTimeOrder(const std::vector<K>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time) || keys[i].time < 0) return false;
        if (i > 0 && keys[i].time < keys[i - 1].time) return false;
    }
    return true;
}

// The last key is the latest only if the keys are in order. FromJson calls this before that is
// checked, but Make then refuses a track whose keys are out of order, so a wrong length never gets
// out.
template <typename K>
float LastTime(const std::vector<K>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

/// The value of a channel at `t`, interpolated by `mix(a, b, fraction)`.
template <typename K, typename Mix>
auto Evaluate(const std::vector<K>& keys, float t, Mix mix) {
    // Needs at least one key, which SampleAnimation checks first. These two returns also keep the
    // search below strictly inside the list, so both `next` and the key before it exist.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. With keys at 0, 1, 1 and 2, t = 1 starts from the second
    // key at 1, while a time just before it still heads for the first.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const K& k) { return time < k.time; });
    const K& b = *next;
    const K& a = *(next - 1);
    const float span = b.time - a.time;
    // With keys at 1 and 3, t = 1.5 gives a fraction of 0.25.
    return mix(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
}

/// Reads [[t, x, y, z], ...] into `vectors`, or [[t, x, y, z, w], ...] into `quaternions` when
/// that is given.
bool ReadKeys(const nlohmann::json& v, const char* channel, std::vector<Vector3Key>* vectors,
              std::vector<QuaternionKey>* quaternions, std::string& error) {
    if (!v.is_array()) {
        error = std::string("'") + channel + "' is not a list of keys";
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& key = v[i];
        // Anything that is not an array counts as length 0 and fails the size test below, so
        // key[j] is only read on arrays.
        const std::size_t n = key.is_array() ? key.size() : 0;
        // The number of entries picks the kind: four are a time and a vector, five a time and a
        // quaternion. Five are accepted only where the caller passes `quaternions`, which is the
        // rotation channel.
        const bool ok = n == 4 || (quaternions && n == 5);
        bool numbers = ok;
        for (std::size_t j = 0; numbers && j < n; ++j) numbers = key[j].is_number();
        if (!ok || !numbers) {
            error = std::string("'") + channel + "' key " + std::to_string(i) +
                    " is not [time, x, y, z" + (quaternions ? "] or [time, x, y, z, w]" : "]");
            return false;
        }
        const float t = key[0].get<float>();
        const float x = key[1].get<float>(), y = key[2].get<float>(), z = key[3].get<float>();
        if (n == 5) {
            // The first key settles the kind for the whole channel; a later key of the other kind
            // finds the opposite list filled and is refused. Keys read before a failure stay in
            // the lists, so the caller has to drop the track.
            if (!quaternions || (vectors && !vectors->empty())) {
                error = std::string("'") + channel + "' mixes Euler and quaternion keys";
                return false;
            }
            quaternions->push_back({t, Quaternion(x, y, z, key[4].get<float>())});
        } else {
            if (quaternions && !quaternions->empty()) {
                error = std::string("'") + channel + "' mixes Euler and quaternion keys";
                return false;
            }
            vectors->push_back({t, Vector3(x, y, z)});
        }
    }
    return true;
}

}  // namespace

// The one place a clip is constructed. It returns a non-const pointer so that Load can still set
// the path; Create and FromJson pass the clip on as const.
std::shared_ptr<AnimationClip> AnimationClip::Make(std::string name, float length, bool loop,
                                                   std::vector<AnimationTrack> tracks,
                                                   std::string& error) {
    if (!std::isfinite(length) || length < 0) {
        error = "length must be a number of seconds, 0 or more";
        return nullptr;
    }
    for (const auto& t : tracks) {
        const std::string where = "track '" + t.path + "': ";
        if (!t.eulerRotation.empty() && !t.rotation.empty()) {
            error = where + "has both Euler and quaternion rotation keys";
            return nullptr;
        }
        if (!InTimeOrder(t.position) || !InTimeOrder(t.eulerRotation) || !InTimeOrder(t.rotation) ||
            !InTimeOrder(t.scale)) {
            error = where + "key times must be 0 or more and in increasing order";
            return nullptr;
        }
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    clip->m_name = std::move(name);
    clip->m_length = length;
    clip->m_loop = loop;
    clip->m_tracks = std::move(tracks);
    return clip;
}

AnimationClipRef AnimationClip::Create(std::string name, float length, bool loop,
                                       std::vector<AnimationTrack> tracks, std::string& error) {
    return Make(std::move(name), length, loop, std::move(tracks), error);
}

AnimationClipRef AnimationClip::FromJson(const nlohmann::json& j, std::string name,
                                         std::string& error) {
    if (!j.is_object()) {
        error = "a clip is a JSON object";
        return nullptr;
    }
    // -1 stands for "no length given"; a length in the JSON can't be negative, so the two never
    // mix.
    float length = -1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "name" && v.is_string()) {
            name = v.get<std::string>();
        } else if (key == "length" && v.is_number()) {
            length = v.get<float>();
            // Written as a negation so that NaN is refused too.
            if (!(length >= 0)) {
                error = "'length' must be 0 or more";
                return nullptr;
            }
        } else if (key == "loop" && v.is_boolean()) {
            loop = v.get<bool>();
        } else if (key == "tracks" && v.is_array()) {
            for (const auto& tj : v) {
                if (!tj.is_object()) {
                    error = "a track is a JSON object";
                    return nullptr;
                }
                AnimationTrack track;
                // nlohmann::json walks an object's keys in sorted order, so "path" is read before
                // "position", "rotation" and "scale", and their errors can name the track.
                for (auto t = tj.begin(); t != tj.end(); ++t) {
                    bool ok = true;
                    if (t.key() == "path" && t.value().is_string()) {
                        track.path = t.value().get<std::string>();
                    } else if (t.key() == "position") {
                        ok = ReadKeys(t.value(), "position", &track.position, nullptr, error);
                    } else if (t.key() == "rotation") {
                        ok = ReadKeys(t.value(), "rotation", &track.eulerRotation, &track.rotation,
                                      error);
                    } else if (t.key() == "scale") {
                        ok = ReadKeys(t.value(), "scale", &track.scale, nullptr, error);
                    } else {
                        error = "unknown or ill-typed track key '" + t.key() + "'";
                        ok = false;
                    }
                    if (!ok) {
                        error = "track '" + track.path + "': " + error;
                        return nullptr;
                    }
                }
                tracks.push_back(std::move(track));
            }
        } else {
            // Unknown keys and known keys of the wrong type both end here, so a misspelled
            // "lenght" is reported instead of being ignored.
            error = "unknown or ill-typed key '" + key + "'";
            return nullptr;
        }
    }
    // Takes the latest key over all channels: position keys ending at 1 and scale keys ending at
    // 2.5 give a length of 2.5. A clip without keys gets 0.
    if (length < 0) {
        length = 0;
        for (const auto& t : tracks) {
            length = std::max({length, LastTime(t.position), LastTime(t.eulerRotation),
                               LastTime(t.rotation), LastTime(t.scale)});
        }
    }
    return Make(std::move(name), length, loop, std::move(tracks), error);
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const fs::path& file, std::string& error) {
    nlohmann::json j;
    if (!ReadJsonFile(file, j, error)) return nullptr;
    // The file's stem is only the fallback; a "name" in the JSON replaces it.
    AnimationClipRef clip = FromJson(j, file.stem().string(), error);
    if (!clip) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    // Made just now and not yet shared.
    return std::const_pointer_cast<AnimationClip>(clip);
}

AnimationClipRef AnimationClip::LoadFile(const fs::path& file, std::string& error) {
    return Read(file, error);
}

AnimationClipRef AnimationClip::Load(const fs::path& contentRoot, const std::string& path,
                                     std::string& error) {
    // The extension is appended, not replaced, so a path with a dot such as "door.v2" leads to
    // "door.v2.json".
    fs::path file = contentRoot / (path + ".json");
    // "anim/./DoorOpen" and "anim/DoorOpen" share one entry, and the clip keeps the path of
    // whichever was asked for first.
    const std::string key = file.lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no animation clip '" + path + "' in " + contentRoot.string();
        return nullptr;
    }
    // A failed read is not cached, so the next call tries the file again.
    std::shared_ptr<AnimationClip> clip = Read(file, error);
    if (!clip) return nullptr;
    clip->m_path = path;
    cache.emplace(key, clip);
    return clip;
}

// After this, Load reads the file again and returns a new object, distinct from clips that fields
// still hold.
void AnimationClip::ClearCache() { Cache().clear(); }

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // NaN would pass through the clamp, fail both end tests in Evaluate and send its search past
    // the last key.
    if (std::isnan(time)) return;
    // std::clamp needs its bounds in order, which holds because Make refuses a negative length.
    // Keys later than the length are never reached.
    const float t = std::clamp(time, 0.0f, m_length);
    for (const auto& track : m_tracks) {
        Transform* target =
            track.path.empty() ? &root.GetTransform() : root.GetTransform().Find(track.path);
        if (!target) continue;
        if (!track.position.empty()) {
            target->SetLocalPosition(Evaluate(track.position, t, Vector3::LerpUnclamped));
        }
        // Euler keys are blended as plain numbers and turned into a rotation afterwards, so keys
        // of 0 and 360 degrees make a full turn, with 90 a quarter of the way; slerp would see two
        // equal rotations.
        if (!track.eulerRotation.empty()) {
            target->SetLocalRotation(
                Quaternion::Euler(Evaluate(track.eulerRotation, t, Vector3::LerpUnclamped)));
        } else if (!track.rotation.empty()) {
            target->SetLocalRotation(Evaluate(track.rotation, t, Quaternion::Slerp));
        }
        if (!track.scale.empty()) {
            target->SetLocalScale(Evaluate(track.scale, t, Vector3::LerpUnclamped));
        }
    }
}

// ---- field traits ----

const TypeInfo* FieldTraits<AnimationClipRef>::Type() {
    static const TypeInfo* type = [] {
        // Called for its effect: the type has to be in the registry before the lookup below, whose
        // result is used without a null check. The static makes the rename happen once.
        TypeOf<AnimationClip>();
        TypeInfo* info = TypeRegistry::Instance().FindMutable(typeid(AnimationClip));
        TypeRegistry::Instance().Rename(*info, "Lantern.AnimationClip");
        return info;
    }();
    return type;
}

// Null is a valid value and clears the field; on failure the field keeps the clip it had.
bool FieldTraits<AnimationClipRef>::FromJson(AnimationClipRef& f, const nlohmann::json& v,
                                             LoadContext& ctx, std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected an animation clip path, found ") + detail::JsonKindName(v);
        return false;
    }
    AnimationClipRef clip = AnimationClip::Load(ctx.ContentRoot(), v.get<std::string>(), error);
    if (!clip) return false;
    f = std::move(clip);
    return true;
}

// A clip made in code has no path and is written as null, so reading the data back leaves the
// field empty.
void FieldTraits<AnimationClipRef>::ToJson(const AnimationClipRef& f, nlohmann::json& out) {
    out = f && !f->Path().empty() ? nlohmann::json(f->Path()) : nlohmann::json(nullptr);
}

}  // namespace lantern
