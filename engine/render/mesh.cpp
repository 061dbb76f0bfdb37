/*
 * Makes meshes from built-in shapes, from arrays given by code and from OBJ text, and resolves
 * mesh references in JSON to them. All three ways end in Make, which computes the bounds and takes
 * over the arrays. Built-in shapes are made on first use and kept; loaded files stay in a cache
 * keyed by file path until ClearCache. Neither store takes a lock, so calls that reach them must
 * not overlap across threads.
 */
#include "engine/render/mesh.h"

#include "engine/core/type_registry.h"
#include "engine/data/json_file.h"
#include "engine/math/mathf.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace lantern {

namespace fs = std::filesystem;

void LanternBindEnum(TypeBuilder<PrimitiveType>& type) {
    type.Name("Lantern.PrimitiveType")
        .Value("Box", PrimitiveType::Box)
        .Value("Sphere", PrimitiveType::Sphere)
        .Value("Capsule", PrimitiveType::Capsule)
        .Value("Cylinder", PrimitiveType::Cylinder)
        .Value("Plane", PrimitiveType::Plane)
        .Value("Quad", PrimitiveType::Quad);
}

namespace {

// The names must stand in the order of the enum's values, because the code casts between array
// index and enum in both directions.
constexpr std::array<const char*, 6> kPrimitiveNames = {"Box",      "Sphere", "Capsule",
                                                        "Cylinder", "Plane",  "Quad"};

std::map<std::string, MeshRef>& Cache() {
    static std::map<std::string, MeshRef> cache;
    return cache;
}

/// Collects vertices and triangles; every triangle is wound to face along its intended normal.
class Builder {
public:
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        // Normals are brought to unit length here, so callers may pass any length. Vertices are
        // only appended, so a returned index stays valid.
        vertices.push_back({p, n.Normalized(), uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    /// A triangle facing the average of its corners' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 pa = vertices[a].position, pb = vertices[b].position,
                      pc = vertices[c].position;
        // The sum points the same way as the average, and only the sign of the dot product counts:
        // a negative one means the triangle faces inwards, so two corners are swapped. A triangle
        // without area gives 0 and keeps its order.
        const Vector3 facing = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Splits a patch along its a-c diagonal. The corners must go round the edge in order, in
    // either direction, as Triangle settles the winding.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat rectangle: centre, two half-axes, the outward normal.
    void Face(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& n) {
        // Texture coordinates grow from 0 to 1 along each half-axis, so the signs of u and v
        // decide which way round a picture appears.
        const auto a = Vertex(center - u - v, n, {0, 0});
        const auto b = Vertex(center + u - v, n, {1, 0});
        const auto c = Vertex(center + u + v, n, {1, 1});
        const auto d = Vertex(center - u + v, n, {0, 1});
        Quad(a, b, c, d);
    }
    /// A ring of `segments` + 1 vertices (the seam doubled for texture coordinates) at height y.
    std::uint32_t Ring(float y, float radius, int segments, float v, float normalY) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        // The last step returns to the starting point but with u = 1, so the final segment runs
        // from 31/32 to 1 (for 32 segments) and not back to 0.
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                2.0f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float x = std::sin(angle), z = std::cos(angle);
            Vector3 n(x, 0, z);
            // The horizontal part shrinks to keep unit length: a normalY of 0.6 leaves 0.8. The
            // value must lie in -1..1 for the root to exist.
            if (normalY != 0)
                n = Vector3(x * std::sqrt(1 - normalY * normalY), normalY,
                            z * std::sqrt(1 - normalY * normalY));
            Vertex({x * radius, y, z * radius}, n,
                   {static_cast<float>(i) / static_cast<float>(segments), v});
        }
        return first;
    }
    // Joins two rings of the same segment count into a closed belt. The doubled seam vertex lets k
    // + 1 run up to `segments` without wrapping round.
    void Band(std::uint32_t lower, std::uint32_t upper, int segments) {
        for (int i = 0; i < segments; ++i) {
            const auto k = static_cast<std::uint32_t>(i);
            Quad(lower + k, lower + k + 1, upper + k + 1, upper + k);
        }
    }
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

constexpr int kSegments = 32;
// Must be even: RoundedColumn takes ring kRings / 2 (8 of 16) as the equator, where phi is pi / 2.
constexpr int kRings = 16;

/// A hemisphere-capped column: `halfBody` is the half height of the straight part (0 for a
/// sphere). Total height 2 × (halfBody + radius).
void RoundedColumn(Builder& b, float radius, float halfBody) {
    const float height = 2 * (halfBody + radius);
    std::uint32_t previous = 0;
    bool havePrevious = false;
    auto ringAt = [&](float phi, float centerY) {
        // phi: polar angle from the bottom pole (0) to the top pole (pi).
        const float ny = -std::cos(phi);
        // At the poles the ring shrinks to almost a point but keeps its full set of vertices, each
        // with its own u, so Band needs no special case there.
        const float r = std::sin(phi) * radius;
        const float y = centerY + ny * radius;
        // Spreads the texture evenly over the height. In a capsule of radius 0.5 and half body 0.5
        // the height is 2, and the lower equator at y = -0.5 gets v = 0.25.
        const float v = (y + height * 0.5f) / height;
        return b.Ring(y, r, kSegments, v, ny);
    };
    for (int i = 0; i <= kRings; ++i) {
        const float phi = Mathf::kPi * static_cast<float>(i) / static_cast<float>(kRings);
        const bool upperHalf = i > kRings / 2;
        const float centerY = upperHalf ? halfBody : -halfBody;
        // A sphere takes the other branch even at its equator, since doubling the ring would add a
        // band of no height.
        if (halfBody > 0 && i == kRings / 2) {
            // The equator is doubled: once for the lower cap, once for the upper one; the band
            // between them is the straight body.
            const auto low = ringAt(phi, -halfBody);
            if (havePrevious) b.Band(previous, low, kSegments);
            const auto high = ringAt(phi, halfBody);
            b.Band(low, high, kSegments);
            previous = high;
        } else {
            const auto ring = ringAt(phi, centerY);
            if (havePrevious) b.Band(previous, ring, kSegments);
            previous = ring;
        }
        havePrevious = true;
    }
}

void BuildPrimitive(PrimitiveType type, Builder& b) {
    switch (type) {
        case PrimitiveType::Box: {
            const float h = 0.5f;
            // The four walls share +Y as their second half-axis, so a picture stands upright on
            // each, and their first half-axis points right as seen from outside.
            b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::Right());
            b.Face({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, Vector3::Left());
            b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::Up());
            b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, Vector3::Down());
            b.Face({0, 0, h}, {-h, 0, 0}, {0, h, 0}, Vector3::Forward());
            b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::Back());
            break;
        }
        case PrimitiveType::Sphere:
            RoundedColumn(b, 0.5f, 0);
            break;
        case PrimitiveType::Capsule:
            // Gives a capsule 2 high and 1 wide.
            RoundedColumn(b, 0.5f, 0.5f);
            break;
        case PrimitiveType::Cylinder: {
            const auto low = b.Ring(-1, 0.5f, kSegments, 0, 0);
            const auto high = b.Ring(1, 0.5f, kSegments, 1, 0);
            b.Band(low, high, kSegments);
            // The caps need rim vertices of their own: their normals point straight up or down,
            // where those of the side rings are horizontal, and their texture coordinates form a
            // disc.
            for (float y : {-1.0f, 1.0f}) {
                const Vector3 n(0, y, 0);
                const auto center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
                for (int i = 0; i <= kSegments; ++i) {
                    const float a = 2.0f * Mathf::kPi * static_cast<float>(i) / kSegments;
                    const auto k = b.Vertex({std::sin(a) * 0.5f, y, std::cos(a) * 0.5f}, n,
                                            {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
                    // Each triangle joins the centre to two neighbouring rim vertices, so the
                    // first vertex makes none and 33 vertices give 32 triangles.
                    if (i > 0) b.Triangle(center, k - 1, k);
                }
            }
            break;
        }
        case PrimitiveType::Plane: {
            // 10 × 10 cells so that lights and fog vary across large floors as on other meshes.
            constexpr int kCells = 10;
            const auto first = static_cast<std::uint32_t>(b.vertices.size());
            for (int z = 0; z <= kCells; ++z) {
                for (int x = 0; x <= kCells; ++x) {
                    const float u = static_cast<float>(x) / kCells,
                                v = static_cast<float>(z) / kCells;
                    b.Vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vector3::Up(), {u, v});
                }
            }
            for (int z = 0; z < kCells; ++z) {
                for (int x = 0; x < kCells; ++x) {
                    // A row holds kCells + 1 = 11 vertices. The cell at x = 2, z = 1 starts at 13,
                    // and its other corners are 14, 25 and 24.
                    const auto k = first + static_cast<std::uint32_t>(z * (kCells + 1) + x);
                    b.Quad(k, k + 1, k + kCells + 2, k + kCells + 1);
                }
            }
            break;
        }
        case PrimitiveType::Quad:
            // The one face looks along -Z, towards a viewer who looks along +Z.
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::Back());
            break;
    }
}

