/*
 * Holds the GLSL bodies for the scene, depth, sky and UI programs as strings without a version
 * line, which must be put in front before they compile. In the scene programs kSceneVertex passes
 * world position, normal, UV and colour to a fragment stage made of kFragmentCommon followed by a
 * lit or an unlit main. The common part declares the inputs and functions that both mains call and
 * has no main of its own. Uniform names and attribute locations are a contract with the C++ side,
 * so a change here needs the same change there.
 */
#include "engine/platform/GlShaders.h"

namespace furrow::glsl {

// The model matrix arrives as four column attributes. The normal leaves here without unit length,
// so the lit shader normalises it. For a scale of (2, 1, 1) the cofactor matrix is diag(1, 2, 2):
// normal (1, 1, 0) becomes (1, 2, 0), still perpendicular to the stretched tangent (2, -1, 0).
const std::string_view kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform vec4 _MainTex_ST;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix keeps normals perpendicular under non-uniform scale, without
    // an inverse per vertex.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal;
    vWorld = world.xyz;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

// Albedo() and DissolveEdge() read the same noise, so the glow sits exactly along the cut. With a
// slice of 0.3 and the default width of 0.06, noise below 0.3 is discarded, 0.33 adds the edge
// colour at full strength (0.5 * 2) and 0.36 adds nothing. Fog is linear: with a range of 90 to
// 450, a point 270 away is half fog.
const std::string_view kFragmentCommon = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
layout(location = 0) out vec4 fragColour;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _SliceAmount;
// Without a texture of its own a material dissolves over the backend's value noise.
uniform sampler2D _NoiseTex;
// Alpha 0: not set, the edge burns orange.
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;

uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;

vec3 Fog(vec3 colour) {
    if (uFogRange.y <= uFogRange.x) {
        return colour;
    }
    float d = distance(vWorld, uCameraPosition);
    return mix(colour, uFogColour, clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
}

// Sampled by world position, so meshes painted by vertex colour (one UV for the whole
// model) break up in patches too; the height shifts the lookup so walls do not streak.
float DissolveNoise() {
    vec2 p = vWorld.xz * 0.35 + vec2(vWorld.y * 0.29, vWorld.y * 0.17);
    return texture(_NoiseTex, p).r;
}

vec4 Albedo() {
    // A dissolving surface loses the parts whose noise lies below the slice.
    if (_SliceAmount > 0.0 && DissolveNoise() < _SliceAmount) {
        discard;
    }
    return texture(_MainTex, vUv) * _Color * vColour;
}

// The rim of what is left glows as it burns away.
vec3 DissolveEdge() {
    if (_SliceAmount <= 0.0) {
        return vec3(0.0);
    }
    float width = _EdgeWidth > 0.0 ? _EdgeWidth : 0.06;
    float burn = 1.0 - smoothstep(_SliceAmount, _SliceAmount + width, DissolveNoise());
    vec3 edge = _EdgeColor.a > 0.0 ? _EdgeColor.rgb : vec3(1.0, 0.45, 0.08);
    return edge * burn * 2.0;
}
)";

// uShadowMatrix must map into 0..1 on each axis, because the result is used directly as texture
// coordinate and compare depth; points outside count as lit. Faces turned from the light skip the
// nine taps. A strength of 0.6 with a third of the taps lit gives 1 - 0.6 * 2/3 = 0.6 of the
// light. Fog comes last, so rim and emission fade with distance too.
const std::string_view kLitFragment = R"(
uniform vec4 _RimColor;
uniform vec4 _EmissionColor;
// Where a machine touches this ground (world position) and how far its mark reaches; a
// radius of 0 leaves the ground as it is.
uniform vec4 Hitpoint;
uniform float _HitRadius;

uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowNormalOffset;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

float Lit(vec3 n) {
    if (uShadowsOn < 0.5) {
        return 1.0;
    }
    // Pushing the lookup out along the normal keeps lit faces from shadowing themselves.
    vec4 p = uShadowMatrix * vec4(vWorld + n * uShadowNormalOffset, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) {
        return 1.0;
    }
    // Nine compared taps, each filtered 2 x 2 by the sampler.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            lit += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel, c.z));
        }
    }
    return lit / 9.0;
}

// Pressed, darker soil around the contact, with the tread's ridges across the travel.
float ContactMark() {
    if (_HitRadius <= 0.0) {
        return 0.0;
    }
    vec2 offset = vWorld.xz - Hitpoint.xz;
    float d = length(offset);
    float spot = 1.0 - smoothstep(_HitRadius * 0.55, _HitRadius, d);
    float tread = 0.75 + 0.25 * step(0.5, fract(d * 2.5));
    return spot * tread;
}

void main() {
    vec4 albedo = Albedo();
    albedo.rgb *= 1.0 - 0.55 * ContactMark();
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float shadow = diffuse > 0.0 ? 1.0 - uShadowStrength * (1.0 - Lit(n)) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = albedo.rgb * (ambient + uLightColour * (diffuse * shadow));
    vec3 v = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    colour += _RimColor.rgb * rim + _EmissionColor.rgb + DissolveEdge();
    fragColour = vec4(Fog(colour), albedo.a);
}
)";

// Takes no light, ambient or shadow, but still dissolves and fogs like the lit version.
const std::string_view kUnlitFragment = R"(
void main() {
    vec4 albedo = Albedo();
    fragColour = vec4(Fog(albedo.rgb + DissolveEdge()), albedo.a);
}
)";

// Keeps the scene shader's locations for position and model columns, so the same mesh and instance
// buffers feed both.
const std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written without any output here, yet GLSL ES programs need a fragment stage to link.
// With no slice test, a dissolving surface keeps its whole depth.
const std::string_view kDepthFragment = R"(
void main() {
}
)";

// Needs a draw of three vertices and no attributes: IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3). Depth comes out as exactly 1, so against a depth buffer cleared to 1 the test must let equal
// values pass.
const std::string_view kSkyVertex = R"(
out vec2 vNdc;

void main() {
    // One triangle that covers the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the direction between them. The branch
// keeps negative values out of pow(), which is undefined for them. Below the horizon the ground
// colour is reached at dir.y = -0.25.
const std::string_view kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColour;

uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;

void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    fragColour = vec4(c, 1.0);
}
)";

// Positions are pixels counted from the lower-left corner: on a 1920 x 1080 screen, (960, 540)
// lands on (0, 0) in clip space.
const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColour;

void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites, glyphs and plain colour share this shader, since glyph and plain texels are white and
// take their colour from the vertex. The output has straight alpha, which the blend function must
// match.
const std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
layout(location = 0) out vec4 fragColour;

uniform sampler2D uTexture;

void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace furrow::glsl
