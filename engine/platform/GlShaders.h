#pragma once
// The renderer's GLSL bodies. Each compiles under either version header of GlProgram
// ("#version 330 core" on the desktop, "#version 300 es" with default precisions on
// phones), so they keep to what both languages have: explicit attribute and output
// locations, texture() on sampler2D / sampler2DShadow, no texture borders, no geometry
// stages, no built-ins newer than GLSL ES 3.00.

#include <string_view>

namespace furrow::glsl {

// Vertex attribute locations shared by the scene programs and the mesh buffers.
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
constexpr unsigned kUv = 2;
constexpr unsigned kColour = 3;
constexpr unsigned kModel = 4;  // four columns: 4..7, one per instance

extern const std::string_view kSceneVertex;
// Goes before kLitFragment or kUnlitFragment.
extern const std::string_view kFragmentCommon;
extern const std::string_view kLitFragment;
extern const std::string_view kUnlitFragment;
extern const std::string_view kDepthVertex;
extern const std::string_view kDepthFragment;
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace furrow::glsl
