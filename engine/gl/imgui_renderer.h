#pragma once
// Draws Dear ImGui's draw data (the game's UI and the debug overlay) with our own GL program.
// Textures are GL texture names passed as ImTextureID. Internal to the renderer.

#include <epoxy/gl.h>

#include "engine/gl/gl_program.h"

#include <string>

struct ImDrawData;

namespace lantern {

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Builds the program, buffers and the current context's font texture.
    bool Init(std::string& error);
    /// Draws into the bound framebuffer of `width` × `height` pixels.
    void Render(const ImDrawData& data, int width, int height);

private:
    GlProgram m_program;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_fontTexture = 0;
};

/// An ImTextureID for a GL texture name, and back.
void* ToTextureId(GLuint texture);
GLuint FromTextureId(void* id);

}  // namespace lantern
