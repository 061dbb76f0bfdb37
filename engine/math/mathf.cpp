/*
 * Scalar helpers for interpolation, stepping and wrapping. The angle functions all go through
 * DeltaAngle, which itself rests on Repeat, so a change to the wrapping reaches every one of them.
 * Nothing is stored here; SmoothDamp keeps its state in the caller's velocity.
 */
#include "engine/math/mathf.h"

#include <cmath>

namespace lantern::Mathf {

float InverseLerp(float a, float b, float v) {
    // Avoids dividing by zero when the range is empty.
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

bool Approximately(float a, float b, float tolerance) { return Abs(a - b) <= tolerance; }

float Repeat(float t, float length) {
    // floor rounds down, so negatives wrap upwards: Repeat(-1, 5) is -1 + 5 = 4.
    float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length.
    if (wrapped >= length) {
        wrapped = 0.0f;
    }
    return Clamp(wrapped, 0.0f, length);
}

float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    // Folds a sawtooth of twice the length: for t = 4 and length 3, wrapped is 4 and the result 3
    // - 1 = 2.
    return length - Abs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return current + delta;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x), accurate enough for frame-sized steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Limits the distance the spring sees: 10 units per second over 0.3 s gives at most 3.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = limitedTarget + (change + temp) * decay;

    // True when the step passed target or current already equals it; both end at rest on target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

}  // namespace lantern::Mathf
