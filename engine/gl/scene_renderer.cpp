/*
 * Draws a world's meshes, sprites, lines and debug lines, as its cameras see them, into the
 * framebuffer bound when Render is called. Init has to succeed first. Render gathers the enabled
 * components once, packs the lights, fills the shadow map and then runs RenderCamera for each
 * camera that can still be seen. RenderCamera drops what lies outside the view, splits the rest
 * into opaque, overlay and blended items, and draws those groups in that order. GL state carries
 * over from one pass to the next, so the order of the steps and the state each leaves behind
 * matter.
 */
#include "engine/gl/scene_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/gl/render_system.h"
#include "engine/gl/shaders.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace lantern {

namespace {

// Side of the square shadow map in texels. The texel sizes sent to the surface shader are derived
// from it, so changing it here is enough on the C++ side.
constexpr int kShadowMapSize = 1024;
// In pixels at full render scale, for outline materials that set no width of their own.
constexpr float kDefaultOutlineWidth = 3;

/// The material of renderers that have none.
const Material& DefaultMaterial() {
    // Made on first use and kept for the program's life, so draw items can hold a plain pointer to
    // it.
    static const auto material =
        Material::Create(MaterialShader::Standard, Color(0.6f, 0.6f, 0.6f, 1));
    return *material;
}

void SetMatrix(GlProgram& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.Data());
}

/// The upper 3 × 3 of `m` as a mat3 uniform.
void SetMatrix3(GlProgram& p, const char* name, const Matrix4x4& m) {
    // Listed column by column, the order GL expects without a transpose: the first three values
    // are the first column, not the first row.
    const float m3[9] = {m(0, 0), m(1, 0), m(2, 0), m(0, 1), m(1, 1),
                         m(2, 1), m(0, 2), m(1, 2), m(2, 2)};
    glUniformMatrix3fv(p.Uniform(name), 1, GL_FALSE, m3);
}

/// The inverse transpose of the upper 3 × 3 (normals stay perpendicular under non-uniform scale).
void SetNormalMatrix(GlProgram& p, const Matrix4x4& model) {
    // Under a scale of (2, 1, 1) a normal's x is multiplied by 0.5, not 2, which keeps it at right
    // angles to the stretched surface. The model's translation ends up in the bottom row, which
    // the 3 × 3 part leaves out.
    SetMatrix3(p, "uNormalMatrix", model.Inverse().Transpose());
}

void SetColor(GlProgram& p, const char* name, const Color& c) {
    glUniform4f(p.Uniform(name), c.r, c.g, c.b, c.a);
}

