#pragma once
// GL objects made from the shared CPU data: one vertex array per mesh, one texture per picture,
// created on first draw and dropped once the data is gone. Internal to the renderer.

#include <epoxy/gl.h>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace lantern {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// The mesh's buffers (built on first use).
    const GpuMesh& Mesh(const MeshRef& mesh);
    /// The texture's GL name (uploaded on first use; a 1 × 1 white one for null or a picture
    /// that does not decode).
    GLuint Texture(const TextureRef& texture);
    /// A texture of the content folder by path (for UI sprites); white when it cannot be read,
    /// after one error line per path.
    GLuint TextureAt(const std::filesystem::path& contentRoot, const std::string& path,
                     int* width = nullptr, int* height = nullptr);
    GLuint White() const { return m_white; }

    /// Drops the GL objects of data that no longer exists.
    void Collect();

private:
    struct MeshEntry {
        std::weak_ptr<const lantern::Mesh> data;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const lantern::Texture> data;
        GLuint id = 0;
    };
    std::unordered_map<std::uint64_t, MeshEntry> m_meshes;
    std::map<const lantern::Texture*, TextureEntry> m_textures;
    std::map<std::string, TextureRef> m_pathTextures;
    GLuint m_white = 0;
};

}  // namespace lantern
