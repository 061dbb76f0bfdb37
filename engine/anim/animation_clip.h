#pragma once
// Animation clips: keyframed local poses (position, rotation, scale) of named child paths of
// an animated object, with a length in seconds. Stored in content/ as JSON and referenced by
// path without extension ("anim/DoorOpen" is content/anim/DoorOpen.json):
//
//   {"name": "DoorOpen",          // optional; default: the file's stem
//    "length": 1.0,               // seconds; optional, default: the last key's time
//    "loop": false,               // optional: players wrap instead of stopping at the end
//    "tracks": [
//      {"path": "Hinge",          // child path below the animated object; "" = the object
//       "position": [[0, 0, 0, 0], [1, 0, 0.5, 0]],  // [time, x, y, z]
//       "rotation": [[0, 0, 0, 0], [1, 0, -90, 0]],  // [time, x, y, z] Euler degrees, or
//                                                    // [time, x, y, z, w] quaternions
//       "scale": [[0, 1, 1, 1]]}]}
//
// Keys of a channel are in time order. Between keys values are interpolated linearly (Euler
// angles per axis, so a key may turn more than 180 degrees; quaternions by slerp); before the
// first key the first value holds, after the last the last. A channel left out is not touched,
// and a path that names no child is skipped.

#include "engine/core/field_traits.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class AnimationClip;
class GameObject;

/// A designer field holding a clip; null means "no clip".
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

struct Vector3Key {
    float time = 0;  ///< seconds from the clip's start
    Vector3 value;
};

struct QuaternionKey {
    float time = 0;
    Quaternion value;
};

/// The keys of one animated child. A track has Euler or quaternion rotation keys, not both.
struct AnimationTrack {
    std::string path;                       ///< below the animated object; empty = the object
    std::vector<Vector3Key> position;       ///< local position
    std::vector<Vector3Key> eulerRotation;  ///< local rotation, Euler degrees
    std::vector<QuaternionKey> rotation;    ///< local rotation, quaternions
    std::vector<Vector3Key> scale;          ///< local scale
};

class AnimationClip {
public:
    /// A clip made in code. Null with `error` filled when keys are out of time order, a track
    /// has both kinds of rotation keys, or the length is negative or not finite.
    static AnimationClipRef Create(std::string name, float length, bool loop,
                                   std::vector<AnimationTrack> tracks, std::string& error);
    /// A clip from its JSON form (above); `name` is used when the JSON names none.
    static AnimationClipRef FromJson(const nlohmann::json& json, std::string name,
                                     std::string& error);
    /// Reads a clip file (comments allowed). Not cached.
    static AnimationClipRef LoadFile(const std::filesystem::path& file, std::string& error);
    /// A clip of the content folder by path without extension; each file is read once and kept
    /// for the rest of the run. Null with `error` filled on failure.
    static AnimationClipRef Load(const std::filesystem::path& contentRoot, const std::string& path,
                                 std::string& error);
    /// Forgets every clip loaded by Load (clips still held stay valid).
    static void ClearCache();

    /// The name players know it by.
    const std::string& Name() const { return m_name; }
    /// The content path it was loaded by; empty for clips made in code.
    const std::string& Path() const { return m_path; }
    /// Duration in seconds.
    float Length() const { return m_length; }
    /// Whether players wrap it instead of stopping at its end.
    bool Loops() const { return m_loop; }
    const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }

    /// Poses `root` and its described children as they are at `time` seconds (clamped into
    /// [0, length]), without playing anything.
    void SampleAnimation(GameObject& root, float time) const;

private:
    AnimationClip() = default;
    static std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop,
                                               std::vector<AnimationTrack> tracks,
                                               std::string& error);
    static std::shared_ptr<AnimationClip> Read(const std::filesystem::path& file,
                                               std::string& error);
    std::string m_name;
    std::string m_path;
    float m_length = 0;
    bool m_loop = false;
    std::vector<AnimationTrack> m_tracks;
};

/// Clip fields in designer data: a content path, or null.
template <>
struct FieldTraits<AnimationClipRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type();
    static bool FromJson(AnimationClipRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(AnimationClipRef& dst, const AnimationClipRef& src, CloneContext&) {
        dst = src;
    }
    /// The content path, or null (also for clips made in code).
    static void ToJson(const AnimationClipRef& f, nlohmann::json& out);
    static void* Deref(AnimationClipRef& f) { return const_cast<AnimationClip*>(f.get()); }
};

}  // namespace lantern