/// Frustum planes (a, b, c, d with a·x + b·y + c·z + d >= 0 inside) of a view-projection.
std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& m) {
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. "w + x >= 0" is
    // row 3 plus row 0, "w - x >= 0" is row 3 minus row 0, and so on. The planes are not
    // normalised, which is enough for tests that look only at the sign.
    const Vector4 r0 = m.Row(0), r1 = m.Row(1), r2 = m.Row(2), r3 = m.Row(3);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// `reach` is the box's half-size measured along the plane's normal, so the test asks whether even
// the box's innermost corner is outside. For the plane x >= 0, a centre at x = -3 with extent 2
// gives -1 and is dropped; with extent 4 it gives 1 and stays. A box near a corner of the view can
// pass all six planes and still be out of sight, which costs a draw but never loses an object.
bool Visible(const std::array<Vector4, 6>& planes, const Bounds& b) {
    for (const auto& p : planes) {
        const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y +
                            std::fabs(p.z) * b.extents.z;
        if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
    }
    return true;
}

/// Back faces culled, or none for two-sided items (sprites).
void SetCulling(bool twoSided) {
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

// Materials drawn in the overlay pass after the opaque surfaces, whatever their alpha.
bool DrawsOver(MaterialShader shader) {
    return shader == MaterialShader::Outline || shader == MaterialShader::Glow;
}

}  // namespace

// The frame's lights in the form the surface shader takes, shared by all cameras. Local light k
// has its place in origin[k], its reach in range[k] and its shader data in packed[directional +
// k]; the three lists must be filled in step or ChooseLights hands out wrong indices.
struct SceneRenderer::LightSet {
    /// One light as the surface program takes it (four vec4s).
    struct Packed {
        std::array<float, 4> position;  // xyz position (or the direction travelled), w type
        std::array<float, 4> color;     // rgb colour x intensity, a range
        std::array<float, 4> spot;      // xyz axis, w cos(half angle)
        std::array<float, 4> shadow;    // x casts the shadow map, y strength, z cos(inner)
    };
    /// Every light of the frame: the directional ones first, then the shadowed lamp, then the
    /// other local lights.
    std::vector<Packed> packed;
    /// Of the local lights (from index `directional` on): where they are and how far they reach.
    std::vector<Vector3> origin;
    // Negative ranges are stored as 0, and a light with range 0 reaches nothing.
    std::vector<float> range;
    // Both the number of directional lights and the index in `packed` of the first local one.
    int directional = 0;
    // When set, this light is the first local one: origin[0] and packed[directional].
    Light* shadowLight = nullptr;
    // Takes world space to shadow map coordinates from 0 to 1. It stays zero when no light casts
    // shadows.
    Matrix4x4 shadowMatrix = Matrix4x4::Zero();
    bool softShadows = false;
};

// One mesh with one material, as one camera draws it: a renderer with three materials makes three
// items that share placement and lights. The pointers are borrowed, and the items last only as
// long as the RenderCamera call that made them.
struct SceneRenderer::DrawItem {
    const GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    Quaternion rotation;  // the object's, for outlines
    const Material* material = nullptr;
    /// Sprites: colour and texture come from the sprite, not the material.
    bool sprite = false;
    Color spriteColor;
    GLuint spriteTexture = 0;
    // Texture coordinate scale in x and y, then offset in x and y.
    float uv[4] = {1, 1, 0, 0};
    bool receiveShadows = true;
    bool twoSided = false;
    float distance = 0;  // from the camera, for sorting blended items
    /// The lights that reach the object (indices into the frame's LightSet).
    std::array<std::uint16_t, RenderSystem::kMaxLights> lights{};
    // Only the first `lightCount` entries of `lights` mean anything.
    int lightCount = 0;
};

SceneRenderer::~SceneRenderer() {
    if (m_shadowFbo) glDeleteFramebuffers(1, &m_shadowFbo);
    if (m_shadowMap) glDeleteTextures(1, &m_shadowMap);
    if (m_ribbonVao) glDeleteVertexArrays(1, &m_ribbonVao);
    if (m_ribbonBuffer) glDeleteBuffers(1, &m_ribbonBuffer);
    if (m_debugVao) glDeleteVertexArrays(1, &m_debugVao);
    if (m_debugBuffer) glDeleteBuffers(1, &m_debugBuffer);
}

// Stops at the first program that does not build, with `error` passed to that build. The shadow
// map and the two vertex arrays are made only once all six programs exist.
bool SceneRenderer::Init(std::string& error) {
    if (!m_surface.Build("surface", shaders::kMeshVertex, shaders::kSurfaceFragment, error) ||
        !m_outline.Build("outline", shaders::kOutlineVertex, shaders::kFlatFragment, error) ||
        !m_glow.Build("glow", shaders::kMeshVertex, shaders::kGlowFragment, error) ||
        !m_depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !m_depthOnly.Build("depth only", shaders::kMeshVertex, shaders::kDepthFragment, error) ||
        !m_debugLines.Build("debug lines", shaders::kLineVertex, shaders::kLineFragment, error)) {
        return false;
    }
    m_surface.Use();
    // Sampler units are kept by the program, so setting them once is enough: colour textures on
    // unit 0, the shadow map on unit 1, where SetFrameUniforms binds it.
    glUniform1i(m_surface.Uniform("uTexture"), 0);
    glUniform1i(m_surface.Uniform("uShadowMap"), 1);

    glGenTextures(1, &m_shadowMap);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler lookup returns the result of "reference <= stored
    // depth" instead of the depth itself, and linear filtering can then blend neighbouring results
    // into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    // The framebuffer has depth but no colour attachment, so GL has to be told that no colour is
    // drawn or read; otherwise OpenGL 3.3 may report it as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    // Line strips: the mesh vertex layout, filled every frame.
    glGenVertexArrays(1, &m_ribbonVao);
    glBindVertexArray(m_ribbonVao);
    glGenBuffers(1, &m_ribbonBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_ribbonBuffer);
    // Eleven floats, 44 bytes, per vertex: position at float 0, normal at 3, texture coordinates
    // at 6 and a second three-float vector at 8. DrawLines writes its vertices in exactly this
    // order, so the two must change together.
    const GLsizei stride = 11 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(8 * sizeof(float)));

    glGenVertexArrays(1, &m_debugVao);
    glBindVertexArray(m_debugVao);
    glGenBuffers(1, &m_debugBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_debugBuffer);
    const auto debugStride = static_cast<GLsizei>(sizeof(DebugLines::Vertex));
    glEnableVertexAttribArray(0);
    // The null offset relies on the position being the first member of DebugLines::Vertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, debugStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, debugStride,
                          reinterpret_cast<void*>(offsetof(DebugLines::Vertex, color)));
    glBindVertexArray(0);
    return true;
}

// ---- what there is to draw ----

void SceneRenderer::Gather(World& world, Contents& out) {
    // The lists keep the order of this walk, which later decides between cameras of equal depth
    // and between opaque surfaces at the same depth.
    world.ForEachObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        for (const auto& c : go.Components()) {
            Component* component = c.get();
            if (!component->IsEnabled()) continue;
            // Each component lands in one list at most: the first matching type wins.
            if (auto* r = dynamic_cast<MeshRenderer*>(component)) out.meshes.push_back(r);
            else if (auto* s = dynamic_cast<SpriteRenderer*>(component)) out.sprites.push_back(s);
            else if (auto* l = dynamic_cast<LineRenderer*>(component)) out.lines.push_back(l);
            else if (auto* light = dynamic_cast<Light*>(component)) out.lights.push_back(light);
            else if (auto* camera = dynamic_cast<Camera*>(component)) out.cameras.push_back(camera);
            else if (auto* settings = dynamic_cast<RenderSettings*>(component)) {
                // The first enabled settings component counts; further ones are ignored.
                if (!out.settings) out.settings = settings;
            }
        }
    });
}

