/*
 * Compiles two shader stages under a common header, links them, and records where the uniforms
 * ended up. Build is the only way to get an object: it reports failure through a null result and
 * an error text, and deletes the GL objects it made on the way. After a successful link,
 * Introspect fills the location table and the list of material uniforms, so later lookups never
 * ask GL.
 */
#include "engine/platform/GlProgram.h"

#include <algorithm>

namespace furrow {
namespace {

GLuint Compile(const GlApi& gl, GLenum stage, std::string_view header, std::string_view body,
               std::string& error) {
    GLuint s = gl.glCreateShader(stage);
    const GLchar* parts[] = {header.data(), body.data()};
    // The lengths are passed because a string_view need not end in a zero byte.
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    gl.glShaderSource(s, 2, parts, lengths);
    gl.glCompileShader(s);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return s;
    }
    GLint length = 0;
    gl.glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that a reported length of 0 still leaves a valid buffer.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    gl.glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Going through c_str() cuts the text at its terminator, leaving out the padding zeros.
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    gl.glDeleteShader(s);
    return 0;
}

}  // namespace

std::string_view GlProgram::Header(GlslDialect dialect) {
    // ES has no default float precision in fragment shaders and none for shadow samplers;
    // desktop GLSL accepts the same statements and ignores them, but needs none.
    if (dialect == GlslDialect::Es300) {
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

std::unique_ptr<GlProgram> GlProgram::Build(const GlApi& gl, std::string name,
                                            std::string_view vertexBody,
                                            std::string_view fragmentBody, std::string& error) {
    std::string_view header = Header(gl.dialect);
    std::string stageError;
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, header, vertexBody, stageError);
    // The fragment stage is tried only after the vertex stage compiled, so stageError holds the
    // message of a single stage.
    GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, header, fragmentBody, stageError) : 0;
    if (!vs || !fs) {
        if (vs) {
            gl.glDeleteShader(vs);
        }
        error = "program \"" + name + "\", " + stageError;
        return nullptr;
    }
    GLuint id = gl.glCreateProgram();
    gl.glAttachShader(id, vs);
    gl.glAttachShader(id, fs);
    gl.glLinkProgram(id);
    // GL only marks an attached shader for deletion; it goes when the program does, so nothing
    // else has to remember it.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl.glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        gl.glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = "program \"" + name + "\" does not link: " + log.c_str();
        gl.glDeleteProgram(id);
        return nullptr;
    }
    std::unique_ptr<GlProgram> p(new GlProgram(gl, std::move(name), id));
    p->Introspect();
    return p;
}

GlProgram::GlProgram(const GlApi& gl, std::string name, GLuint id)
    : _gl(gl), _name(std::move(name)), _id(id) {}

GlProgram::~GlProgram() {
    if (_id) {
        _gl.glDeleteProgram(_id);
    }
}

void GlProgram::Introspect() {
    GLint count = 0;
    _gl.glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        _gl.glGetActiveUniform(_id, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type,
                               buffer);
        std::string uniform(buffer, static_cast<size_t>(length));
        // Arrays report their first element as "name[0]".
        if (auto bracket = uniform.find('['); bracket != std::string::npos) {
            uniform.resize(bracket);
        }
        // GL accepts the bare array name for its first element, so "uItems[0]" is looked up and
        // stored as "uItems".
        GLint location = _gl.glGetUniformLocation(_id, uniform.c_str());
        _locations[uniform] = location;
        // The underscore alone sorts a uniform into the material list; the others are set by name
        // through Uniform.
        if (uniform.starts_with('_')) {
            _materialUniforms.push_back({uniform, type, location});
        }
    }
}

GLint GlProgram::Uniform(std::string_view uniform) const {
    auto it = _locations.find(std::string(uniform));
    // GL ignores a uniform call on location -1, so callers may set a uniform the program lacks.
    return it == _locations.end() ? -1 : it->second;
}

}  // namespace furrow
