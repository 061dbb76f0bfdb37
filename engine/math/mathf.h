#pragma once

#include <limits>

/// Scalar helpers shared by the rest of Lantern. Angles are in degrees unless a name says radians.
namespace lantern::Mathf {

/// Pi, in radians.
inline constexpr float kPi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = kPi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 57.29578f;
/// Smallest positive float (a subnormal, about 1.4e-45). This is not a tolerance: compare with
/// Approximately instead.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
/// Positive infinity, e.g. for an unlimited speed.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Smaller of a and b.
constexpr float Min(float a, float b) { return a < b ? a : b; }
/// Larger of a and b.
constexpr float Max(float a, float b) { return a > b ? a : b; }
/// Smaller of a and b.
constexpr int Min(int a, int b) { return a < b ? a : b; }
/// Larger of a and b.
constexpr int Max(int a, int b) { return a > b ? a : b; }
/// Absolute value of v.
constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
/// Absolute value of v.
constexpr int Abs(int v) { return v < 0 ? -v : v; }
/// 1 when v >= 0 (including -0), otherwise -1. Never 0.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// v limited to [minValue, maxValue]. Expects minValue <= maxValue.
constexpr float Clamp(float v, float minValue, float maxValue) {
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}
/// v limited to [minValue, maxValue]. Expects minValue <= maxValue.
constexpr int Clamp(int v, int minValue, int maxValue) {
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}
/// v limited to [0, 1].
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + (b - a) * t, for any t (extrapolates outside [0, 1]).
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// a + (b - a) * t with t clamped to [0, 1]; gives a at t = 0 and b at t = 1.
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

/// Where v lies between a and b as a fraction in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

/// current moved towards target by at most maxDelta, never past it. A negative maxDelta moves
/// away from target.
float MoveTowards(float current, float target, float maxDelta);

/// True when a and b differ by less than a millionth of the larger magnitude (or by a few
/// subnormals near zero). Near zero this is nearly exact; use the tolerance overload there.
bool Approximately(float a, float b);
/// True when |a - b| <= tolerance.
bool Approximately(float a, float b, float tolerance);

/// t wrapped into [0, length), like a modulo that is never negative. Expects length > 0.
float Repeat(float t, float length);
/// t bounced back and forth between 0 and length. Expects length > 0.
float PingPong(float t, float length);

/// Shortest signed difference target - current in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
/// Like MoveTowards but for angles in degrees, going the short way round. The result is not
/// wrapped into [0, 360).
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Like Lerp but for angles in degrees, going the short way round; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);

/// Critically damped spring from current towards target. smoothTime is roughly the seconds to
/// get there (at least 0.0001), deltaTime the frame step in seconds (<= 0 leaves current as it
/// is), maxSpeed caps the speed in units per second. velocity (units per second) is carried
/// between calls by the caller. Never overshoots target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

/// v rounded to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
/// Largest integer <= v.
int FloorToInt(float v);
/// Smallest integer >= v.
int CeilToInt(float v);

}  // namespace lantern::Mathf
