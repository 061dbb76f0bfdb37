/*
 * Produces blurred copies of a frame on demand and reuses them within that frame. BeginFrame must
 * come first, as it sets the source framebuffer and size and drops the cached answers. The first
 * Blurred call copies the frame to m_sharp; each new amount then goes through a half-size copy, a
 * horizontal blur into m_work and a vertical blur back into its own result target. Targets outlive
 * the frame, so a steady size allocates no new textures.
 */
#include "engine/gl/blur_pass.h"

#include "engine/gl/shaders.h"

namespace lantern {

BlurPass::~BlurPass() {
    Release(m_sharp);
    Release(m_work);
    for (auto& r : m_results) Release(r.target);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

bool BlurPass::Init(std::string& error) {
    if (!m_copy.Build("copy", shaders::kFullscreenVertex, shaders::kCopyFragment, error) ||
        !m_blur.Build("blur", shaders::kFullscreenVertex, shaders::kBlurFragment, error)) {
        return false;
    }
    for (GlProgram* p : {&m_copy, &m_blur}) {
        p->Use();
        // Both programs sample texture unit 0; the value is stored in the program, so setting it
        // once is enough.
        glUniform1i(p->Uniform("uSource"), 0);
    }
    glGenVertexArrays(1, &m_vao);
    return true;
}

void BlurPass::Ensure(Target& t, int width, int height) {
    // A target of the right size is kept; any size change rebuilds texture and framebuffer
    // together.
    if (t.texture && t.width == width && t.height == height) return;
    Release(t);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    t.width = width;
    t.height = height;
}

void BlurPass::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    // Zeroed names make a second Release harmless and force the next Ensure to allocate.
    t = Target{};
}

void BlurPass::BeginFrame(GLuint frameFramebuffer, int width, int height) {
    m_frame = frameFramebuffer;
    m_width = width;
    m_height = height;
    // Only the count is reset: the entries in m_results keep their GL objects for reuse.
    m_used = 0;
    m_copied = false;
}

void BlurPass::Pass(GlProgram& program, GLuint source, Target& into) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, into.width, into.height);
    program.Use();
    glBindTexture(GL_TEXTURE_2D, source);
    // Three vertices with no attribute arrays; m_vao is bound by the caller because a core profile
    // refuses to draw without a vertex array.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint BlurPass::Blurred(float amount) {
    if (!m_copied) {
        Ensure(m_sharp, m_width, m_height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_sharp.framebuffer);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        m_copied = true;
    }
    if (amount <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        return m_sharp.texture;
    }
    for (std::size_t i = 0; i < m_used; ++i) {
        // Exact comparison: 4.0 and 4.001 count as different amounts and get a target each.
        if (m_results[i].amount == amount) {
            glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
            return m_results[i].target.texture;
        }
    }
    if (m_used == m_results.size()) m_results.push_back({amount, {}});
    Result& result = m_results[m_used++];
    result.amount = amount;
    // Halves are rounded down but never reach 0: 1081 gives 540, and 1 stays 1.
    const int w = m_width > 1 ? m_width / 2 : 1, h = m_height > 1 ? m_height / 2 : 1;
    Ensure(m_work, w, h);
    Ensure(result.target, w, h);

    GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_vao);
    // Sigma in texels of the half-size targets.
    const float sigma = amount * (static_cast<float>(m_height) / 1080.0f) * 0.5f;
    Pass(m_copy, m_sharp.texture, result.target);
    m_blur.Use();
    glUniform1f(m_blur.Uniform("uSigma"), sigma);
    glUniform2f(m_blur.Uniform("uDirection"), 1.0f / static_cast<float>(w), 0);
    // A texture must not be read while it is being drawn to, hence the detour through m_work.
    Pass(m_blur, result.target.texture, m_work);
    glUniform2f(m_blur.Uniform("uDirection"), 0, 1.0f / static_cast<float>(h));
    Pass(m_blur, m_work.texture, result.target);

    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    glViewport(0, 0, m_width, m_height);
    if (blend) glEnable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return result.target.texture;
}

}  // namespace lantern