// ---- OBJ ----

bool ParseFloat(std::string_view s, float& out) {
    // The whole word must be a number: "1.5x" fails because parsing stops before its end.
    // from_chars ignores the locale, so the decimal mark is a point everywhere.
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Turns an OBJ index into a zero-based one, or -1 for an empty part. File indices start at 1, and
// negative ones count back from the latest entry: with a count of 8, 3 gives 2 and -1 gives 7.
// Zero, trailing characters and anything beyond the entries read so far fail.
bool ParseIndex(std::string_view s, std::size_t count, long& out) {
    if (s.empty()) {
        out = -1;
        return true;
    }
    long i = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, i);
    if (ec != std::errc() || ptr != end || i == 0) return false;
    out = i > 0 ? i - 1 : static_cast<long>(count) + i;
    return out >= 0 && static_cast<std::size_t>(out) < count;
}

// Carriage returns count as blanks, so files with Windows line ends read the same. The views point
// into the caller's text and hold only while it stays alive and unchanged.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Reads the text in one pass and skips keywords other than v, vn, vt and f. A vertex is made when
// a face first uses its corner, so unused positions leave no trace. On failure the output arrays
// may be partly filled, and Load drops them.
bool ParseObj(const std::string& text, const std::string& where, std::string& error,
              std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    // Finds the vertex already made for a position, texture and normal triple. Corners that agree
    // in all three share it; one position with two normals becomes two vertices.
    std::map<std::array<long, 3>, std::uint32_t> corners;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = where + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const auto w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "v" || w[0] == "vn") {
            Vector3 p;
            if (w.size() < 4 || !ParseFloat(w[1], p.x) || !ParseFloat(w[2], p.y) ||
                !ParseFloat(w[3], p.z))
                return fail("expected three numbers");
            p.x = -p.x;  // right-handed file, left-handed world
            (w[0] == "v" ? positions : normals).push_back(p);
        } else if (w[0] == "vt") {
            Vector2 t;
            if (w.size() < 3 || !ParseFloat(w[1], t.x) || !ParseFloat(w[2], t.y))
                return fail("expected two numbers");
            uvs.push_back(t);
        } else if (w[0] == "f") {
            if (w.size() < 4) return fail("a face needs three corners");
            std::vector<std::uint32_t> face;
            for (std::size_t k = 1; k < w.size(); ++k) {
                // -1 marks a part that was not given: "3" sets the position alone, and "3//2"
                // leaves the texture part at -1.
                std::array<long, 3> ref{-1, -1, -1};
                std::string_view rest = w[k];
                for (int part = 0; part < 3; ++part) {
                    const auto slash = rest.find('/');
                    const std::string_view piece = rest.substr(0, slash);
                    const std::size_t count = part == 0   ? positions.size()
                                              : part == 1 ? uvs.size()
                                                          : normals.size();
                    // An empty part parses as -1, which is fine for texture and normal but not for
                    // the position.
                    if (!ParseIndex(piece, count, ref[part]) || (part == 0 && ref[0] < 0))
                        return fail("bad corner '" + std::string(w[k]) + "'");
                    if (slash == std::string_view::npos) break;
                    rest = rest.substr(slash + 1);
                }
                // The size is read before the push below, so it is the index of the new vertex.
                // For a known triple emplace changes nothing and returns the stored index.
                auto [it, fresh] =
                    corners.emplace(ref, static_cast<std::uint32_t>(vertices.size()));
                if (fresh) {
                    MeshVertex v;
                    v.position = positions[static_cast<std::size_t>(ref[0])];
                    if (ref[1] >= 0) v.uv = uvs[static_cast<std::size_t>(ref[1])];
                    if (ref[2] >= 0)
                        v.normal = normals[static_cast<std::size_t>(ref[2])].Normalized();
                    vertices.push_back(v);
                }
                face.push_back(it->second);
            }
            // The file winds its faces counter-clockwise seen from the front; mirrored along X
            // the same order reads the other way, so each fanned triangle is reversed to keep
            // Cross(b - a, c - a) pointing out of the surface.
            for (std::size_t k = 1; k + 1 < face.size(); ++k) {
                // A face of n corners gives n - 2 triangles around its first corner: 0 1 2 3
                // becomes 0 2 1 and 0 3 2. Such a fan fits convex faces.
                indices.insert(indices.end(), {face[0], face[k + 1], face[k]});
            }
        }
    }
    if (indices.empty()) return fail("no faces");
    // Corners without a normal take their face's.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        MeshVertex& a = vertices[indices[t]];
        MeshVertex& b = vertices[indices[t + 1]];
        MeshVertex& c = vertices[indices[t + 2]];
        // The positions are mirrored and the corners reversed by now, so the product points
        // outwards for faces wound counter-clockwise in the file.
        const Vector3 n =
            Vector3::Cross(b.position - a.position, c.position - a.position).Normalized();
        for (MeshVertex* v : {&a, &b, &c}) {
            if (v->normal.SqrMagnitude() == 0) v->normal = n;
        }
    }
    return true;
}

