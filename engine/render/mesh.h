#pragma once
// Triangle meshes: the built-in primitives (box, sphere, capsule, cylinder, plane, quad) and
// Wavefront OBJ files of the content folder, shared and immutable.
//
// Designer fields hold them as MeshRef, written in scene files as a primitive's name ("Box") or
// a path relative to content/ ("meshes/chair.obj"). Sizes follow the usual unit primitives:
// box 1 m on each side; sphere 0.5 m radius; capsule and cylinder 2 m tall along Y with a
// 0.5 m radius; plane 10 × 10 m in XZ facing +Y; quad 1 × 1 m in XY facing −Z. All are centred
// on their object's origin.
//
// Triangles are wound so that Cross(b − a, c − a) points out of the surface (clockwise as seen
// from the front in this left-handed space). OBJ files (right-handed by convention) are
// mirrored along X on import, as other left-handed engines do.

#include "engine/core/field_traits.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounds.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class Mesh;

/// A designer field holding a mesh; null means "none".
using MeshRef = std::shared_ptr<const Mesh>;

/// The built-in shapes.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };
void LanternBindEnum(TypeBuilder<PrimitiveType>& type);

/// One vertex: position and unit normal in the mesh's own space, texture coordinate (0..1,
/// v up).
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    /// A shared built-in primitive.
    static MeshRef Primitive(PrimitiveType type);
    /// A primitive by name ("Box", ...); none if the name is not a primitive's.
    static std::optional<PrimitiveType> ParsePrimitive(std::string_view name);

    /// A mesh made in code. Null, with `error` filled, when an index is out of range or the
    /// index count is not a multiple of three.
    static MeshRef Create(std::string name, std::vector<MeshVertex> vertices,
                          std::vector<std::uint32_t> indices, std::string& error);

    /// An OBJ file of the content folder by path relative to `contentRoot` (kept for the rest of
    /// the run). Faces with more than three corners are fanned; missing normals are computed
    /// per face. Null with `error` (file and line) on failure.
    static MeshRef Load(const std::filesystem::path& contentRoot, const std::string& path,
                        std::string& error);
    /// Forgets every mesh loaded by Load.
    static void ClearCache();

    /// The primitive's name, the file's stem, or the name given to Create.
    const std::string& Name() const { return m_name; }
    /// What designer data names it by: the primitive's name or the content path; empty for
    /// meshes made in code.
    const std::string& Source() const { return m_source; }
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    /// Three indices per triangle.
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    /// The box around every vertex, in the mesh's own space.
    const Bounds& LocalBounds() const { return m_bounds; }
    /// Process-unique id (never reused), for caches of derived data.
    std::uint64_t Id() const { return m_id; }

private:
    Mesh();
    static std::shared_ptr<Mesh> Make(std::string name, std::vector<MeshVertex> vertices,
                                      std::vector<std::uint32_t> indices);
    std::string m_name;
    std::string m_source;
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Bounds m_bounds;
    std::uint64_t m_id;
};

/// Mesh fields in designer data: a primitive's name, a content path, or null.
template <>
struct FieldTraits<MeshRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type();
    static bool FromJson(MeshRef& f, const nlohmann::json& v, LoadContext& ctx, std::string& error);
    static void Copy(MeshRef& dst, const MeshRef& src, CloneContext&) { dst = src; }
    static void ToJson(const MeshRef& f, nlohmann::json& out);
    static void* Deref(MeshRef& f) { return const_cast<Mesh*>(f.get()); }
};

}  // namespace lantern