// ---- lights ----

void SceneRenderer::GatherLights(const Contents& contents, LightSet& out) {
    std::vector<Light*> directional, local;
    Light* shadowLight = nullptr;
    for (Light* light : contents.lights) {
        // A light without intensity adds nothing, and would otherwise use up one of an object's
        // few light slots.
        if (light->intensity <= 0) continue;
        if (light->type == LightType::Directional) {
            directional.push_back(light);
        } else if (!shadowLight && light->type == LightType::Spot &&
                   light->shadows != LightShadows::None) {
            // There is one shadow map, so the first spot light that asks for shadows gets it.
            // Later ones fall through to `local` and shine without shadows.
            shadowLight = light;
        } else {
            local.push_back(light);
        }
    }
    // ChooseLights recognises the shadowed lamp by its place as the first local light, so it has
    // to go to the front.
    if (shadowLight) local.insert(local.begin(), shadowLight);
    out.shadowLight = shadowLight;
    out.directional = static_cast<int>(directional.size());
    std::vector<Light*> all = directional;
    all.insert(all.end(), local.begin(), local.end());
    out.packed.reserve(all.size());
    for (Light* light : all) {
        const Light& l = *light;
        const Transform& t = l.GetTransform();
        const Vector3 forward = t.Forward();
        // A directional light has no useful position, so its direction takes that slot.
        const Vector3 p = l.type == LightType::Directional ? forward : t.Position();
        // The type code for the shader: 0 for spot, 1 for directional, 2 for the rest.
        const float type = l.type == LightType::Spot          ? 0.0f
                           : l.type == LightType::Directional ? 1.0f
                                                              : 2.0f;
        // An angle of 60 degrees gives a half angle of 30 degrees and an outer cosine of about
        // 0.866; the inner core at 80 % is 24 degrees, with a cosine of about 0.914. The clamp
        // keeps the half angle below 90 degrees.
        const float halfAngle = Mathf::Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::kDeg2Rad;
        LightSet::Packed packed;
        packed.position = {p.x, p.y, p.z, type};
        packed.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                        l.range};
        packed.spot = {forward.x, forward.y, forward.z, std::cos(halfAngle)};
        // The cone's full-strength core is the inner 80 % of its angle.
        packed.shadow = {light == shadowLight ? 1.0f : 0.0f, Mathf::Clamp01(l.shadowStrength),
                         std::cos(halfAngle * 0.8f), 0};
        out.packed.push_back(packed);
        if (l.type != LightType::Directional) {
            out.origin.push_back(p);
            out.range.push_back(Mathf::Max(l.range, 0.0f));
        }
    }
}

// Fills `out` with indices into `packed` and returns how many there are, at most kMaxLights.
// Directional lights reach everything and are taken first, so local lights share only the slots
// that remain.
int SceneRenderer::ChooseLights(const LightSet& lights, const Bounds& bounds,
                                std::array<std::uint16_t, RenderSystem::kMaxLights>& out) {
    constexpr int kMax = RenderSystem::kMaxLights;
    int count = 0;
    for (int i = 0; i < lights.directional && count < kMax; ++i)
        out[count++] = static_cast<std::uint16_t>(i);
    // A local light adds nothing beyond its range (the shader's falloff reaches 0 there): only
    // those whose sphere meets the object's box are kept, the nearest first when there are
    // more than fit. The shadowed lamp, when it reaches, comes first among them.
    std::vector<std::pair<float, std::uint16_t>>& reaching = m_reachingLights;
    // The list is a member that is cleared here, so its memory is reused from object to object.
    reaching.clear();
    const Vector3 lo = bounds.Min(), hi = bounds.Max();
    for (std::size_t k = 0; k < lights.origin.size(); ++k) {
        const Vector3& o = lights.origin[k];
        // Clamping the light's position to the box gives the box point nearest to it, and a
        // distance of 0 when the light is inside. For a box from 0 to 1 and a light at 3 on the
        // same axis, the distance is 2: a range of 2.5 reaches it, a range of 2 does not.
        const float d2 = (Vector3::Min(Vector3::Max(o, lo), hi) - o).SqrMagnitude();
        const float r = lights.range[k];
        if (d2 >= r * r) continue;
        const bool shadowed = lights.shadowLight && k == 0;
        // The sort key is distance minus range, so lights that reach furthest past the box's
        // nearest point come first. Distance 2 with range 2.5 gives -0.5, while distance 4 with
        // range 10 gives -6 and goes ahead of it. The huge negative key puts the shadowed lamp
        // before both.
        reaching.emplace_back(shadowed ? -1e30f : std::sqrt(d2) - r,
                              static_cast<std::uint16_t>(lights.directional + k));
    }
    // Sorting is needed only when some lights must be left out. Otherwise they stay in frame
    // order, which also gives neighbouring objects the same list more often, and SetItemLights
    // skips repeated lists.
    if (count + static_cast<int>(reaching.size()) > kMax)
        std::sort(reaching.begin(), reaching.end());
    for (const auto& light : reaching) {
        if (count == kMax) break;
        out[count++] = light.second;
    }
    return count;
}

