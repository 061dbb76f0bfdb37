/*
 * Defines the Vector4 operations the header leaves out of line. Normalising and the tolerance
 * comparison are handed to the templates in vector_ops.
 */
#include "engine/math/vector4.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector_ops.h"

namespace lantern {

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index must be 0 to 3");
    }
}

// The cast lets both overloads share one switch and its range check; the component is returned by
// value, so a const vector is not written through it.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const { return vector_ops::Normalized(*this); }

// At t = 1 this computes a + (b - a), which rounding can leave slightly off b.
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

bool Vector4::Approximately(Vector4 a, Vector4 b, float tolerance) {
    return vector_ops::Approximately(a, b, tolerance);
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace lantern