// Atomic, so meshes made on different threads get different ids. Counting starts at 1, so 0 is not
// handed out.
std::atomic<std::uint64_t> g_nextMeshId{1};

}  // namespace

Mesh::Mesh() : m_id(g_nextMeshId++) {}

// Checks nothing itself: Create tests its indices first, while the builder and the parser produce
// whole triangles within range.
std::shared_ptr<Mesh> Mesh::Make(std::string name, std::vector<MeshVertex> vertices,
                                 std::vector<std::uint32_t> indices) {
    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->m_name = std::move(name);
    Vector3 lo, hi;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The first vertex seeds both corners; starting from a default vector could pull a foreign
        // point into the box.
        lo = i == 0 ? vertices[i].position : Vector3::Min(lo, vertices[i].position);
        hi = i == 0 ? vertices[i].position : Vector3::Max(hi, vertices[i].position);
    }
    mesh->m_bounds = Bounds::FromMinMax(lo, hi);
    mesh->m_vertices = std::move(vertices);
    mesh->m_indices = std::move(indices);
    return mesh;
}

MeshRef Mesh::Primitive(PrimitiveType type) {
    // One slot per shape, shared by all who ask for it. ClearCache does not empty these.
    static std::array<MeshRef, kPrimitiveNames.size()> shared;
    MeshRef& slot = shared[static_cast<std::size_t>(type)];
    if (!slot) {
        Builder b;
        BuildPrimitive(type, b);
        auto mesh = Make(kPrimitiveNames[static_cast<std::size_t>(type)], std::move(b.vertices),
                         std::move(b.indices));
        // The name doubles as the source, which ToJson writes and ParsePrimitive recognises when
        // it is read back.
        mesh->m_source = mesh->m_name;
        slot = std::move(mesh);
    }
    return slot;
}