// Draws the depth of the shadow casters as the lamp sees them and stores the matrix that
// SetFrameUniforms sends later. Without a shadowed lamp it returns before touching any GL state.
// It leaves its own framebuffer and viewport bound, so Render sets both again afterwards.
void SceneRenderer::RenderShadowMap(const Contents& contents, LightSet& lights,
                                    RenderStats& stats) {
    Light* light = lights.shadowLight;
    if (!light) return;
    const Transform& t = light->GetTransform();
    // The lower limit keeps the far plane beyond the near one, which is at least 0.02: a range of
    // 10 gives a near plane at 0.05, and the smallest range, 0.1, still lies past 0.02.
    const float range = Mathf::Max(light->range, 0.1f);
    // The lamp's own scale is left out, since a scaled object would otherwise distort the shadow
    // view.
    const Matrix4x4 view = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
    const Matrix4x4 projection =
        Matrix4x4::Perspective(Mathf::Clamp(light->spotAngle, 1.0f, 179.0f), 1.0f,
                               Mathf::Max(0.02f, range * 0.005f), range);
    const Matrix4x4 viewProjection = projection * view;
    // Maps clip coordinates from -1..1 to the texture's 0..1. The scale applies first and the
    // shift second: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and then 1.
    const Matrix4x4 bias =
        Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    lights.shadowMatrix = bias * viewProjection;
    lights.softShadows = light->shadows == LightShadows::Soft;
    stats.shadowMap = true;

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // thin shapes (planes, quads) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the lamp, so that rounding does not make a lit
    // surface shadow itself.
    glPolygonOffset(2.0f, 4.0f);
    m_depth.Use();
    SetMatrix(m_depth, "uViewProjection", viewProjection);
    const auto planes = FrustumPlanes(viewProjection);
    for (MeshRenderer* r : contents.meshes) {
        // Casters are tested against the lamp's view, not the camera's: an object off screen can
        // still throw a shadow into the picture.
        if (!r->castShadows || !r->mesh || !Visible(planes, r->WorldBounds())) continue;
        const Transform& rt = r->GetTransform();
        SetMatrix(m_depth, "uModel", Matrix4x4::TRS(rt.Position(), rt.Rotation(), rt.LossyScale()));
        const GpuMesh& mesh = m_gpu.Mesh(r->mesh);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- cameras ----

void SceneRenderer::Render(World& world, int width, int height, float renderScale,
                           const DebugLines& debug, RenderStats& stats) {
    // Kept for DrawOverlay, which scales outline widths by it.
    m_renderScale = renderScale;
    GLint frame = 0;
    // RenderShadowMap binds a framebuffer of its own, so the caller's is remembered here and bound
    // again before the cameras draw.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);

    Contents contents;
    Gather(world, contents);
    std::vector<Camera*> cameras = contents.cameras;
    // A stable sort, so cameras of equal depth keep the order they were gathered in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Every camera covers the whole screen, so one that clears to its colour hides all that
    // come before it: they are not drawn (a menu camera over the player's, say).
    const auto covering = std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) {
        return c->clearFlags == CameraClearFlags::SolidColor;
    });
    // The search runs from the back. base() points one past the camera found and std::prev steps
    // back onto it, so the erase keeps that camera. With A (depth only), B (solid colour) and C
    // (depth only), A goes while B and C are drawn.
    if (covering != cameras.rend()) cameras.erase(cameras.begin(), std::prev(covering.base()));
    stats.cameras = static_cast<int>(cameras.size());

    LightSet lights;
    GatherLights(contents, lights);
    stats.lights = static_cast<int>(lights.packed.size());
    // Comes after GatherLights, which picks the lamp, and before the cameras, which read the
    // matrix it writes into `lights`.
    RenderShadowMap(contents, lights, stats);
    m_frameLights = &lights;

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Done even when there are no cameras, so the frame is black rather than showing old contents,
    // and a first camera that clears only depth starts from black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : cameras)
        RenderCamera(world, *camera, width, height, contents, lights, debug, stats);
    // The pointer refers to a local variable, so it must not outlive this call.
    m_frameLights = nullptr;
    glBindVertexArray(0);
}

