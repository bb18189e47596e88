// The OES vertex-array-object functions, looked up at run time: a context
// asked for ES 2.0 offers them only when its extension string says so.
#pragma once

#include <GLES2/gl2.h>

namespace engine2d {

// True when the current context lists GL_OES_vertex_array_object and its
// functions could be found.
bool ccGLVertexArraysSupported();
// The three below only after ccGLVertexArraysSupported() returned true.
void ccGLGenVertexArrays(GLsizei count, GLuint* arrays);
void ccGLBindVertexArray(GLuint array);
void ccGLDeleteVertexArrays(GLsizei count, const GLuint* arrays);

} // namespace engine2d
