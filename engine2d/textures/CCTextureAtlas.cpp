#include "engine2d/textures/CCTextureAtlas.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/linux/GLVertexArrays.h"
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

const void* quadByteOffset(unsigned int quad, size_t bytesPerQuad)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(quad) * bytesPerQuad);
}

} // namespace

CCTextureAtlas::CCTextureAtlas() = default;

CCTextureAtlas::~CCTextureAtlas()
{
    freeArrays();
    deleteVBO();
    if (m_pTexture)
        m_pTexture->release();
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity)
{
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithFile(file, capacity))
        return nullptr;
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
    if (texture && initWithTexture(texture, capacity))
        return true;
    release();
    return false;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    if (!CCAssert(!m_pQuads && !m_pIndices, "texture atlas already initialised"))
        return false;
    if (!CCAssert(capacity <= kMaxQuads, "capacity beyond the reach of 16-bit indices"))
        return false;
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    setTexture(texture);

    m_pQuads = static_cast<ccQuad*>(std::calloc(capacity, sizeof(ccQuad)));
    m_pIndices = static_cast<GLushort*>(std::calloc(capacity * 6, sizeof(GLushort)));
    if (capacity > 0 && (!m_pQuads || !m_pIndices)) {
        freeArrays();
        m_uCapacity = 0;
        setTexture(nullptr);
        return false;
    }

    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CCTextureAtlas::listenBackToForeground), kForegroundEvent, nullptr);
    setupIndices();
    setupVBO();
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture)
{
    if (texture)
        texture->retain();
    if (m_pTexture)
        m_pTexture->release();
    m_pTexture = texture;
}

ccQuad* CCTextureAtlas::getQuads()
{
    markDirty(0, m_uTotalQuads);
    return m_pQuads;
}

void CCTextureAtlas::setQuads(ccQuad* quads)
{
    if (quads != m_pQuads)
        std::free(m_pQuads);
    m_pQuads = quads;
    markDirty(0, m_uTotalQuads);
}

void CCTextureAtlas::setupIndices()
{
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        GLushort first = static_cast<GLushort>(i * 4);
        GLushort* six = m_pIndices + i * 6;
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
        ccGLGenVertexArrays(1, &m_uVAOname);
        ccGLBindVertexArray(m_uVAOname);
    }
    glGenBuffers(2, m_pBuffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    if (m_uVAOname) {
        // These enables belong to the vertex array, not to the state the
        // GL state cache tracks.
        glEnableVertexAttribArray(AttribPosition);
        glEnableVertexAttribArray(AttribColor);
        glEnableVertexAttribArray(AttribTexCoords);
        bindAttributes();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * 6 * m_uCapacity, m_pIndices, GL_STATIC_DRAW);

    if (m_uVAOname)
        ccGLBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Both buffers now hold the client arrays.
    m_uDirtyBegin = m_uDirtyEnd = 0;
}

void CCTextureAtlas::deleteVBO()
{
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1])
        glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    if (m_uVAOname)
        ccGLDeleteVertexArrays(1, &m_uVAOname);
    m_uVAOname = 0;
}

void CCTextureAtlas::mapBuffers()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * 6 * m_uCapacity, m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_uDirtyBegin = m_uDirtyEnd = 0;
}

void CCTextureAtlas::listenBackToForeground(CCObject*)
{
    deleteVBO();
    setupVBO();
}

void CCTextureAtlas::markDirty(unsigned int begin, unsigned int end)
{
    if (begin >= end)
        return;
    if (m_uDirtyBegin == m_uDirtyEnd) {
        m_uDirtyBegin = begin;
        m_uDirtyEnd = end;
    } else {
        m_uDirtyBegin = std::min(m_uDirtyBegin, begin);
        m_uDirtyEnd = std::max(m_uDirtyEnd, end);
    }
}

