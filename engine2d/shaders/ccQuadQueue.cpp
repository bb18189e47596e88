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

    struct Queue {
        CCGLProgram* program = nullptr;
        GLuint texture = 0;
        unsigned int serverState = 0;
        ccBlendFunc blend {};
        Matrix4 projection {};
        std::vector<ccQuad> quads;
        std::vector<GLushort> indices; // six a quad, for as many as were ever queued
        bool flushing = false;
    };

    Queue g_queue;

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
        const float* a = m.mat; // column-major
        return { a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12], a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
            a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14] };
    }

} // namespace

bool ccQuadQueueAccepts(CCGLProgram* program)
{
    return program && program == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
}

void ccQuadQueueAdd(CCGLProgram* program, GLuint texture, unsigned int serverState, const ccBlendFunc& blend,
    const ccQuad* quads, unsigned int count)
{
    Matrix4 projection;
    Matrix4 modelView;
    matrixStackGet(GL_PROJECTION, &projection);
    matrixStackGet(GL_MODELVIEW, &modelView);
    if (!g_queue.quads.empty() && !sameRequest(program, texture, serverState, blend, projection)) {
        ccQuadQueueFlush();
    }
    g_queue.program = program;
    g_queue.texture = texture;
    g_queue.serverState = serverState;
    g_queue.blend = blend;
    g_queue.projection = projection;
    for (unsigned int i = 0; i < count; ++i) {
        if (g_queue.quads.size() == kMaxQueuedQuads) {
            ccQuadQueueFlush();
        }
        ccQuad quad = quads[i];
        for (ccQuadVertex* v : { &quad.tl, &quad.bl, &quad.tr, &quad.br }) {
            v->vertices = transformed(modelView, v->vertices);
        }
        g_queue.quads.push_back(quad);
    }
}

void ccQuadQueueFlush()
{
    if (g_queue.quads.empty() || g_queue.flushing) {
        return;
    }
    // The state cache's functions hand the queue to GL first: not this one.
    g_queue.flushing = true;
    const size_t count = g_queue.quads.size();
    // Quad i's triangles: top-left, bottom-left, top-right and bottom-right,
    // top-right, bottom-left.
    for (size_t i = g_queue.indices.size() / 6; i < count; ++i) {
        const auto first = static_cast<GLushort>(i * 4);
        for (GLushort offset : { 0, 1, 2, 3, 2, 1 }) {
            g_queue.indices.push_back(static_cast<GLushort>(first + offset));
        }
    }
    ccGLEnable(g_queue.serverState);
    g_queue.program->use();
    g_queue.program->setUniformLocationWithMatrix4fv(
        g_queue.program->getMVPMatrixLocation(), g_queue.projection.mat, 1);
    ccGLBlendFunc(g_queue.blend.src, g_queue.blend.dst);
    ccGLBindTexture2D(g_queue.texture);
    ccGLEnableVertexAttribs(AttribFlagPosColorTex);
    constexpr GLsizei stride = sizeof(ccQuadVertex);
    const char* base = reinterpret_cast<const char*>(g_queue.quads.data());
    glVertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, vertices));
    glVertexAttribPointer(AttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, texCoords));
    glVertexAttribPointer(AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ccQuadVertex, colors));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, g_queue.indices.data());
    ++g_drawCount;
    g_queue.quads.clear();
    g_queue.flushing = false;
}

} // namespace engine2d
