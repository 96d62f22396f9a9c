/*
 * Holds a material's properties as a short list searched by name, each with a type, a four-part
 * value and a texture. Every setter goes through Slot(), which finds or adds the entry, sets its
 * type and moves the revision. Getters look the entry up and fall back to zero or an empty texture
 * when it is absent or of the wrong kind.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace furrow {

Material::Material(std::string shader_, std::string name_)
    : name(std::move(name_)), shader(std::move(shader_)) {
    SetColor(kMainColor, {1, 1, 1, 1});
}

const MaterialProperty* Material::Find(std::string_view property) const {
    for (const MaterialProperty& p : _properties) {
        if (p.name == property) {
            return &p;
        }
    }
    return nullptr;
}

// The revision moves even if the caller then writes the value already there. The reference must be
// used before another property is added, since push_back may move the list.
MaterialProperty& Material::Slot(std::string_view property, MaterialPropertyType type) {
    ++_revision;
    for (MaterialProperty& p : _properties) {
        if (p.name == property) {
            p.type = type;
            return p;
        }
    }
    _properties.push_back({std::string(property), type, {}, nullptr});
    return _properties.back();
}

// Only texture against non-texture counts as a mismatch: GetFloat() on a colour returns its first
// part without a warning.
bool Material::WrongKind(const MaterialProperty& p, bool wantTexture) const {
    bool isTexture = p.type == MaterialPropertyType::Texture;
    if (isTexture == wantTexture) {
        return false;
    }
    Log::Warning("[render] property \"" + p.name + "\" of material \"" + name + "\" is " +
                 (isTexture ? "a texture" : "not a texture"));
    return true;
}

void Material::SetFloat(std::string_view property, float value) {
    MaterialProperty& p = Slot(property, MaterialPropertyType::Float);
    p.value = {value, 0, 0, 0};
    // The entry may have held a texture before; letting it go keeps a retyped property from
    // holding on to it.
    p.texture.reset();
}

void Material::SetColor(std::string_view property, Vec4 value) {
    MaterialProperty& p = Slot(property, MaterialPropertyType::Color);
    p.value = value;
    p.texture.reset();
}

void Material::SetVector(std::string_view property, Vec4 value) {
    MaterialProperty& p = Slot(property, MaterialPropertyType::Vector);
    p.value = value;
    p.texture.reset();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    MaterialProperty& p = Slot(property, MaterialPropertyType::Texture);
    p.value = {};
    p.texture = std::move(texture);
}

float Material::GetFloat(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && !WrongKind(*p, false) ? p->value.x : 0.0f;
}

Vec4 Material::GetColor(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && !WrongKind(*p, false) ? p->value : Vec4{};
}

Vec4 Material::GetVector(std::string_view property) const {
    return GetColor(property);
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view property) const {
    // The getter returns a reference, so the empty result needs an object that outlives the call.
    static const std::shared_ptr<Texture> none;
    const MaterialProperty* p = Find(property);
    return p && !WrongKind(*p, true) ? p->texture : none;
}

bool Material::HasProperty(std::string_view property) const {
    return Find(property) != nullptr;
}

}  // namespace furrow
