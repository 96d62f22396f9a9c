#pragma once
// GlProgram: a linked vertex + fragment program built from shared shader bodies under the
// version header of the context's dialect, with its uniform locations looked up once.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/GlApi.h"

namespace furrow {

// A uniform whose name starts with '_': a material property the program reads.
struct GlMaterialUniform {
    std::string name;
    GLenum type = 0;
    GLint location = -1;
};

class GlProgram {
public:
    // The "#version" line (and default precisions) that start every shader of `dialect`.
    static std::string_view Header(GlslDialect dialect);

    // Null, with the compiler's or linker's message in `error`, when either stage fails.
    static std::unique_ptr<GlProgram> Build(const GlApi& gl, std::string name,
                                            std::string_view vertexBody,
                                            std::string_view fragmentBody, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return _name; }
    GLuint id() const { return _id; }
    void Use() const { _gl.glUseProgram(_id); }
    // -1 when the program has no such active uniform.
    GLint Uniform(std::string_view uniform) const;
    const std::vector<GlMaterialUniform>& materialUniforms() const { return _materialUniforms; }

private:
    GlProgram(const GlApi& gl, std::string name, GLuint id);
    void Introspect();

    const GlApi& _gl;
    std::string _name;
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _locations;
    std::vector<GlMaterialUniform> _materialUniforms;
};

}  // namespace furrow