// Makes `p` the current program and sets what is the same for all items of one camera. Ambient,
// shadow and fog values go to the surface program alone. The draw methods for surfaces and lines
// count on this having been called for the current camera.
void SceneRenderer::SetFrameUniforms(GlProgram& p, const Matrix4x4& viewProjection,
                                     const Vector3& eye, const LightSet& lights,
                                     const RenderSettings* settings) {
    p.Use();
    SetMatrix(p, "uViewProjection", viewProjection);
    glUniform3f(p.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    // The remaining uniforms belong to the surface program.
    if (&p != &m_surface) return;
    const Color ambient = settings ? settings->ambientLight : Color(0.2f, 0.2f, 0.22f, 1);
    glUniform3f(p.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    // Each item's own lights follow (SetItemLights).
    m_boundLightCount = -1;
    SetMatrix(p, "uShadowMatrix", lights.shadowLight ? lights.shadowMatrix : Matrix4x4::Zero());
    if (const Light* lamp = lights.shadowLight) {
        const Vector3 at = lamp->GetTransform().Position();
        const float halfAngle =
            Mathf::Clamp(lamp->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::kDeg2Rad;
        // The fourth value is the width of one shadow map texel at distance 1 from the lamp. For a
        // 90 degree cone it is 2 × tan(45°) / 1024, about 0.002.
        glUniform4f(p.Uniform("uShadowLight"), at.x, at.y, at.z,
                    2.0f * std::tan(halfAngle) / kShadowMapSize);
    } else {
        glUniform4f(p.Uniform("uShadowLight"), 0, 0, 0, 0);
    }
    glUniform1i(p.Uniform("uSoftShadows"), lights.softShadows ? 1 : 0);
    glUniform2f(p.Uniform("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    if (settings && settings->fog) {
        const float mode = settings->fogMode == FogMode::Linear        ? 0.0f
                           : settings->fogMode == FogMode::Exponential ? 1.0f
                                                                       : 2.0f;
        glUniform4f(p.Uniform("uFog"), mode, settings->fogDensity, settings->fogStartDistance,
                    settings->fogEndDistance);
        glUniform3f(p.Uniform("uFogColor"), settings->fogColor.r, settings->fogColor.g,
                    settings->fogColor.b);
    } else {
        // Mode -1 stands for no fog, apart from the modes 0 to 2 above.
        glUniform4f(p.Uniform("uFog"), -1, 0, 0, 0);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    // Back to unit 0, because the glBindTexture calls while drawing act on the active unit and
    // would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

// Draws one camera's view into the framebuffer and viewport that Render has set. Items are
// collected first and drawn afterwards, because the passes need them grouped and, for blended
// ones, sorted.
void SceneRenderer::RenderCamera(World& world, Camera& camera, int width, int height,
                                 const Contents& contents, const LightSet& lights,
                                 const DebugLines& debug, RenderStats& stats) {
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            // The background's own alpha is ignored, which keeps the frame opaque.
            glClearColor(c.r, c.g, c.b, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the picture of the cameras before but forgets its depth, so this camera's objects
        // appear in front of it.
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    const Vector3 eye = camera.GetTransform().Position();
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const auto planes = FrustumPlanes(viewProjection);
    const std::uint32_t mask = camera.cullingMask.Bits(world);
    auto drawn = [&](const Renderer& r) {
        // The shift binds tighter than the &, so this tests the bit of the object's layer: an
        // object on layer 3 needs bit 3 of the mask.
        return (mask >> r.GetGameObject().Layer() & 1u) != 0 && Visible(planes, r.WorldBounds());
    };

    std::vector<DrawItem> opaque, over, blended;
    // Takes the item by value, so a caller can add one prepared item under several materials.
    auto add = [&](DrawItem item, const Material& material) {
        item.material = &material;
        // Checked before the alpha, so a half-transparent glow still goes to the overlay pass.
        // Sprites count as blended even with a solid colour, since their picture can have
        // transparent parts.
        if (DrawsOver(material.shader)) {
            over.push_back(item);
        } else if (item.sprite || material.color.a < 1.0f) {
            blended.push_back(item);
        } else {
            opaque.push_back(item);
        }
    };
    for (MeshRenderer* r : contents.meshes) {
        if (!r->mesh || !drawn(*r)) continue;
        const Transform& t = r->GetTransform();
        DrawItem item;
        // The entries live in an unordered_map, whose elements stay where they are as later meshes
        // are added, so this pointer holds for the rest of the camera.
        item.mesh = &m_gpu.Mesh(r->mesh);
        item.model = Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
        item.rotation = t.Rotation();
        item.receiveShadows = r->receiveShadows;
        item.distance = Vector3::Distance(r->WorldBounds().center, eye);
        // Chosen once per renderer, from its whole bounds; all of its materials use the same
        // lights.
        item.lightCount = ChooseLights(lights, r->WorldBounds(), item.lights);
        // A renderer with no materials is drawn once in the default one, and an empty slot in the
        // list below is filled the same way.
        if (r->materials.empty()) add(item, DefaultMaterial());
        for (const auto& m : r->materials) add(item, m ? *m : DefaultMaterial());
    }
    const Resources* resources = Resources::Of(world);
    for (SpriteRenderer* r : contents.sprites) {
        if (!r->sprite || !resources || !drawn(*r)) continue;
        const Rect rect = r->LocalRect();
        const Transform& t = r->GetTransform();
        DrawItem item;
        item.mesh = &m_gpu.Mesh(Mesh::Primitive(PrimitiveType::Quad));
        // Fits the shared quad to the sprite's rectangle: scale to its size, move to its centre,
        // then place it as the object. A rectangle from x = -1 with width 4 has its centre at x =
        // 1.
        item.model =
            Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale()) *
            Matrix4x4::Translate({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0}) *
            Matrix4x4::Scale({rect.width, rect.height, 1});
        item.rotation = t.Rotation();
        item.twoSided = true;
        item.receiveShadows = r->receiveShadows;
        item.distance = Vector3::Distance(t.Position(), eye);
        // Starting at 1 keeps the divisions below away from zero if no size is written.
        int tw = 1, th = 1;
        item.spriteTexture = m_gpu.TextureAt(resources->Root(), r->sprite.texture, &tw, &th);
        const Rect sr = r->sprite.rect;
        const float su = sr.width / static_cast<float>(tw), sv = sr.height / static_cast<float>(th);
        const float ou = sr.x / static_cast<float>(tw), ov = sr.y / static_cast<float>(th);
        // The sprite's pixel rectangle becomes a scale and an offset. In a 64-pixel-wide picture,
        // x = 32 and width = 16 give scale 0.25 and offset 0.5. Flipped, they become -0.25 and
        // 0.75, so the quad runs over the same part from right to left.
        item.uv[0] = r->flipX ? -su : su;
        item.uv[1] = r->flipY ? -sv : sv;
        item.uv[2] = r->flipX ? ou + su : ou;
        item.uv[3] = r->flipY ? ov + sv : ov;
        item.sprite = true;
        item.spriteColor = r->color;
        static const auto spriteMaterial = Material::Create(MaterialShader::Unlit);
        add(item, *spriteMaterial);
        // The prepared item is used again as a plain mesh for outline and glow materials. Other
        // materials on a sprite are ignored, since its own colour and texture have already been
        // added.
        item.sprite = false;
        for (const auto& m : r->materials) {
            if (m && DrawsOver(m->shader)) add(item, *m);
        }
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, not less: the lit pass draws opaque surfaces a second time at the very depth
    // the first pass stored.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Opaque surfaces: their depth first (a cheap pass), so that the lit pass after it shades
    // each pixel once, only for the surface in front, instead of once per surface drawn over it.
    // Both passes place vertices alike (the invariant position), so the lit pass meets the depth
    // exactly and keeps the order it had: of two surfaces at one depth the later still wins.
    m_depthOnly.Use();
    SetMatrix(m_depthOnly, "uViewProjection", viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    for (const auto& item : opaque) {
        SetCulling(item.twoSided);
        SetMatrix(m_depthOnly, "uModel", item.model);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.depthDrawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    SetFrameUniforms(m_surface, viewProjection, eye, lights, contents.settings);
    // Depth is already complete for these surfaces, so the lit pass only tests against it.
    glDepthMask(GL_FALSE);
    for (const auto& item : opaque) DrawSurface(item, stats);
    glDepthMask(GL_TRUE);

    // Outlines and glows over what is drawn.
    SetFrameUniforms(m_outline, viewProjection, eye, lights, contents.settings);
    // Sets a uniform of the program in use, so it has to stay between the outline call before it
    // and the glow call after it.
    SetMatrix3(m_outline, "uViewRotation", camera.WorldToCameraMatrix());
    SetFrameUniforms(m_glow, viewProjection, eye, lights, contents.settings);
    for (const auto& item : over) DrawOverlay(item, width, height, stats);

    // Blended surfaces, far to near.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    // Makes the surface program current again after the overlay programs and clears the record of
    // the lights last sent.
    SetFrameUniforms(m_surface, viewProjection, eye, lights, contents.settings);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Blended surfaces are still hidden by opaque ones in front of them but write no depth, so
    // they cannot cut holes into each other.
    glDepthMask(GL_FALSE);
    for (const auto& item : blended) DrawSurface(item, stats);

    std::vector<LineRenderer*> lines;
    for (LineRenderer* l : contents.lines) {
        // A line needs two points to have a direction.
        if (l->PositionCount() >= 2 && drawn(*l)) lines.push_back(l);
    }
    DrawLines(camera, lines, stats);
    // Has to be on again before the next depth clear, since glClear leaves depth alone while the
    // mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Debug lines come last and are still depth tested, so solid objects hide them. Each camera
    // draws them again.
    if (!debug.Vertices().empty()) {
        SetFrameUniforms(m_debugLines, viewProjection, eye, lights, contents.settings);
        DrawDebug(debug, stats);
    }
}

// Draws one item with the surface program. The caller must have called SetFrameUniforms for that
// program and chosen blending and depth writes, so the same code serves the opaque and the blended
// pass. Every value that differs between items is set again here, because uniforms keep what the
// item before left in them.
void SceneRenderer::DrawSurface(const DrawItem& item, RenderStats& stats) {
    const Material& m = *item.material;
    SetCulling(item.twoSided);
    SetMatrix(m_surface, "uModel", item.model);
    SetNormalMatrix(m_surface, item.model);
    if (item.sprite) {
        SetColor(m_surface, "uColor", item.spriteColor);
        glUniform3f(m_surface.Uniform("uEmission"), 0, 0, 0);
        glUniform4f(m_surface.Uniform("uUvTransform"), item.uv[0], item.uv[1], item.uv[2],
                    item.uv[3]);
        glBindTexture(GL_TEXTURE_2D, item.spriteTexture);
        glUniform1i(m_surface.Uniform("uHasTexture"), 1);
        glUniform1i(m_surface.Uniform("uWorldUv"), 0);
        glUniform1i(m_surface.Uniform("uLit"), 0);
    } else {
        SetColor(m_surface, "uColor", m.color);
        glUniform3f(m_surface.Uniform("uEmission"), m.emissionColor.r, m.emissionColor.g,
                    m.emissionColor.b);
        glUniform4f(m_surface.Uniform("uUvTransform"), m.textureScale.x, m.textureScale.y, 0, 0);
        // A material without a picture binds the white texture, and uHasTexture tells the shader
        // that there is none.
        glBindTexture(GL_TEXTURE_2D, m_gpu.Texture(m.mainTexture));
        glUniform1i(m_surface.Uniform("uHasTexture"), m.mainTexture ? 1 : 0);
        glUniform1i(m_surface.Uniform("uWorldUv"), m.GetFloat("_WorldUV", 0.0f) > 0.5f ? 1 : 0);
        glUniform1i(m_surface.Uniform("uLit"), m.shader == MaterialShader::Standard ? 1 : 0);
        glUniform1f(m_surface.Uniform("uGlossiness"), m.GetFloat("_Glossiness", 0.2f));
    }
    glUniform1i(m_surface.Uniform("uReceiveShadows"), item.receiveShadows ? 1 : 0);
    SetItemLights(item);
    // Counts only surfaces that are really lit, to match what the shader is asked to do.
    if (!item.sprite && m.shader == MaterialShader::Standard)
        stats.surfaceLights += item.lightCount;
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += item.mesh->indexCount / 3;
}

// Sends an item's lights unless they are the ones already in the program. The record holds indices
// into the current LightSet, so it is worthless for another frame: SetFrameUniforms sets the count
// to -1, which matches no item, and the first one after it always uploads.
void SceneRenderer::SetItemLights(const DrawItem& item) {
    // Unlit items (sprites) take none.
    const int count = item.sprite ? 0 : item.lightCount;
    if (count == m_boundLightCount &&
        std::equal(item.lights.begin(), item.lights.begin() + count, m_boundLights.begin()))
        return;
    m_boundLightCount = count;
    std::copy_n(item.lights.begin(), count, m_boundLights.begin());
    glUniform1i(m_surface.Uniform("uLightCount"), count);
    // With a count of 0 the arrays can keep their old contents.
    if (count == 0 || !m_frameLights) return;
    // Four floats per light in one flat array for each property: light i fills positions 4i to 4i
    // + 3, so light 2 starts at 8.
    std::array<float, RenderSystem::kMaxLights * 4> position{}, color{}, spot{}, shadow{};
    for (int i = 0; i < count; ++i) {
        const LightSet::Packed& l = m_frameLights->packed[item.lights[i]];
        std::copy(l.position.begin(), l.position.end(), position.begin() + i * 4);
        std::copy(l.color.begin(), l.color.end(), color.begin() + i * 4);
        std::copy(l.spot.begin(), l.spot.end(), spot.begin() + i * 4);
        std::copy(l.shadow.begin(), l.shadow.end(), shadow.begin() + i * 4);
    }
    glUniform4fv(m_surface.Uniform("uLightPosition"), count, position.data());
    glUniform4fv(m_surface.Uniform("uLightColor"), count, color.data());
    glUniform4fv(m_surface.Uniform("uLightSpot"), count, spot.data());
    glUniform4fv(m_surface.Uniform("uLightShadow"), count, shadow.data());
}

// Draws one outline or glow item. The list can mix both kinds, so each branch selects its own
// program and state, and the shared end puts the state back for whichever comes next.
void SceneRenderer::DrawOverlay(const DrawItem& item, int width, int height, RenderStats& stats) {
    const Material& m = *item.material;
    if (m.shader == MaterialShader::Outline) {
        // The grown mesh, pushed just behind the object's own depth: it shows only where it
        // sticks out past the object, and flat shapes (pictures) get an outline too.
        // In the target's pixels: as wide on the screen at any render scale.
        const float outlineWidth =
            m.GetFloat("_OutlineWidth", kDefaultOutlineWidth) * m_renderScale;
        m_outline.Use();
        SetMatrix(m_outline, "uModel", item.model);
        SetMatrix3(m_outline, "uRotation", Matrix4x4::Rotate(item.rotation));
        glUniform2f(m_outline.Uniform("uViewport"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1f(m_outline.Uniform("uWidth"), outlineWidth);
        // Outlines are solid: the colour's alpha is replaced by 1.
        SetColor(m_outline, "uColor", Color(m.color.r, m.color.g, m.color.b, 1));
        glDisable(GL_CULL_FACE);
        // The slope term covers the depth change of a surface shifted by `width` pixels.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(outlineWidth + 1.0f, 4.0f);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    } else {
        m_glow.Use();
        SetMatrix(m_glow, "uModel", item.model);
        SetNormalMatrix(m_glow, item.model);
        SetColor(m_glow, "uColor", m.color);
        glUniform3f(m_glow.Uniform("uEmission"), m.emissionColor.r, m.emissionColor.g,
                    m.emissionColor.b);
        glUniform1f(m_glow.Uniform("uPower"), m.GetFloat("_GlowPower", 1.0f));
        glUniform4f(m_glow.Uniform("uUvTransform"), 1, 1, 0, 0);
        SetCulling(item.twoSided);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Adds the glow to the colour already there and keeps the frame's alpha. Adding gives the
        // same result in any order, so glows need no sorting among themselves.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    }
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += item.mesh->indexCount / 3;
    // Undoes both branches at once: no offset, no blending, depth writes on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
}

// Draws each line as a flat ribbon turned towards the camera, rebuilt on the CPU for every camera.
// It uses the surface program unlit and relies on the view and fog values that RenderCamera set
// for the blended pass.
void SceneRenderer::DrawLines(Camera& camera, const std::vector<LineRenderer*>& lines,
                              RenderStats& stats) {
    if (lines.empty()) return;
    const Vector3 eye = camera.GetTransform().Position();
    m_surface.Use();
    SetMatrix(m_surface, "uModel", Matrix4x4::Identity());
    SetNormalMatrix(m_surface, Matrix4x4::Identity());
    glUniform4f(m_surface.Uniform("uUvTransform"), 1, 1, 0, 0);
    glUniform3f(m_surface.Uniform("uEmission"), 0, 0, 0);
    glUniform1i(m_surface.Uniform("uLit"), 0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_ribbonVao);
    // The vertex array does not restore this binding, and glBufferData below needs it.
    glBindBuffer(GL_ARRAY_BUFFER, m_ribbonBuffer);
    std::vector<float> data;
    for (LineRenderer* line : lines) {
        std::vector<Vector3> points = line->WorldPositions();
        // Repeating the first point closes the loop with one more segment.
        if (line->loop) points.push_back(points.front());
        const std::size_t n = points.size();
        data.clear();
        // Two corners per point, across the strip and facing the camera; joined as a strip.
        for (std::size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its previous neighbour to its next one, which
            // turns corners evenly; the two ends use themselves in place of the neighbour they
            // lack. For x = 0, 1, 3 the middle point gets 3 - 0.
            const Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
            const Vector3 toEye = (eye - points[i]).Normalized();
            Vector3 side = Vector3::Cross(tangent, toEye).Normalized() * (line->width * 0.5f);
            // Runs from 0 to 1 by point number, not by length: five points get 0, 0.25, 0.5, 0.75
            // and 1 however far apart they lie.
            const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
            for (int s = 0; s < 2; ++s) {
                const Vector3 p = s == 0 ? points[i] - side : points[i] + side;
                // In the layout that Init describes; the direction to the eye fills both the
                // normal and the last three floats.
                const float v[11] = {p.x,     p.y,     p.z,    toEye.x,
                                     toEye.y, toEye.z, u,      static_cast<float>(s),
                                     toEye.x, toEye.y, toEye.z};
                data.insert(data.end(), v, v + 11);
            }
        }
        const Material* material = line->SharedMaterial().get();
        const Color color = material ? line->color * material->color : line->color;
        SetColor(m_surface, "uColor", color);
        glBindTexture(GL_TEXTURE_2D, m_gpu.Texture(material ? material->mainTexture : nullptr));
        glUniform1i(m_surface.Uniform("uHasTexture"), material && material->mainTexture ? 1 : 0);
        glUniform1i(m_surface.Uniform("uReceiveShadows"), 0);
        // Set per line, as solid and translucent ones can be mixed: solid ones write depth and
        // hide what is behind them, translucent ones do not. RenderCamera resets both states
        // afterwards.
        if (color.a < 1) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(n * 2));
        ++stats.drawCalls;
        // A strip of 2n corners makes 2n - 2 triangles, so four points give six.
        stats.triangles += static_cast<int>(n * 2 - 2);
    }
}

// Expects SetFrameUniforms to have been called for the line program. All debug lines go out in one
// draw call.
void SceneRenderer::DrawDebug(const DebugLines& debug, RenderStats& stats) {
    m_debugLines.Use();
    glBindVertexArray(m_debugVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_debugBuffer);
    const auto& v = debug.Vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(DebugLines::Vertex)),
                 v.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // GL_LINES takes the vertices two by two, each pair a separate segment.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size()));
    glDisable(GL_BLEND);
    ++stats.drawCalls;
}

}  // namespace lantern
