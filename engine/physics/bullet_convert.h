#pragma once
// Conversions between Lantern's math types and Bullet's (private to the physics module).
// Both use the same component order and the same quaternion convention, so values pass as
// they are.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <btBulletDynamicsCommon.h>

namespace lantern::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace lantern::detail
