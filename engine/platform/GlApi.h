/*
 * Names each GL entry point once, in an X-macro list, and expands that list wherever code is
 * needed per function: here into the pointer members of GlApi, and in GlApi::Load into the fetch
 * and null check of each one. A call added to the list therefore gets its member and its check
 * together, and Load fails on a context that does not offer it. Load must succeed before the
 * pointers are used; it also fills the dialect and the two strings, which the shader and frame
 * code consult later.
 */
#pragma once
// GlApi: the OpenGL entry points the renderer uses, fetched from the current context at
// run time, so the same code runs on desktop GL 3.3 core and on GL ES 3.0 without a link
// to any particular GL library. Only the calls both of them have are listed.

#include <GL/glcorearb.h>

#include <string>

// X(type, name) for every entry point.
#define FURROW_GL_FUNCTIONS(X)                                     \
    X(PFNGLGETSTRINGPROC, glGetString)                             \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
    X(PFNGLGETERRORPROC, glGetError)                               \
    X(PFNGLENABLEPROC, glEnable)                                   \
    X(PFNGLDISABLEPROC, glDisable)                                 \
    X(PFNGLVIEWPORTPROC, glViewport)                               \
    X(PFNGLSCISSORPROC, glScissor)                                 \
    X(PFNGLCLEARPROC, glClear)                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                           \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
    X(PFNGLCULLFACEPROC, glCullFace)                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                     \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
    X(PFNGLREADPIXELSPROC, glReadPixels)                           \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                           \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                         \
    X(PFNGLFINISHPROC, glFinish)                                   \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)         \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)     \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)               \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

namespace furrow {

// Which GLSL the context compiles; shader bodies are shared, only the header differs.
enum class GlslDialect { Desktop330, Es300 };

// A plain table of pointers that owns no GL object and frees nothing. The pointers come from
// whichever context was current during Load, and calls through them act on the context current at
// the time of the call. GlProgram keeps a reference to the table and deletes its program through
// it, so a GlApi must stay in place and outlive every program built on it.
class GlApi {
public:
    using ProcLoader = void* (*)(const char* name);

// One line of the list becomes one member of the same name: X(PFNGLCLEARPROC, glClear) turns into
// a glClear pointer of that type, starting as null. Calls then read like ordinary GL with an
// object in front, as in gl.glClear(...). Until Load has filled it, calling a member is a call
// through a null pointer.
#define FURROW_GL_MEMBER(type, name) type name = nullptr;
    // The helper macro is undefined straight after this use, so it does not leak into the files
    // that include this header.
    FURROW_GL_FUNCTIONS(FURROW_GL_MEMBER)
#undef FURROW_GL_MEMBER

    // Fetches every entry point from the current context. False, with the names that are
    // missing in `error`, when the context lacks any of them.
    bool Load(ProcLoader loader, std::string& error);

    // Chosen by Load from the start of the version string, and only once every entry point was
    // found. It selects the header that GlProgram puts before each shader, and the render backend
    // uses it to leave out the double buffer query and direct window frames on ES.
    GlslDialect dialect = GlslDialect::Desktop330;
    // Empty until Load succeeds, or when the context returns null for it.
    std::string version;   // GL_VERSION as reported
    // Informative only: the backend logs it and hands it out, and no choice here depends on it.
    std::string renderer;  // GL_RENDERER as reported
};

}  // namespace furrow
