/*
 * Keeps a client array of quads and a matching 16-bit index array, and mirrors both in two GL
 * buffers, vertices and indices. Writes go through updateQuad, insertQuad, removeQuadAtIndex or
 * getQuads and mark a quad range dirty. drawNumberOfQuads uploads only that range with
 * glBufferSubData before drawing. The index array is fixed by the capacity, so only resizeCapacity
 * rewrites it, and it then re-sends both buffers whole. After initWithTexture the atlas listens
 * for the foreground event and rebuilds its GL objects from the client arrays.
 */
#include "engine2d/textures/CCTextureAtlas.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/GLVertexArrays.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine2d {

namespace {

    constexpr const char* kForegroundEvent = "event_come_to_foreground";

    // GL takes an offset into the bound element buffer in the form of a pointer. With 6 indices of
    // 2 bytes per quad, start 3 gives byte 36.
    const void* quadByteOffset(unsigned int quad, size_t bytesPerQuad)
    {
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(quad) * bytesPerQuad);
    }

} // namespace

CCTextureAtlas::CCTextureAtlas() = default;

CCTextureAtlas::~CCTextureAtlas()
{
    // The GL buffers hold no client memory, so the arrays can be freed before the buffers are
    // deleted.
    freeArrays();
    deleteVBO();
    if (m_texture) {
        m_texture->release();
    }
    // Without this the notification center could later call listenBackToForeground on a destroyed
    // atlas.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity)
{
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithFile(file, capacity)) {
        // initWithFile has already released the atlas on failure, so it is not released again
        // here.
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

bool CCTextureAtlas::initWithFile(const char* file, unsigned int capacity)
{
    CCTexture2D* texture = file ? CCTextureCache::sharedTextureCache()->addImage(file) : nullptr;
    if (texture && initWithTexture(texture, capacity)) {
        return true;
    }
    release();
    return false;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // A second init would leak the arrays and GL objects of the first one.
    if (!CCAssert(!m_quads && !m_indices, "texture atlas already initialised")) {
        return false;
    }
    if (!CCAssert(capacity <= kMaxQuads, "capacity beyond the reach of 16-bit indices")) {
        return false;
    }
    m_totalQuads = 0;
    m_capacity = capacity;
    setTexture(texture);

    // calloc zero-fills the quads, so quads that have never been written draw as degenerate zero
    // quads.
    m_quads = static_cast<ccQuad*>(std::calloc(capacity, sizeof(ccQuad)));
    m_indices = static_cast<GLushort*>(std::calloc(capacity * 6, sizeof(GLushort)));
    // calloc with a count of 0 may return null, so a zero capacity is not treated as a failure.
    if (capacity > 0 && (!m_quads || !m_indices)) {
        freeArrays();
        m_capacity = 0;
        setTexture(nullptr);
        return false;
    }

    // The observer is registered only after allocation succeeds, so a failed init leaves nothing
    // registered.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CCTextureAtlas::listenBackToForeground), kForegroundEvent, nullptr);
    // The indices must be filled before setupVBO, which copies them into the element buffer.
    setupIndices();
    setupVBO();
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) { setRetained(m_texture, texture); }

ccQuad* CCTextureAtlas::getQuads()
{
    // Only quads in use are marked. Any quads beyond them are marked when updateQuad or a draw
    // reaches them.
    markDirty(0, m_totalQuads);
    return m_quads;
}

void CCTextureAtlas::setQuads(ccQuad* quads)
{
    if (quads != m_quads) {
        // The old array is freed unless the same array is passed back in, which would otherwise
        // free the array being kept.
        std::free(m_quads);
    }
    m_quads = quads;
    markDirty(0, m_totalQuads);
}

void CCTextureAtlas::setupIndices()
{
    // Quad i uses vertices 4i to 4i+3 as the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
    // For i = 2 the indices are 8, 9, 10, 11, 10, 9. At kMaxQuads the highest index is 65535,
    // which still fits a GLushort.
    for (unsigned int i = 0; i < m_capacity; ++i) {
        GLushort first = static_cast<GLushort>(i * 4);
        GLushort* six = m_indices + i * 6;
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

// Vertex layout of ccQuadVertex for the three attributes, read from the bound
// vertex buffer.
void CCTextureAtlas::bindAttributes()
{
    constexpr GLsizei stride = sizeof(ccQuadVertex);
    glVertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(ccQuadVertex, vertices)));
    glVertexAttribPointer(AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const void*>(offsetof(ccQuadVertex, colors)));
    glVertexAttribPointer(AttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(ccQuadVertex, texCoords)));
}

void CCTextureAtlas::setupVBO()
{
    if (ccGLVertexArraysSupported()) {
        // While the vertex array is bound, it records the enables, the attribute pointers and the
        // element buffer bound below.
        ccGLGenVertexArrays(1, &m_vaoName);
        ccGLBindVertexArray(m_vaoName);
    }
    glGenBuffers(2, m_buffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_capacity, m_quads, GL_DYNAMIC_DRAW);
    if (m_vaoName) {
        // These enables belong to the vertex array, not to the state the
        // GL state cache tracks.
        glEnableVertexAttribArray(AttribPosition);
        glEnableVertexAttribArray(AttribColor);
        glEnableVertexAttribArray(AttribTexCoords);
        bindAttributes();
    }
    // The element buffer is bound while the vertex array is still bound, so the vertex array keeps
    // it for every draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * 6 * m_capacity, m_indices, GL_STATIC_DRAW);

    if (m_vaoName) {
        // The vertex array is unbound first. Otherwise the element-buffer unbind two lines down
        // would be recorded into it and lost at draw time.
        ccGLBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Both buffers now hold the client arrays.
    m_dirtyBegin = m_dirtyEnd = 0;
}

void CCTextureAtlas::deleteVBO()
{
    // After the buffers are deleted, the names are zeroed so that a second call deletes nothing.
    if (m_buffersVBO[0] || m_buffersVBO[1]) {
        glDeleteBuffers(2, m_buffersVBO);
    }
    m_buffersVBO[0] = m_buffersVBO[1] = 0;
    if (m_vaoName) {
        ccGLDeleteVertexArrays(1, &m_vaoName);
    }
    m_vaoName = 0;
}

void CCTextureAtlas::mapBuffers()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    // glBufferData reallocates the buffers at the new capacity, which glBufferSubData in the draw
    // could not do.
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_capacity, m_quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * 6 * m_capacity, m_indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_dirtyBegin = m_dirtyEnd = 0;
}

void CCTextureAtlas::listenBackToForeground(CCObject*)
{
    // setupVBO uploads both client arrays whole, so it also covers and clears any pending dirty
    // range.
    deleteVBO();
    setupVBO();
}

void CCTextureAtlas::markDirty(unsigned int begin, unsigned int end)
{
    if (begin >= end) {
        return;
    }
    // Ranges are merged into one covering range. Dirty [2,4) plus [7,9) becomes [2,9), so quads 4
    // to 6 are uploaded too.
    if (m_dirtyBegin == m_dirtyEnd) {
        m_dirtyBegin = begin;
        m_dirtyEnd = end;
    } else {
        m_dirtyBegin = std::min(m_dirtyBegin, begin);
        m_dirtyEnd = std::max(m_dirtyEnd, end);
    }
}

void CCTextureAtlas::updateQuad(const ccQuad* quad, unsigned int index)
{
    if (!CCAssert(index < m_capacity, "updateQuad: index beyond the capacity")) {
        return;
    }
    // Quads that come into use without being written may have changed
    // through getQuads: they go to GL too.
    markDirty(std::min(index, m_totalQuads), index + 1);
    m_totalQuads = std::max(m_totalQuads, index + 1);
    m_quads[index] = *quad;
}

void CCTextureAtlas::insertQuad(const ccQuad* quad, unsigned int index)
{
    if (!CCAssert(index < m_capacity, "insertQuad: index beyond the capacity")) {
        return;
    }
    if (!CCAssert(m_totalQuads < m_capacity, "insertQuad: the atlas is full")) {
        return;
    }
    if (!CCAssert(index <= m_totalQuads, "insertQuad: index beyond the quads in use")) {
        return;
    }
    // The quads from index to the end move up one slot. With a total of 4 and index 1, three quads
    // move and [1,5) is marked.
    std::memmove(m_quads + index + 1, m_quads + index, sizeof(ccQuad) * (m_totalQuads - index));
    m_quads[index] = *quad;
    ++m_totalQuads;
    markDirty(index, m_totalQuads);
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (!CCAssert(index < m_totalQuads, "removeQuadAtIndex: index beyond the quads in use")) {
        return;
    }
    // Removing the last quad marks an empty range, since the quad left beyond the total is no
    // longer drawn.
    std::memmove(m_quads + index, m_quads + index + 1, sizeof(ccQuad) * (m_totalQuads - index - 1));
    --m_totalQuads;
    markDirty(index, m_totalQuads);
}

// The quads remain in memory and in the GL buffer, and the dirty range is left unchanged.
void CCTextureAtlas::removeAllQuads() { m_totalQuads = 0; }

void CCTextureAtlas::freeArrays()
{
    std::free(m_quads);
    std::free(m_indices);
    m_quads = nullptr;
    m_indices = nullptr;
}

bool CCTextureAtlas::resizeCapacity(unsigned int capacity)
{
    if (capacity == m_capacity) {
        return true;
    }
    if (!CCAssert(capacity <= kMaxQuads, "capacity beyond the reach of 16-bit indices")) {
        return false;
    }
    unsigned int oldCapacity = m_capacity;
    // On shrinking, the quads beyond the new capacity are dropped from the count before memory is
    // cut.
    m_totalQuads = std::min(m_totalQuads, capacity);
    m_capacity = capacity;

    // realloc of zero bytes is not portable: keep at least one quad's room.
    size_t quadCount = std::max(capacity, 1u);
    auto* quads = static_cast<ccQuad*>(std::realloc(m_quads, quadCount * sizeof(ccQuad)));
    // If one realloc fails, the old block it left behind is still owned, so freeArrays below frees
    // it either way.
    if (quads) {
        m_quads = quads;
    }
    auto* indices = static_cast<GLushort*>(std::realloc(m_indices, quadCount * 6 * sizeof(GLushort)));
    if (indices) {
        m_indices = indices;
    }
    if (!quads || !indices) {
        freeArrays();
        m_capacity = m_totalQuads = 0;
        return false;
    }
    if (capacity > oldCapacity) {
        // New room is zeroed, as calloc does in initWithTexture. Growing from 4 to 10 zeroes quads
        // 4 to 9.
        std::memset(m_quads + oldCapacity, 0, sizeof(ccQuad) * (capacity - oldCapacity));
    }

    setupIndices();
    mapBuffers();
    return true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_totalQuads, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int count, unsigned int start)
{
    if (count == 0) {
        return;
    }
    if (!CCAssert(start < m_capacity, "drawNumberOfQuads: start beyond the capacity")) {
        return;
    }
    // The count is clipped to the capacity. A capacity of 8, start 6 and count 5 draws 2 quads.
    count = std::min(count, m_capacity - start);

    ccGLBindTexture2D(m_texture ? m_texture->getName() : 0);

    // Quads drawn beyond the ones in use were never marked when written.
    markDirty(m_totalQuads, start + count);
    if (m_dirtyBegin != m_dirtyEnd) {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_dirtyBegin,
            sizeof(ccQuad) * (m_dirtyEnd - m_dirtyBegin), m_quads + m_dirtyBegin);
        m_dirtyBegin = m_dirtyEnd = 0;
        if (m_vaoName) {
            // Without a vertex array, the vertex buffer is rebound just below, so it is left
            // bound.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }

    const void* firstIndex = quadByteOffset(start, 6 * sizeof(GLushort));
    if (m_vaoName) {
        ccGLBindVertexArray(m_vaoName);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, firstIndex);
        ccGLBindVertexArray(0);
    } else {
        // Without a vertex array, the enables and pointers go through the state cache and must be
        // set against the vertex buffer before each draw.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
        ccGLEnableVertexAttribs(AttribFlagPosColorTex);
        bindAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, firstIndex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++g_drawCount;
}

} // namespace engine2d
