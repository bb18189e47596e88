/*
 * Queues textured, coloured quads and draws them in as few calls as it can. ccQuadQueueAdd
 * multiplies each corner by the current model-view, drops quads that would draw nothing, and
 * appends the rest while program, texture, blend bit, blend function and projection stay the same.
 * Any other request, or reaching 16384 quads, triggers ccQuadQueueFlush first. Because model-view
 * is already applied, quads from differently placed nodes share one draw. The flush uploads only
 * the projection and draws every queued quad with one glDrawElements call. Each state-cache
 * function flushes first, so the queue always draws under its own state.
 */
#include "engine2d/shaders/ccQuadQueue.h"

#include "engine2d/CCDirector.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/MatrixStack.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace engine2d {

namespace {

    // 16-bit indices reach 16384 quads.
    constexpr unsigned int kMaxQueuedQuads = 16384;

    // The state that all queued quads share, with the quads themselves.
    struct Queue {
        CCGLProgram* program = nullptr;
        GLuint texture = 0;
        unsigned int serverState = 0;
        // Zero-initialised, but never compared while quads is empty, because joining also needs
        // quads to be nonempty.
        ccBlendFunc blend {};
        Matrix4 projection {};
        std::vector<ccQuad> quads;
        // Kept across flushes, so the indices are built once per quad slot.
        std::vector<GLushort> indices; // six a quad, for as many as were ever queued
        // Guards ccQuadQueueFlush against re-entry through the state-cache calls it makes.
        bool flushing = false;
    };

    Queue g_queue;

    // Only the blend bit of serverState is compared, matching ccGLEnable, which ignores the other
    // bits. The projection is compared byte for byte.
    bool sameRequest(CCGLProgram* program, GLuint texture, unsigned int serverState, const ccBlendFunc& blend,
        const Matrix4& projection)
    {
        return program == g_queue.program && texture == g_queue.texture
            && (serverState & GLServerStateBlend) == (g_queue.serverState & GLServerStateBlend)
            && blend.src == g_queue.blend.src && blend.dst == g_queue.blend.dst
            && std::memcmp(projection.mat, g_queue.projection.mat, sizeof projection.mat) == 0;
    }

    ccVertex3F transformed(const Matrix4& m, const ccVertex3F& v)
    {
        // The translation is a[12..14]; with only a[12] = 10 on top of identity, (1, 2, 0) becomes
        // (11, 2, 0). The w row is ignored, so only affine model-views are handled.
        const float* a = m.mat; // column-major
        return { a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12], a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
            a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14] };
    }

    // A quad whose corners meet in pairs has no area: no pixel is drawn.
    bool hasNoArea(const ccQuad& q)
    {
        const auto same = [](const ccVertex3F& a, const ccVertex3F& b) { return a.x == b.x && a.y == b.y; };
        // Either both vertical edges shrink to points (tl on bl and tr on br) or both horizontal
        // ones do; z is not compared.
        return (same(q.tl.vertices, q.bl.vertices) && same(q.tr.vertices, q.br.vertices))
            || (same(q.tl.vertices, q.tr.vertices) && same(q.bl.vertices, q.br.vertices));
    }

    // A quad faded out at every corner changes no pixel under a blend that
    // keeps the screen for such a colour.
    bool isFadedOut(const ccQuad& q, unsigned int serverState, const ccBlendFunc& blend)
    {
        bool black = true;
        for (const ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
            // Any corner with nonzero alpha keeps the quad.
            if (v->colors.a != 0) {
                return false;
            }
            // black stays true only if every corner also has zero red, green and blue, which
            // ccGLBlendKeepsScreen needs for GL_ONE sources.
            black = black && v->colors.r == 0 && v->colors.g == 0 && v->colors.b == 0;
        }
        return ccGLBlendKeepsScreen(serverState, blend.src, blend.dst, black);
    }

    // A quad whose corners all lie beyond one edge of the window draws no
    // pixel. The margin (1/64 of the half width: 7 pixels of a 960-pixel
    // window) keeps the quads that GL might round onto the edge.
    bool liesOutside(const Matrix4& projection, const ccQuad& q)
    {
        constexpr float kMargin = 1.0f / 64;
        int left = 0, right = 0, below = 0, above = 0;
        for (const ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
            const float* a = projection.mat;
            const ccVertex3F& p = v->vertices;
            // x, y and w are the clip coordinates; a point lies right of the window when x > w.
            const float x = a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12];
            const float y = a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13];
            const float w = a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15];
            // A corner with w at or below zero cannot be tested against ±w this way, so the quad
            // is kept.
            if (!(w > 0)) {
                return false;
            }
            // With w = 1, a corner counts as left of the window only if x < -1.015625.
            const float edge = w * (1 + kMargin);
            left += x < -edge;
            right += x > edge;
            below += y < -edge;
            above += y > edge;
        }
        // All four corners must pass the same edge; corners spread over different edges may still
        // cross the window, so such quads are kept.
        return left == 4 || right == 4 || below == 4 || above == 4;
    }

    bool isOpaqueWhite(const ccColor4B& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

} // namespace

