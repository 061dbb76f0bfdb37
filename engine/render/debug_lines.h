#pragma once
// Debug geometry gathered for one frame and drawn as GL lines in the 3D view. Internal.

#include "engine/physics/debug_draw.h"

#include <vector>

namespace lantern {

class DebugLines final : public DebugDraw {
public:
    struct Vertex {
        float position[3];
        float color[4];
    };
    void Line(const Vector3& from, const Vector3& to, const Color& color) override {
        m_vertices.push_back({{from.x, from.y, from.z}, {color.r, color.g, color.b, color.a}});
        m_vertices.push_back({{to.x, to.y, to.z}, {color.r, color.g, color.b, color.a}});
    }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    void Clear() { m_vertices.clear(); }

private:
    std::vector<Vertex> m_vertices;
};

}  // namespace lantern
