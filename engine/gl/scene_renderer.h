#pragma once
// The 3D part of a frame: the shadow map, then every camera's view. Internal to the renderer.

#include <epoxy/gl.h>

#include "engine/gl/gl_program.h"
#include "engine/gl/gpu_resources.h"
#include "engine/gl/render_system.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/bounds.h"
#include "engine/render/debug_lines.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

class Camera;
class LineRenderer;
class MeshRenderer;
class RenderSettings;
class SpriteRenderer;
class Light;
class Material;
class World;
struct RenderStats;

class SceneRenderer {
public:
    explicit SceneRenderer(GpuResources& gpu) : m_gpu(gpu) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the programs and buffers; false with `error` on failure.
    bool Init(std::string& error);

    /// Draws the world into the bound framebuffer of `width` × `height` pixels, which are
    /// `renderScale` of the window's in each direction (outlines keep their width on the screen).
    void Render(World& world, int width, int height, float renderScale, const DebugLines& debug,
                RenderStats& stats);

private:
    struct LightSet;
    struct DrawItem;
    /// What the frame draws: enabled components of active objects, in hierarchy order.
    struct Contents {
        std::vector<Camera*> cameras;
        std::vector<Light*> lights;
        std::vector<MeshRenderer*> meshes;
        std::vector<SpriteRenderer*> sprites;
        std::vector<LineRenderer*> lines;
        const RenderSettings* settings = nullptr;
    };

    static void Gather(World& world, Contents& out);
    static void GatherLights(const Contents& contents, LightSet& out);
    /// The lights that reach `bounds` into `out` (at most kMaxLights); returns their count.
    int ChooseLights(const LightSet& lights, const Bounds& bounds,
                     std::array<std::uint16_t, RenderSystem::kMaxLights>& out);
    /// Uploads the item's lights to the surface program unless they are the ones set last.
    void SetItemLights(const DrawItem& item);
    void RenderShadowMap(const Contents& contents, LightSet& lights, RenderStats& stats);
    void RenderCamera(World& world, Camera& camera, int width, int height, const Contents& contents,
                      const LightSet& lights, const DebugLines& debug, RenderStats& stats);
    void SetFrameUniforms(GlProgram& program, const Matrix4x4& viewProjection, const Vector3& eye,
                          const LightSet& lights, const RenderSettings* settings);
    void DrawSurface(const DrawItem& item, RenderStats& stats);
    void DrawOverlay(const DrawItem& item, int width, int height, RenderStats& stats);
    void DrawLines(Camera& camera, const std::vector<LineRenderer*>& lines, RenderStats& stats);
    void DrawDebug(const DebugLines& debug, RenderStats& stats);

    GpuResources& m_gpu;
    float m_renderScale = 1;
    const LightSet* m_frameLights = nullptr;
    std::vector<std::pair<float, std::uint16_t>> m_reachingLights;
    /// The lights last uploaded to the surface program (count -1: none yet this pass).
    std::array<std::uint16_t, RenderSystem::kMaxLights> m_boundLights{};
    int m_boundLightCount = -1;
    GlProgram m_surface;
    GlProgram m_outline;
    GlProgram m_glow;
    GlProgram m_depth;
    GlProgram m_depthOnly;
    GlProgram m_debugLines;
    GLuint m_shadowFbo = 0;
    GLuint m_shadowMap = 0;
    GLuint m_ribbonVao = 0;
    GLuint m_ribbonBuffer = 0;
    GLuint m_debugVao = 0;
    GLuint m_debugBuffer = 0;
};

}  // namespace lantern
