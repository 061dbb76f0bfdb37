#pragma once
// Scenes for the physics and navigation benchmarks: a furnished room and a large house.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

#include <string>

namespace lantern::bench {

inline GameObject& StaticBox(World& world, const std::string& name, const Vector3& center,
                             const Vector3& size, float yaw = 0) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(center);
    go.GetTransform().SetEulerAngles(Vector3(0, yaw, 0));
    go.AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

/// A table: a top on four legs, its top at `height`.
inline void Table(World& world, const Vector3& at, float width, float depth, float height) {
    StaticBox(world, "TableTop", at + Vector3(0, height - 0.03f, 0), Vector3(width, 0.06f, depth));
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1 ? 0.5f : -0.5f) * (width - 0.1f);
        const float z = (i & 2 ? 0.5f : -0.5f) * (depth - 0.1f);
        StaticBox(world, "TableLeg", at + Vector3(x, (height - 0.06f) * 0.5f, z),
                  Vector3(0.06f, height - 0.06f, 0.06f));
    }
}

/// A 10 × 10 × 3 m room centred at the origin with a table, chairs, shelves with books, a bed
/// and a cupboard: about 90 colliders.
inline void FurnishedRoom(World& world) {
    StaticBox(world, "Floor", Vector3(0, -0.1f, 0), Vector3(10, 0.2f, 10));
    StaticBox(world, "Ceiling", Vector3(0, 3.1f, 0), Vector3(10, 0.2f, 10));
    StaticBox(world, "WallN", Vector3(0, 1.5f, 5.1f), Vector3(10.4f, 3, 0.2f));
    StaticBox(world, "WallS", Vector3(0, 1.5f, -5.1f), Vector3(10.4f, 3, 0.2f));
    StaticBox(world, "WallE", Vector3(5.1f, 1.5f, 0), Vector3(0.2f, 3, 10));
    StaticBox(world, "WallW", Vector3(-5.1f, 1.5f, 0), Vector3(0.2f, 3, 10));
    Table(world, Vector3(-2.5f, 0, 2.5f), 1.6f, 0.9f, 0.75f);
    for (int i = 0; i < 4; ++i) {
        const Vector3 seat(-3.3f + (i % 2) * 1.6f, 0, 1.7f + (i / 2) * 1.6f);
        Table(world, seat, 0.45f, 0.45f, 0.45f);
        StaticBox(world, "ChairBack", seat + Vector3(0, 0.75f, (i / 2) ? 0.2f : -0.2f),
                  Vector3(0.45f, 0.6f, 0.05f));
    }
    for (int shelf = 0; shelf < 4; ++shelf) {
        const float y = 0.4f + shelf * 0.5f;
        StaticBox(world, "Shelf", Vector3(4.7f, y, -2), Vector3(0.4f, 0.03f, 2));
        for (int book = 0; book < 8; ++book) {
            StaticBox(world, "Book", Vector3(4.7f, y + 0.13f, -2.8f + book * 0.22f),
                      Vector3(0.25f, 0.22f, 0.05f), static_cast<float>(book * 3));
        }
    }
    StaticBox(world, "Bed", Vector3(-3.5f, 0.25f, -3), Vector3(2, 0.5f, 3));
    StaticBox(world, "Cupboard", Vector3(3.5f, 1, 4.5f), Vector3(1.8f, 2, 0.6f));
    Table(world, Vector3(1.5f, 0, -3.5f), 1.2f, 0.6f, 0.5f);
}

/// A 30 × 30 m one-storey house of 6 × 6 rooms with a door in every inner wall, filled with
/// furniture up to `colliders` colliders in all.
inline void House(World& world, int colliders) {
    int made = 0;
    auto box = [&](const Vector3& c, const Vector3& s, float yaw = 0) {
        StaticBox(world, "Part", c, s, yaw);
        ++made;
    };
    const int rooms = 6;
    const float room = 5;
    const float half = rooms * room * 0.5f;
    box(Vector3(0, -0.1f, 0), Vector3(rooms * room, 0.2f, rooms * room));
    for (int line = 0; line <= rooms; ++line) {
        const float at = -half + line * room;
        for (int seg = 0; seg < rooms; ++seg) {
            const float from = -half + seg * room;
            const bool outer = line == 0 || line == rooms;
            if (outer) {
                box(Vector3(at, 1.25f, from + room * 0.5f), Vector3(0.2f, 2.5f, room));
                box(Vector3(from + room * 0.5f, 1.25f, at), Vector3(room, 2.5f, 0.2f));
                continue;
            }
            // A 1.6 m door in the middle of each inner wall segment.
            const float side = (room - 1.6f) * 0.5f;
            box(Vector3(at, 1.25f, from + side * 0.5f), Vector3(0.2f, 2.5f, side));
            box(Vector3(at, 1.25f, from + room - side * 0.5f), Vector3(0.2f, 2.5f, side));
            box(Vector3(from + side * 0.5f, 1.25f, at), Vector3(side, 2.5f, 0.2f));
            box(Vector3(from + room - side * 0.5f, 1.25f, at), Vector3(side, 2.5f, 0.2f));
        }
    }
    // Furniture along the walls of every room (clear of the doors), room after room, until
    // the count is reached: crates, small clutter and posts.
    for (int i = 0; made < colliders; ++i) {
        const int r = i % (rooms * rooms);
        const int k = i / (rooms * rooms);
        const Vector3 corner(-half + (r % rooms) * room, 0, -half + (r / rooms) * room);
        const int slot = k / 4;
        float along =
            0.35f + static_cast<float>((slot * 29) % 130) / 100.0f;  // 0.35 .. 1.64 from a corner
        if ((slot / 5) % 2) along = room - along;
        const float off = 0.35f;
        Vector3 p;
        switch (k % 4) {
            case 0:
                p = Vector3(along, 0, off);
                break;
            case 1:
                p = Vector3(room - off, 0, along);
                break;
            case 2:
                p = Vector3(room - along, 0, room - off);
                break;
            default:
                p = Vector3(off, 0, room - along);
                break;
        }
        switch (slot % 3) {
            case 0:
                box(corner + p + Vector3(0, 0.3f, 0), Vector3(0.4f, 0.6f, 0.4f),
                    static_cast<float>(k * 17));
                break;
            case 1:
                box(corner + p + Vector3(0, 0.05f, 0), Vector3(0.15f, 0.1f, 0.15f));
                break;
            default:
                box(corner + p + Vector3(0, 1.0f, 0), Vector3(0.2f, 2.0f, 0.2f));
                break;
        }
    }
}

}  // namespace lantern::bench
