/*
 * Keeps one process-wide copy, g_state, of the GL state the engine sets, and skips any GL call
 * that would set what is already set. Each entry point first flushes the quad queue, so quads
 * already queued are drawn under the state they were queued with. A deleted program or texture has
 * its cached name cleared so that GL reusing the name cannot cause a needed bind to be skipped.
 * ccGLInvalidateStateCache resets every cached value at once.
 */
#include "engine2d/shaders/ccGLStateCache.h"

#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/support/MatrixStack.h"

namespace engine2d {

namespace {

    // No real request matches this value, so the first request of each kind, even for name 0,
    // reaches GL.
    constexpr GLuint kUnset = ~0u;

    struct StateCache {
        GLuint program = kUnset;
        GLenum blendSource = kUnset;
        GLenum blendDestination = kUnset;
        GLuint boundTexture[kCCMaxActiveTexture];
        int activeTexture = 0;
        // Only the GLServerStateBlend bit is ever set. Starting at 0 assumes blending starts off,
        // as GL's default is.
        unsigned int serverState = 0;
        // Start false on the assumption that GL has every vertex array disabled, which is GL's
        // default.
        bool positionArray = false;
        bool colorArray = false;
        bool texCoordsArray = false;

        StateCache()
        {
            for (GLuint& texture : boundTexture) {
                texture = kUnset;
            }
        }
    };

    StateCache g_state;

    // wanted arrives as a nonzero masked bit converted to bool, so any set flag bit enables the
    // array.
    void switchArray(bool& enabled, bool wanted, GLuint index)
    {
        if (enabled == wanted) {
            return;
        }
        if (wanted) {
            glEnableVertexAttribArray(index);
        } else {
            glDisableVertexAttribArray(index);
        }
        enabled = wanted;
    }

} // namespace

void ccGLInvalidateStateCache()
{
    // The flush must come first, because the queued quads still need the state that is about to be
    // forgotten.
    ccQuadQueueFlush();
    matrixStacksFree();
    // A freshly constructed StateCache puts every field back to its starting value, so the next
    // request of each kind calls GL.
    g_state = StateCache();
}

void ccGLUseProgram(GLuint program)
{
    ccQuadQueueFlush();
    if (program != g_state.program) {
        g_state.program = program;
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program)
{
    ccQuadQueueFlush();
    if (program == g_state.program) {
        g_state.program = kUnset;
    }
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum source, GLenum destination)
{
    ccQuadQueueFlush();
    if (source != g_state.blendSource || destination != g_state.blendDestination) {
        g_state.blendSource = source;
        g_state.blendDestination = destination;
        glBlendFunc(source, destination);
    }
}

void ccGLBindTexture2D(GLuint texture)
{
    ccQuadQueueFlush();
    // activeTexture is never changed from 0, so this is always the slot for unit 0.
    GLuint& bound = g_state.boundTexture[g_state.activeTexture];
    if (texture != bound) {
        bound = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void ccGLDeleteTexture(GLuint texture)
{
    ccQuadQueueFlush();
    GLuint& bound = g_state.boundTexture[g_state.activeTexture];
    if (texture == bound) {
        bound = kUnset;
    }
    glDeleteTextures(1, &texture);
}

void ccGLEnable(unsigned int flags)
{
    ccQuadQueueFlush();
    // Only the blend bit is looked at; other bits in flags are ignored.
    unsigned int wanted = flags & GLServerStateBlend;
    if (wanted != (g_state.serverState & GLServerStateBlend)) {
        if (wanted) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        // The cache's blend bit is replaced and its other bits are kept.
        g_state.serverState = (g_state.serverState & ~GLServerStateBlend) | wanted;
    }
}

void ccGLEnableVertexAttribs(unsigned int flags)
{
    ccQuadQueueFlush();
    // All three arrays are set on every call, so a flag left out disables its array; for example,
    // AttribFlagPosition alone turns the colour and texture-coordinate arrays off.
    switchArray(g_state.positionArray, flags & AttribFlagPosition, AttribPosition);
    switchArray(g_state.colorArray, flags & AttribFlagColor, AttribColor);
    switchArray(g_state.texCoordsArray, flags & AttribFlagTexCoords, AttribTexCoords);
}

void ccGLProjectionChanged() { }

// With blending off, any draw overwrites the screen, so the function returns false.
bool ccGLBlendKeepsScreen(unsigned int serverState, GLenum source, GLenum destination, bool black)
{
    // The source's share is alpha (0) or, for GL_ONE, the colour itself;
    // the screen's share stays whole.
    return (serverState & GLServerStateBlend) && (destination == GL_ONE_MINUS_SRC_ALPHA || destination == GL_ONE)
        && (source == GL_SRC_ALPHA || source == GL_ZERO || (source == GL_ONE && black));
}

} // namespace engine2d
