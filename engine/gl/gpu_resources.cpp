/*
 * Creates GL copies of meshes and textures on first request and hands back the cached ones
 * afterwards. The mesh and texture caches watch their source data without keeping it alive, and
 * Collect frees the GL objects whose source is gone. Textures asked for by path are also held in
 * m_pathTextures, which does keep them alive. A white 1x1 texture stands in wherever there is no
 * picture. The constructor, the destructor and the methods that create or delete objects need a
 * current GL context.
 */
#include "engine/gl/gpu_resources.h"

#include "engine/core/log.h"

#include <cstddef>
#include <vector>

namespace lantern {

namespace {

/// What the GPU keeps per vertex: the mesh's vertex plus a normal averaged over every corner at
/// the same position, along which outlines grow without opening at hard edges.
struct GpuVertex {
    // Eleven floats, 44 bytes, at offsets 0, 12, 24 and 32. The attribute pointers set in Mesh
    // follow this layout.
    float position[3];
    float normal[3];
    float uv[2];
    float smooth[3];
};

struct PositionKey {
    float x, y, z;
    // Orders by x, then y, then z with exact comparisons, so only corners at precisely equal
    // positions share a sum; 0 and -0 count as equal.
    bool operator<(const PositionKey& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        return z < o.z;
    }
};

GLuint Upload(int width, int height, const std::uint8_t* rowsFromTop) {
    // GL counts rows from the bottom; the pictures are stored from the top.
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, GL row 0 takes stored row 2, row 1 stays in place and row 2 takes
        // stored row 0.
        std::copy_n(rowsFromTop + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Must follow the upload, since the smaller levels are computed from level 0 and the minifying
    // filter reads them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

GpuResources::GpuResources() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = Upload(1, 1, white);
}

GpuResources::~GpuResources() {
    for (auto& [id, e] : m_meshes) {
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(1, &e.gpu.vertexBuffer);
        glDeleteBuffers(1, &e.gpu.indexBuffer);
    }
    for (auto& [key, e] : m_textures) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &m_white);
}

const GpuMesh& GpuResources::Mesh(const MeshRef& mesh) {
    auto it = m_meshes.find(mesh->Id());
    if (it != m_meshes.end()) return it->second.gpu;

    const auto& vertices = mesh->Vertices();
    // First pass: add up the normals per position. Three cube corners with normals along x, y and
    // z sum to (1, 1, 1), and each then gets about (0.58, 0.58, 0.58) as its smooth normal.
    std::map<PositionKey, Vector3> sums;
    for (const auto& v : vertices) sums[{v.position.x, v.position.y, v.position.z}] += v.normal;
    std::vector<GpuVertex> data(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        Vector3 smooth = sums[{v.position.x, v.position.y, v.position.z}].Normalized();
        // Opposite normals, as on a two-sided sheet, cancel to zero; such a vertex falls back on
        // its own normal.
        if (smooth.SqrMagnitude() == 0) smooth = v.normal;
        data[i] = {{v.position.x, v.position.y, v.position.z},
                   {v.normal.x, v.normal.y, v.normal.z},
                   {v.uv.x, v.uv.y},
                   {smooth.x, smooth.y, smooth.z}};
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)),
                 data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array records this binding, so it has to be made while gpu.vao is bound.
    // Unbinding the array afterwards keeps later buffer binds from altering it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, smooth)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    auto& entry = m_meshes[mesh->Id()];
    entry.data = mesh;
    entry.gpu = gpu;
    return entry.gpu;
}

// Looks the texture up by address. Null textures and textures without pixels give the white one.
GLuint GpuResources::Texture(const TextureRef& texture) {
    if (!texture) return m_white;
    auto it = m_textures.find(texture.get());
    if (it != m_textures.end()) {
        // An id of 0 marks a texture known to have no pixels, which avoids checking them again.
        if (!it->second.data.expired()) return it->second.id ? it->second.id : m_white;
        // The old texture is gone and a new one now sits at the same address, so the stale GL copy
        // must not be returned for it.
        glDeleteTextures(1, &it->second.id);
        m_textures.erase(it);
    }
    const auto& pixels = texture->Pixels();
    GLuint id = pixels.empty() ? 0 : Upload(texture->Width(), texture->Height(), pixels.data());
    m_textures[texture.get()] = {texture, id};
    return id ? id : m_white;
}

GLuint GpuResources::TextureAt(const std::filesystem::path& contentRoot, const std::string& path,
                               int* width, int* height) {
    auto it = m_pathTextures.find(path);
    if (it == m_pathTextures.end()) {
        std::string error;
        TextureRef texture = Texture::Load(contentRoot, path, error);
        if (!texture) Log::Error("[RenderSystem] {0}", error);
        // A failed load is stored as null, so the error is logged once per path and later calls
        // get white with a size of 1 by 1.
        it = m_pathTextures.emplace(path, texture).first;
    }
    if (width) *width = it->second ? it->second->Width() : 1;
    if (height) *height = it->second ? it->second->Height() : 1;
    return Texture(it->second);
}

// Frees the GL copies whose mesh or texture no longer exists. Ids returned earlier for those
// become invalid, so callers should not hold on to them across this call.
void GpuResources::Collect() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.data.expired()) {
            glDeleteVertexArrays(1, &it->second.gpu.vao);
            glDeleteBuffers(1, &it->second.gpu.vertexBuffer);
            glDeleteBuffers(1, &it->second.gpu.indexBuffer);
            // erase returns the following entry, which keeps the loop valid while it removes
            // items.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.data.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lantern