// The match is exact: "box" is no primitive, and FromJson goes on to treat it as a file path.
std::optional<PrimitiveType> Mesh::ParsePrimitive(std::string_view name) {
    for (std::size_t i = 0; i < kPrimitiveNames.size(); ++i) {
        if (name == kPrimitiveNames[i]) return static_cast<PrimitiveType>(i);
    }
    return std::nullopt;
}

// Checks the triangles before Make takes the arrays over. It sets no source, unlike Primitive and
// Load.
MeshRef Mesh::Create(std::string name, std::vector<MeshVertex> vertices,
                     std::vector<std::uint32_t> indices, std::string& error) {
    if (indices.size() % 3 != 0) {
        error = "mesh '" + name + "': " + std::to_string(indices.size()) +
                " indices is not whole triangles";
        return nullptr;
    }
    for (auto i : indices) {
        // An index equal to the vertex count is already outside: four vertices allow 0..3.
        if (i >= vertices.size()) {
            error = "mesh '" + name + "': index " + std::to_string(i) + " past " +
                    std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    }
    return Make(std::move(name), std::move(vertices), std::move(indices));
}

MeshRef Mesh::Load(const fs::path& contentRoot, const std::string& path, std::string& error) {
    // Normalising lets spellings such as "a/../b.obj" and "b.obj" share one cache entry.
    const fs::path file = (contentRoot / path).lexically_normal();
    auto& cache = Cache();
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    std::string text;
    std::error_code ec;
    // The overload with an error code reports a failed file check as false instead of throwing.
    if (!fs::is_regular_file(file, ec) || !ReadWholeFile(file, text)) {
        error = "no mesh '" + path + "' in " + contentRoot.string();
        return nullptr;
    }
    if (file.extension() != ".obj") {
        error = file.string() + ": meshes are Wavefront OBJ files (.obj)";
        return nullptr;
    }
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    if (!ParseObj(text, file.string(), error, vertices, indices)) return nullptr;
    auto mesh = Make(file.stem().string(), std::move(vertices), std::move(indices));
    // Keeps the path as given, relative to the content root, so that what ToJson writes can be
    // loaded again.
    mesh->m_source = path;
    // Only successful loads are stored, so a path that failed is tried afresh next time.
    cache.emplace(file.string(), mesh);
    return mesh;
}

// Meshes still referenced elsewhere live on; the next Load of their path reads the file again and
// makes a separate mesh.
void Mesh::ClearCache() { Cache().clear(); }

// ---- field traits ----

const TypeInfo* FieldTraits<MeshRef>::Type() {
    static const TypeInfo* type = [] {
        // Comes first so that the registry holds an entry for Mesh when it is looked up and
        // renamed. The static initialiser runs all this once.
        TypeOf<Mesh>();
        TypeInfo* info = TypeRegistry::Instance().FindMutable(typeid(Mesh));
        TypeRegistry::Instance().Rename(*info, "Lantern.Mesh");
        return info;
    }();
    return type;
}

bool FieldTraits<MeshRef>::FromJson(MeshRef& f, const nlohmann::json& v, LoadContext& ctx,
                                    std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected a primitive name or a mesh path, found ") +
                detail::JsonKindName(v);
        return false;
    }
    const std::string name = v.get<std::string>();
    // Primitive names are tried before files, so "Box" does not reach the loader.
    if (auto primitive = Mesh::ParsePrimitive(name)) {
        f = Mesh::Primitive(*primitive);
        return true;
    }
    // Loaded into a local, so a failure leaves the old reference untouched.
    MeshRef mesh = Mesh::Load(ctx.ContentRoot(), name, error);
    if (!mesh) return false;
    f = std::move(mesh);
    return true;
}

void FieldTraits<MeshRef>::ToJson(const MeshRef& f, nlohmann::json& out) {
    // A mesh without a source cannot be found again by name, so it is written as null, just like
    // no mesh.
    out = f && !f->Source().empty() ? nlohmann::json(f->Source()) : nlohmann::json(nullptr);
}

}  // namespace lantern
