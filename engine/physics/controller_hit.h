#pragma once
// What a capsule mover touched during one Move, delivered to OnControllerHit of the mover's
// object before Move returns.

#include "engine/math/vector3.h"

namespace lantern {

class CharacterController;
class Collider;
class GameObject;
class RigidBody;

/// One contact of a Move. Pointers are valid only during the OnControllerHit call.
struct ControllerHit {
    CharacterController* controller = nullptr;  ///< The mover that moved.
    Collider* collider = nullptr;               ///< The collider touched.
    GameObject* gameObject = nullptr;           ///< That collider's object.
    RigidBody* rigidBody = nullptr;             ///< Its body; null when static.
    Vector3 point;                              ///< World contact point on the touched surface.
    Vector3 normal;                             ///< Unit surface normal, facing the capsule.
    Vector3 moveDirection;                      ///< Unit direction the capsule was moving in.
    float moveLength = 0;                       ///< Length of the movement part that hit, metres.
};

}  // namespace lantern
