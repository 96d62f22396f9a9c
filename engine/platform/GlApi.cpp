/*
 * Fills the function pointer table from a loader and then reads the context's strings to choose
 * the GLSL dialect.
 */
#include "engine/platform/GlApi.h"

namespace furrow {

bool GlApi::Load(ProcLoader loader, std::string& error) {
    // Collects the absent names instead of stopping at the first, so one error tells them all.
    std::string missing;
#define FURROW_GL_LOAD(type, name)                                      \
    (name) = reinterpret_cast<type>(loader(#name));                     \
    if (!(name)) {                                                      \
        missing += missing.empty() ? #name : std::string(", ") + #name; \
    }
    FURROW_GL_FUNCTIONS(FURROW_GL_LOAD)
#undef FURROW_GL_LOAD
    if (!missing.empty()) {
        error = "the GL context lacks " + missing;
        return false;
    }
    auto str = [&](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    version = str(GL_VERSION);
    renderer = str(GL_RENDERER);
    // "OpenGL ES 3.0" gives Es300; "3.3.0" gives Desktop330.
    dialect = version.starts_with("OpenGL ES") ? GlslDialect::Es300 : GlslDialect::Desktop330;
    return true;
}

}  // namespace furrow
