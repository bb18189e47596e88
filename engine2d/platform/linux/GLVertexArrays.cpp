/*
 * Looks up the OES vertex array object functions through EGL once and forwards the engine's vertex
 * array calls to them. ccGLVertexArraysSupported is true only when the extension is listed and all
 * three functions were found. The three wrappers call through without checking, so a caller asks
 * ccGLVertexArraysSupported first.
 */
#include "engine2d/platform/GLVertexArrays.h"

#include "engine2d/platform/CCConfiguration.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

namespace engine2d {

namespace {

    struct VertexArrayFunctions {
        PFNGLGENVERTEXARRAYSOESPROC gen = nullptr;
        PFNGLBINDVERTEXARRAYOESPROC bind = nullptr;
        PFNGLDELETEVERTEXARRAYSOESPROC remove = nullptr;
    };

    const VertexArrayFunctions& functions()
    {
        // A function-local static, so the three lookups run once, on the first call, and the
        // process keeps the pointers.
        static const VertexArrayFunctions loaded = [] {
            VertexArrayFunctions f;
            f.gen = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
            f.bind = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
            f.remove = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
                eglGetProcAddress("glDeleteVertexArraysOES"));
            return f;
        }();
        return loaded;
    }

} // namespace

bool ccGLVertexArraysSupported()
{
    // glGetString reads the current context, so this is asked only while a GL context is current.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!CCConfiguration::extensionListContains(extensions, "GL_OES_vertex_array_object")) {
        return false;
    }
    const VertexArrayFunctions& f = functions();
    return f.gen && f.bind && f.remove;
}

void ccGLGenVertexArrays(GLsizei count, GLuint* arrays) { functions().gen(count, arrays); }

void ccGLBindVertexArray(GLuint array) { functions().bind(array); }

void ccGLDeleteVertexArrays(GLsizei count, const GLuint* arrays) { functions().remove(count, arrays); }

} // namespace engine2d
