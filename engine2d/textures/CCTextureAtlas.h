// A growable array of textured quads for one texture, kept in client memory
// and in GL buffers, drawn by one indexed draw per call. The client quads are
// the master copy: changes mark a range dirty, and the next draw uploads only
// that range. A vertex-array object is used when the context offers the OES
// extension; otherwise the attribute pointers are set at each draw.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    // Six 16-bit indices per quad.
    static constexpr unsigned int kMaxQuads = 16384;

    CCTextureAtlas();
    ~CCTextureAtlas() override;

    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);

    // The texture comes from the texture cache. On failure (no texture) the
    // atlas releases itself and returns false: the caller must not touch it.
    bool initWithFile(const char* file, unsigned int capacity);
    // False when the capacity is above kMaxQuads or memory cannot be had.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() const { return m_totalQuads; }
    virtual unsigned int getCapacity() const { return m_capacity; }
    virtual CCTexture2D* getTexture() const { return m_texture; }
    virtual void setTexture(CCTexture2D* texture);
    // The caller may change any quad in place: every quad counts as changed.
    virtual ccQuad* getQuads();
    // Takes ownership of an array of capacity quads (allocated with malloc).
    virtual void setQuads(ccQuad* quads);

    // Raises the total to index + 1 when it was lower.
    void updateQuad(const ccQuad* quad, unsigned int index);
    // Moves the quads from index on up by one.
    void insertQuad(const ccQuad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    // Keeps the first min(total, capacity) quads; the added ones are zero.
    bool resizeCapacity(unsigned int capacity);

    void drawQuads();
    void drawNumberOfQuads(unsigned int count, unsigned int start);

    // The handler of "event_come_to_foreground": remakes the GL objects from
    // the client arrays.
    void listenBackToForeground(CCObject* sender);

    bool isDirty() const { return m_dirtyBegin != m_dirtyEnd; }
    // The first changed quad and one past the last (equal when clean).
    unsigned int dirtyBegin() const { return m_dirtyBegin; }
    unsigned int dirtyEnd() const { return m_dirtyEnd; }
    const GLushort* getIndices() const { return m_indices; }

private:
    void setupIndices();
    void setupVBO();
    void deleteVBO();
    void mapBuffers();
    void markDirty(unsigned int begin, unsigned int end);
    void bindAttributes();
    void freeArrays();

    GLushort* m_indices = nullptr;
    GLuint m_vaoName = 0;
    GLuint m_buffersVBO[2] = { 0, 0 }; // vertices, indices
    unsigned int m_dirtyBegin = 0;
    unsigned int m_dirtyEnd = 0;
    unsigned int m_totalQuads = 0;
    unsigned int m_capacity = 0;
    CCTexture2D* m_texture = nullptr;
    ccQuad* m_quads = nullptr;
};

} // namespace engine2d
