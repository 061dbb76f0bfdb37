/*
 * Holds GLSL programs as string constants, one per stage, which pair up through the names of their
 * in and out variables. The surface and glow fragments read what the mesh vertex stage writes, and
 * the copy and blur fragments read vUv from the full-screen triangle. The flat and depth fragments
 * take no inputs, so they link behind whichever vertex stage sets gl_Position. Attribute locations
 * are fixed in the text: location 1 is a normal for meshes, a colour for lines and a texture
 * coordinate for the UI, so a program must be drawn with its own vertex layout.
 */
#include "engine/gl/shaders.h"

namespace lantern::shaders {

// Every mesh program computes gl_Position the same way, and declares it invariant, so that
// later passes over the same mesh (outline, glow) meet the first pass's depth exactly.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowLight;   // xyz the shadowed lamp's position, w one map texel's width a metre away
uniform vec4 uUvTransform;   // xy scale, zw offset
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    // The shadow map is read a little off the surface, along its normal: by about a map texel,
    // more where the lamp grazes it. A surface then never shadows itself (no acne), while what
    // lies on it still casts.
    vec3 n = normalize(vNormal);
    vec3 toLamp = uShadowLight.xyz - world.xyz;
    float d = length(toLamp);
    float cosine = clamp(dot(n, toLamp / max(d, 0.0001)), 0.0, 1.0);
    float texel = d * uShadowLight.w;
    vShadow = uShadowMatrix * vec4(world.xyz + n * texel * (0.6 + 1.4 * sqrt(1.0 - cosine * cosine)), 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Light starts at the ambient term, and a lamp adds to it only where its attenuation and its
// cosine are both above zero, which also saves shadow reads. Type 1 is directional, type 0 a spot,
// other values a point lamp. Falloff reaches zero at the range: at half of it, (1 - 0.25)^2 =
// 0.5625. Lamps marked in uLightShadow all read the same vShadow, so the mark suits one lamp only.
// uLightCount must not exceed kMaxLights, the arrays' length. Unlit surfaces skip the lamps but
// still get emission and fog; linear fog from 10 to 30 gives 0.25 at 15.
const char* const kSurfaceFragment = R"(#version 330 core
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uWorldUv;                      // 1: texture by world position, uUvTransform.xy tiles per metre
uniform vec4 uUvTransform;
uniform int uLit;
uniform float uGlossiness;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // xyz position (or direction travelled), w type
uniform vec4 uLightColor[kMaxLights];      // rgb colour x intensity, a range
uniform vec4 uLightSpot[kMaxLights];       // xyz axis, w cos(half angle)
uniform vec4 uLightShadow[kMaxLights];     // x casts the shadow map, y strength, z cos(inner)
uniform sampler2DShadow uShadowMap;
uniform int uReceiveShadows;
uniform int uSoftShadows;
uniform vec2 uShadowTexel;
uniform vec4 uFog;                         // x mode (-1 none), y density, z start, w end
uniform vec3 uFogColor;
out vec4 oColor;

float ShadowFactor() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (vShadow.w <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    if (uSoftShadows == 0) return texture(uShadowMap, p);
    // Four filtered taps a texel off the centre: each compares and blends 2 x 2 texels, together
    // the 4 x 4 around the point (as nine taps on whole texels would, at under half the cost).
    vec2 o = uShadowTexel;
    return 0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) +
                   texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                   texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) +
                   texture(uShadowMap, p + vec3(o.x, o.y, 0.0)));
}

float Fog(float distance) {
    if (uFog.x < 0.0) return 0.0;
    if (uFog.x < 0.5) return clamp((distance - uFog.z) / max(uFog.w - uFog.z, 0.0001), 0.0, 1.0);
    float d = uFog.y * distance;
    if (uFog.x < 1.5) return 1.0 - exp(-d);
    return 1.0 - exp(-d * d);
}

void main() {
    vec4 base = uColor;
    vec2 uv = vUv;
    if (uWorldUv != 0) {
        // Planar projection along the dominant axis of the surface normal, so a wall, a floor or a
        // scaled box keeps the same texel size whatever its scale.
        vec3 a = abs(vNormal);
        vec2 w = (a.x >= a.y && a.x >= a.z) ? vWorld.zy : ((a.y >= a.z) ? vWorld.xz : vWorld.xy);
        uv = w * uUvTransform.xy;
    }
    if (uHasTexture != 0) base *= texture(uTexture, uv);
    vec3 color = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 light = uAmbient;
        vec3 shine = vec3(0.0);
        float shininess = mix(8.0, 128.0, clamp(uGlossiness, 0.0, 1.0));
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight;
            float attenuation = 1.0;
            int type = int(uLightPosition[i].w + 0.5);
            if (type == 1) {
                toLight = -uLightPosition[i].xyz;
            } else {
                vec3 d = uLightPosition[i].xyz - vWorld;
                float r = max(uLightColor[i].a, 0.0001);
                float q = clamp(1.0 - dot(d, d) / (r * r), 0.0, 1.0);
                attenuation = q * q;
                toLight = normalize(d);
                if (type == 0) {
                    float c = dot(-toLight, uLightSpot[i].xyz);
                    attenuation *= smoothstep(uLightSpot[i].w, uLightShadow[i].z, c);
                }
            }
            float diffuse = dot(n, toLight);
            if (attenuation <= 0.0 || diffuse <= 0.0) continue;
            if (uLightShadow[i].x > 0.5 && uReceiveShadows != 0)
                attenuation *= mix(1.0, ShadowFactor(), uLightShadow[i].y);
            light += uLightColor[i].rgb * diffuse * attenuation;
            vec3 h = normalize(toLight + toEye);
            shine += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), shininess) *
                     attenuation * uGlossiness;
        }
        color = color * light + shine;
    }
    color += uEmission;
    float fog = Fog(length(uCameraPosition - vWorld));
    oColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// Each corner moves `uWidth` pixels out on the screen: along its smoothed normal turned with the
