#pragma once
// Material: a shader name and the values its properties take, looked up by name
// ("_Color", "_RimColor", "_SliceAmount", ...). Materials are shared between renderers
// through std::shared_ptr; a renderer that needs its own values copies one (see
// MeshRenderer::material()).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace furrow {

enum class MaterialPropertyType { Float, Color, Vector, Texture };

struct MaterialProperty {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    Vec4 value;  // a float lives in value.x
    std::shared_ptr<Texture> texture;
};

class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    // Queues from here up are drawn after the opaque ones, blended.
    static constexpr int kFirstTransparentQueue = 2501;

    // Starts with a white main colour and nothing else.
    explicit Material(std::string shader = "Standard", std::string name = "Material");

    std::string name;
    std::string shader;
    int renderQueue = kOpaqueQueue;

    bool transparent() const { return renderQueue >= kFirstTransparentQueue; }
    void SetTransparent(bool value) { renderQueue = value ? kTransparentQueue : kOpaqueQueue; }

    // Setting a property creates it or replaces its value and type. Reading a property
    // that was never set gives the shader's neutral default (0, zero vector, no texture).
    // Colours and vectors are both four floats and read as each other.
    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, Vec4 value);
    void SetVector(std::string_view property, Vec4 value);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    float GetFloat(std::string_view property) const;
    Vec4 GetColor(std::string_view property) const;
    Vec4 GetVector(std::string_view property) const;
    const std::shared_ptr<Texture>& GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Vec4 color() const { return GetColor(kMainColor); }
    void SetColor(Vec4 value) { SetColor(kMainColor, value); }
    const std::shared_ptr<Texture>& mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTexture, std::move(t)); }

    // In the order they were first set, for a backend to upload.
    const std::vector<MaterialProperty>& properties() const { return _properties; }
    // Grows with every change, so a backend re-uploads only what changed.
    uint64_t revision() const { return _revision; }

private:
    const MaterialProperty* Find(std::string_view property) const;
    MaterialProperty& Slot(std::string_view property, MaterialPropertyType type);
    // A typed read of a property of another kind: warns, gives the default.
    bool WrongKind(const MaterialProperty& p, bool wantTexture) const;

    std::vector<MaterialProperty> _properties;
    uint64_t _revision = 1;
};

}  // namespace furrow
