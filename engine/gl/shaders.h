#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace lantern::shaders {

/// Meshes, sprites and lines: world position, normal, texture coordinate, shadow coordinate.
extern const char* const kMeshVertex;
/// Standard (lit) and Unlit surfaces: lights, shadow, emission, fog.
extern const char* const kSurfaceFragment;
/// Outline: the mesh grown along its smoothed normals by a width in pixels.
extern const char* const kOutlineVertex;
/// One flat colour (outlines, debug lines).
extern const char* const kFlatFragment;
/// Glow: an additive rim light.
extern const char* const kGlowFragment;
/// Shadow maps: depth only.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// Debug lines: position and colour per vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
/// Full-screen passes (copy, blur): a triangle covering the target.
extern const char* const kFullscreenVertex;
extern const char* const kCopyFragment;
extern const char* const kBlurFragment;
/// Dear ImGui draw lists.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace lantern::shaders