void CCTextureAtlas::updateQuad(const ccQuad* quad, unsigned int index)
{
    if (!CCAssert(index < m_uCapacity, "updateQuad: index beyond the capacity"))
        return;
    // Quads that come into use without being written may have changed
    // through getQuads: they go to GL too.
    markDirty(std::min(index, m_uTotalQuads), index + 1);
    m_uTotalQuads = std::max(m_uTotalQuads, index + 1);
    m_pQuads[index] = *quad;
}

void CCTextureAtlas::insertQuad(const ccQuad* quad, unsigned int index)
{
    if (!CCAssert(index < m_uCapacity, "insertQuad: index beyond the capacity"))
        return;
    if (!CCAssert(m_uTotalQuads < m_uCapacity, "insertQuad: the atlas is full"))
        return;
    if (!CCAssert(index <= m_uTotalQuads, "insertQuad: index beyond the quads in use"))
        return;
    std::memmove(m_pQuads + index + 1, m_pQuads + index, sizeof(ccQuad) * (m_uTotalQuads - index));
    m_pQuads[index] = *quad;
    ++m_uTotalQuads;
    markDirty(index, m_uTotalQuads);
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (!CCAssert(index < m_uTotalQuads, "removeQuadAtIndex: index beyond the quads in use"))
        return;
    std::memmove(m_pQuads + index, m_pQuads + index + 1, sizeof(ccQuad) * (m_uTotalQuads - index - 1));
    --m_uTotalQuads;
    markDirty(index, m_uTotalQuads);
}

void CCTextureAtlas::removeAllQuads()
{
    m_uTotalQuads = 0;
}

void CCTextureAtlas::freeArrays()
{
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
}

bool CCTextureAtlas::resizeCapacity(unsigned int capacity)
{
    if (capacity == m_uCapacity)
        return true;
    if (!CCAssert(capacity <= kMaxQuads, "capacity beyond the reach of 16-bit indices"))
        return false;
    unsigned int oldCapacity = m_uCapacity;
    m_uTotalQuads = std::min(m_uTotalQuads, capacity);
    m_uCapacity = capacity;

    // realloc of zero bytes is not portable: keep at least one quad's room.
    size_t quadCount = std::max(capacity, 1u);
    auto* quads = static_cast<ccQuad*>(std::realloc(m_pQuads, quadCount * sizeof(ccQuad)));
    if (quads)
        m_pQuads = quads;
    auto* indices = static_cast<GLushort*>(std::realloc(m_pIndices, quadCount * 6 * sizeof(GLushort)));
    if (indices)
        m_pIndices = indices;
    if (!quads || !indices) {
        freeArrays();
        m_uCapacity = m_uTotalQuads = 0;
        return false;
    }
    if (capacity > oldCapacity)
        std::memset(m_pQuads + oldCapacity, 0, sizeof(ccQuad) * (capacity - oldCapacity));

    setupIndices();
    mapBuffers();
    return true;
}

void CCTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void CCTextureAtlas::drawNumberOfQuads(unsigned int count, unsigned int start)
{
    if (count == 0)
        return;
    if (!CCAssert(start < m_uCapacity, "drawNumberOfQuads: start beyond the capacity"))
        return;
    count = std::min(count, m_uCapacity - start);

    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    // Quads drawn beyond the ones in use were never marked when written.
    markDirty(m_uTotalQuads, start + count);
    if (m_uDirtyBegin != m_uDirtyEnd) {
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, sizeof(ccQuad) * m_uDirtyBegin,
            sizeof(ccQuad) * (m_uDirtyEnd - m_uDirtyBegin), m_pQuads + m_uDirtyBegin);
        m_uDirtyBegin = m_uDirtyEnd = 0;
        if (m_uVAOname)
            glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    const void* firstIndex = quadByteOffset(start, 6 * sizeof(GLushort));
    if (m_uVAOname) {
        ccGLBindVertexArray(m_uVAOname);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, firstIndex);
        ccGLBindVertexArray(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        ccGLEnableVertexAttribs(AttribFlagPosColorTex);
        bindAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, firstIndex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++g_drawCount;
}

} // namespace engine2d
