// The process-wide GL state cache: every program switch, blend function,
// texture binding, blending switch and vertex-array switch of the engine goes
// through these functions, which call GL only when the request differs from
// what they last set. Each first draws the quads queued for one draw
// (ccQuadQueue.h), which a change of state or another draw must follow.
// Main (GL) thread only.
#pragma once

#include <GLES2/gl2.h>

namespace engine2d {

// Vertex arrays to enable, by attribute location (see CCGLProgram.h).
enum {
    AttribFlagNone = 0,
    AttribFlagPosition = 1 << 0,
    AttribFlagColor = 1 << 1,
    AttribFlagTexCoords = 1 << 2,
    AttribFlagPosColorTex = AttribFlagPosition | AttribFlagColor | AttribFlagTexCoords,
};

// Server states a node may request; 0 means blending off.
enum {
    GLServerStateBlend = 1 << 3,
};

constexpr int kCCMaxActiveTexture = 16;

// Frees the matrix stacks and forgets every cached value, so that the next
// request of each kind reaches GL.
void ccGLInvalidateStateCache();

void ccGLUseProgram(GLuint program);
// Deletes the program; a cached current program of that name is forgotten.
void ccGLDeleteProgram(GLuint program);
void ccGLBlendFunc(GLenum source, GLenum destination);
// Binds to texture unit 0, the only unit the engine uses.
void ccGLBindTexture2D(GLuint texture);
// Deletes the texture; a cached binding of that name is forgotten.
void ccGLDeleteTexture(GLuint texture);
// Enables or disables GL_BLEND after the GLServerStateBlend bit of flags.
void ccGLEnable(unsigned int flags);
// Enables the position, colour and texture-coordinate arrays named by flags
// and disables the other two.
void ccGLEnableVertexAttribs(unsigned int flags);
// Called after a projection is set; nothing depends on it.
void ccGLProjectionChanged();

// True when drawing with blending on (the GLServerStateBlend bit of
// serverState) through the blend function leaves the screen as it was for a
// source whose alpha is 0 and, for a source factor of GL_ONE, whose colour is
// black as well: "over" and adding blends of a fully faded colour.
bool ccGLBlendKeepsScreen(unsigned int serverState, GLenum source, GLenum destination, bool black);

} // namespace engine2d
