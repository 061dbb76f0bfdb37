#pragma once
// Blurred copies of the 3D picture for Blur materials (menu backgrounds). Internal.

#include <epoxy/gl.h>

#include "engine/gl/gl_program.h"

#include <string>
#include <vector>

namespace lantern {

class BlurPass {
public:
    BlurPass() = default;
    ~BlurPass();
    BlurPass(const BlurPass&) = delete;
    BlurPass& operator=(const BlurPass&) = delete;

    bool Init(std::string& error);
    /// Forgets last frame's results; the next request copies the frame afresh.
    void BeginFrame(GLuint frameFramebuffer, int width, int height);
    /// A texture of the frame (as it is now: the 3D picture) blurred by `amount` (the gaussian's
    /// width in pixels of a 1080-pixel-high screen; 0 or less: sharp). The frame framebuffer is
    /// bound again on return.
    GLuint Blurred(float amount);

private:
    struct Target {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
    };
    void Ensure(Target& target, int width, int height);
    void Release(Target& target);
    void Pass(GlProgram& program, GLuint source, Target& into);

    GlProgram m_copy;
    GlProgram m_blur;
    GLuint m_vao = 0;
    GLuint m_frame = 0;
    int m_width = 0;
    int m_height = 0;
    Target m_sharp;  // full-size copy of the frame
    Target m_work;   // half size, between the two passes
    struct Result {
        float amount;
        Target target;
    };
    std::vector<Result> m_results;  // one per amount asked this frame
    std::size_t m_used = 0;
    bool m_copied = false;
};

}  // namespace lantern