// object but not scaled (a thin door's scaled corner normals would point almost straight out of
// its big faces), or, where that normal faces the camera or away from it and so says nothing about
// the silhouette (a flat picture), straight away from the object's centre on the screen.
const char* const kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat3 uRotation;
uniform mat3 uViewRotation;
uniform mat4 uViewProjection;
uniform vec2 uViewport;      // pixels
uniform float uWidth;        // pixels
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 clip = uViewProjection * world;
    vec3 n = uViewRotation * normalize(uRotation * aSmoothNormal);
    vec2 direction = n.xy;
    if (length(direction) < 0.35) {
        vec4 centre = uViewProjection * (uModel * vec4(0.0, 0.0, 0.0, 1.0));
        direction = (clip.xy / clip.w - centre.xy / centre.w) * uViewport;
    }
    float l = length(direction);
    if (l > 0.00001) clip.xy += direction / l * (2.0 * uWidth / uViewport) * clip.w;
    gl_Position = clip;
}
)";

// Declares no inputs, so it needs nothing from the vertex stage but gl_Position. Alpha is written
// as given; whether it blends is up to the GL state at the draw.
const char* const kFlatFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// The absolute value makes back faces glow like front ones. Facing the eye, rim is 0 and the
// factor 0.35; at a cosine of 0.5 it is 0.35 + 0.65 * 0.25 = 0.5125; at the silhouette it is 1.
// Output alpha is fixed at 1, so uColor.a has to scale the colour here to have an effect. uPower
// scales the coloured part but not uEmission.
const char* const kGlowFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uPower;
uniform vec3 uCameraPosition;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float rim = 1.0 - abs(dot(n, toEye));
    // A soft veil over the whole object, strongest at its silhouette.
    vec3 glow = uColor.rgb * uColor.a * (0.35 + 0.65 * rim * rim) * uPower + uEmission;
    oColor = vec4(glow, 1.0);
}
)";

// Reads location 0 alone, the same slot as in the mesh stage, so mesh buffers fit without their
// other attributes. The position is not pushed along the normal here: kMeshVertex applies that
// offset when the map is read, and doing it in both places would shift shadows twice.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// The empty body leaves gl_FragDepth alone, so the rasterised depth is what gets stored. With no
// output declared, a colour attachment would receive undefined values, so the target should have
// none or mask its writes.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Positions are already in world space, hence no uModel. Moving a line means rewriting its
// vertices.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Two ends of different colours give a gradient along the line, since vColor is interpolated.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Needs no vertex attributes, just a draw of three vertices. Ids 0, 1 and 2 give vUv (0,0), (2,0)
// and (0,2), hence clip positions (-1,-1), (3,-1) and (-1,3). Clipping cuts this to the screen,
// where vUv runs exactly from 0 to 1. A single triangle also has no diagonal seam, unlike a quad
// made of two.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so the copy is opaque whatever the source held in its alpha channel.
const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 oColor;
void main() { oColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)";

// A separable gaussian: 13 bilinear taps spaced so that they span three sigmas either side.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uDirection;    // one texel along the pass's axis
uniform float uSigma;       // texels
out vec4 oColor;
void main() {
    float step = max(uSigma * 0.5, 1.0);
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = -6; i <= 6; ++i) {
        float x = float(i) * step;
        float w = exp(-0.5 * x * x / max(uSigma * uSigma, 0.0001));
        sum += texture(uSource, vUv + uDirection * x).rgb * w;
        total += w;
    }
    oColor = vec4(sum / total, 1.0);
}
)";

// uProjection alone decides the units and the direction of y, so it must match the space the draw
// list's vertices were written in. Depth is constant, so overlap is settled by draw order.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// One program serves glyphs, pictures and plain fills, because the vertex colour multiplies the
// texture. A plain fill therefore needs a white texture bound, as UiPainter does for images that
// have none.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace lantern::shaders
