/*
 * Turns Dear ImGui's finished draw lists into OpenGL draw calls. Init has to succeed once, with a
 * GL context and an ImGui context current, before Render is used: it builds the program, records
 * the vertex layout and uploads the font atlas. Render then refills the same two buffers for each
 * draw list and issues one clipped draw per command. Texture names travel through ImGui as
 * pointer-sized ids, so text and pictures take the same path.
 */
#include "engine/gl/imgui_renderer.h"

#include "engine/gl/shaders.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace lantern {

// The name is widened to pointer size before the cast. The result is a number, not an address, and
// must not be dereferenced: name 5 becomes pointer value 5, and FromTextureId gives 5 back.
void* ToTextureId(GLuint texture) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(texture));
}

GLuint FromTextureId(void* id) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id)); }

ImGuiRenderer::~ImGuiRenderer() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_fontTexture) glDeleteTextures(1, &m_fontTexture);
}

// The program build is the one step that returns false, and it comes first, so a failed Init
// leaves no buffers or textures behind.
bool ImGuiRenderer::Init(std::string& error) {
    if (!m_program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    m_program.Use();
    glUniform1i(m_program.Uniform("uTexture"), 0);

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // A vertex array records its element buffer binding, but not the GL_ARRAY_BUFFER one: each
    // glVertexAttribPointer call below captures that, so both buffers are bound before the layout
    // is described.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(ToTextureId(m_fontTexture));
    return true;
}

// The caller binds the target framebuffer. Scissoring and blending are switched off again at the
// end; culling and the depth test stay off, and the 3D passes enable them for themselves.
void ImGuiRenderer::Render(const ImDrawData& data, int width, int height) {
    if (data.CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends over the picture; the frame's alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    // ImGui's coordinates: pixels from the top-left corner, +Y down.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For a 1280 × 720 display at (0, 0), x 0 to 1280 maps to -1
    // to 1 and y 0 to 720 maps to 1 to -1, which puts ImGui's top row at the top.
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    m_program.Use();
    glUniformMatrix4fv(m_program.Uniform("uProjection"), 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);

    const float scaleX =
        data.DisplaySize.x > 0 ? static_cast<float>(width) / data.DisplaySize.x : 1;
    const float scaleY =
        data.DisplaySize.y > 0 ? static_cast<float>(height) / data.DisplaySize.y : 1;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // The reset value is a marker, not a real function, so it must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom edge. In a target 720 high, a clip from
            // y 20 to 100 starts at 620 and is 80 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, FromTextureId(cmd.GetTexID()));
            // IdxOffset counts indices and becomes a byte offset here. VtxOffset is added to every
            // index by GL, which lets 16-bit indices address lists of more than 65,536 vertices.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(
                                         cmd.IdxOffset * sizeof(ImDrawIdx))),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace lantern