// Returns the PositionTexture program instead of the given one only when the given one is the
// PositionTextureColor program and every corner of every quad is opaque white. Otherwise, or if
// the cache has no PositionTexture program, the given program is returned.
CCGLProgram* ccQuadProgram(CCGLProgram* program, const ccQuad* quads, unsigned int count)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    if (!program || count == 0 || program != cache->programForKey(kCCShader_PositionTextureColor)) {
        return program;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const ccQuad& q = quads[i];
        if (!isOpaqueWhite(q.tl.colors) || !isOpaqueWhite(q.bl.colors) || !isOpaqueWhite(q.tr.colors)
            || !isOpaqueWhite(q.br.colors)) {
            return program;
        }
    }
    CCGLProgram* textureOnly = cache->programForKey(kCCShader_PositionTexture);
    return textureOnly ? textureOnly : program;
}

bool ccQuadQueueAccepts(CCGLProgram* program)
{
    // Only the PositionTextureColor program may be queued, since the flush feeds position, colour
    // and texture-coordinate arrays.
    return program && program == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
}

void ccQuadQueueAdd(CCGLProgram* program, GLuint texture, unsigned int serverState, const ccBlendFunc& blend,
    const ccQuad* quads, unsigned int count, const ccColor4B* colour)
{
    Matrix4 projection;
    Matrix4 modelView;
    matrixStackGet(GL_PROJECTION, &projection);
    matrixStackGet(GL_MODELVIEW, &modelView);
    // Quads that draw no pixel are left out, so that they neither cost a
    // draw nor part the quads around them.
    bool joins = !g_queue.quads.empty() && sameRequest(program, texture, serverState, blend, projection);
    for (unsigned int i = 0; i < count; ++i) {
        // Each quad is copied, so the caller's array keeps its model-space corners and colours.
        ccQuad quad = quads[i];
        for (ccQuadVertex* v : { &quad.tl, &quad.bl, &quad.tr, &quad.br }) {
            v->vertices = transformed(modelView, v->vertices);
            // A non-null colour overrides every corner's colour before the culling tests, so a
            // zero-alpha colour can fade out the whole call.
            if (colour) {
                v->colors = *colour;
            }
        }
        if (hasNoArea(quad) || isFadedOut(quad, serverState, blend) || liesOutside(projection, quad)) {
            continue;
        }
        // With 16384 quads queued, the next quad starts a new batch with the same state.
        if (!joins || g_queue.quads.size() == kMaxQueuedQuads) {
            ccQuadQueueFlush();
            g_queue.program = program;
            g_queue.texture = texture;
            g_queue.serverState = serverState;
            g_queue.blend = blend;
            g_queue.projection = projection;
            joins = true;
        }
        g_queue.quads.push_back(quad);
    }
}

void ccQuadQueueFlush()
{
    // An empty queue draws nothing, and the flushing check stops the state calls below from
    // drawing the same quads again.
    if (g_queue.quads.empty() || g_queue.flushing) {
        return;
    }
    // The state cache's functions hand the queue to GL first: not this one.
    g_queue.flushing = true;
    const size_t count = g_queue.quads.size();
    // Quad i's triangles: top-left, bottom-left, top-right and bottom-right,
    // top-right, bottom-left.
    for (size_t i = g_queue.indices.size() / 6; i < count; ++i) {
        // With at most 16384 quads, the largest index is 16383 × 4 + 3 = 65535, which still fits
        // in GLushort; quad 2 gets 8, 9, 10, 11, 10, 9.
        const auto first = static_cast<GLushort>(i * 4);
        for (GLushort offset : { 0, 1, 2, 3, 2, 1 }) {
            g_queue.indices.push_back(static_cast<GLushort>(first + offset));
        }
    }
    ccGLEnable(g_queue.serverState);
    // The program may be swapped here, so the MVP location below is taken from the program
    // actually used.
    CCGLProgram* program = ccQuadProgram(g_queue.program, g_queue.quads.data(), static_cast<unsigned int>(count));
    program->use();
    // Only the projection is sent, because the queued vertices already carry the model-view.
    program->setUniformLocationWithMatrix4fv(program->getMVPMatrixLocation(), g_queue.projection.mat, 1);
    ccGLBlendFunc(g_queue.blend.src, g_queue.blend.dst);
    ccGLBindTexture2D(g_queue.texture);
    // All three arrays are fed even when the texture-only program is chosen.
    ccGLEnableVertexAttribs(AttribFlagPosColorTex);
    constexpr GLsizei stride = sizeof(ccQuadVertex);
    // The vertex pointers read client memory, so the quads must stay in place until glDrawElements
    // returns.
    const char* base = reinterpret_cast<const char*>(g_queue.quads.data());
    glVertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, vertices));
    glVertexAttribPointer(AttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, texCoords));
    glVertexAttribPointer(AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ccQuadVertex, colors));
    // Six indices for each quad, taken from g_queue.indices, which covers at least count quads.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, g_queue.indices.data());
    ++g_drawCount;
    // clear keeps the vector's capacity, so later batches reuse the storage.
    g_queue.quads.clear();
    g_queue.flushing = false;
}

} // namespace engine2d
