// Stand-alone sprites, particle systems and character-map labels drawn one
// after another with the same program, texture, blending and projection
// reach GL as one draw: their quads are queued in the scene's space (the
// model-view transform applied on the CPU) and drawn together when something
// else is about to draw or change GL state. Every function of the GL state
// cache, the scissor and frame-buffer switches, the director's frame and the
// end of an outermost visit hand the queue to GL first, so the order of what
// reaches the screen is kept.
// Main (GL) thread only.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"

#include <GLES2/gl2.h>

namespace engine2d {

class CCGLProgram;

// True when quads drawn with the program may be queued: the shared
// position-texture-colour program, which reads nothing but the three
// attributes, the texture and the matrix.
bool ccQuadQueueAccepts(CCGLProgram* program);

// Queues `count` quads given in the space of the model-view matrix on top of
// the stack, to be drawn with the program, the texture (0: none), blending
// on or off (the GLServerStateBlend bit of serverState) and the blend
// function, through the projection on top of its stack; with a colour, every
// corner takes it in place of its own. A request that differs from the
// queued one in any of these draws the queue first. Quads that would draw
// no pixel (no area, faded out, or wholly outside the window) are left out.
void ccQuadQueueAdd(CCGLProgram* program, GLuint texture, unsigned int serverState, const ccBlendFunc& blend,
    const ccQuad* quads, unsigned int count, const ccColor4B* colour = nullptr);

// Draws what is queued, with one GL draw, and empties the queue.
void ccQuadQueueFlush();

// The program to draw the quads with: the shared position-texture-colour
// program gives way to the texture-only one when every corner of every quad
// is opaque white, since white times the texture is the texture: the same
// pixels, for less work per pixel in a software rasterizer. Any other
// program, or a tinted or faded corner, keeps the program given.
CCGLProgram* ccQuadProgram(CCGLProgram* program, const ccQuad* quads, unsigned int count);

} // namespace engine2d
