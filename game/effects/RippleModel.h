// A height-field water surface over a grid mesh: drops push the surface
// down, the rings spread, reflect at the edges and die away. The mesh itself
// never moves; each step recomputes the texture coordinates of its vertices
// from the slopes of the surface, which bends the picture drawn through it.
//
// The pool is the grid of cells, texture size / mesh factor in each
// direction; both height fields carry a one-cell border that stays 0. The
// mesh is one triangle strip of 16-bit indices over the pool's vertices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

class RippleModel : public engine2d::CCObject {
public:
    RippleModel() = default;
    ~RippleModel() override;

    // Sizes the pool and allocates everything. False, with one line and
    // nothing allocated, for a pool under two cells in either direction or
    // with more vertices than 16-bit indices reach, or when an allocation
    // fails.
    bool setup(unsigned int screenWidth, unsigned int screenHeight, unsigned int meshFactor,
        unsigned int radius, unsigned int textureWidth, unsigned int textureHeight);
    // Called before the first step.
    void setDamping(bool noDamping, float divisor);
    // One step of the simulation; nothing while the water is still.
    void step();
    // A drop at a point, in the texture's points.
    void addDrop(const engine2d::CCPoint& point);

    const float* vertexData() const { return m_vertices; }
    const float* texCoordData() const { return m_texCoords; }
    const std::uint16_t* indexData() const { return m_indices; }
    std::size_t vertexDataSize() const;
    std::size_t indexDataSize() const;
    std::size_t indexCount() const { return indexDataSize() / 2; }

    unsigned int getPoolWidth() const { return m_poolWidth; }
    unsigned int getPoolHeight() const { return m_poolHeight; }
    // True while something in the pool still changes.
    bool isActive() const { return m_active; }
    // The current height of a cell; x from -1 to the pool width and y from
    // -1 to the pool height, so the border can be read too.
    float heightAt(int x, int y) const;

private:
    void buildDropShape();
    void buildMesh();
    void freeArrays();
    std::size_t fieldIndex(int x, int y) const;

    unsigned int m_screenWidth = 0;
    unsigned int m_screenHeight = 0;
    unsigned int m_poolWidth = 0;
    unsigned int m_poolHeight = 0;
    unsigned int m_radius = 0;
    unsigned int m_textureWidth = 0;
    unsigned int m_textureHeight = 0;
    unsigned int m_meshFactor = 0;
    float m_sFactor = 0;
    float m_sOffset = 0;
    float m_tFactor = 0;
    float m_tOffset = 0;
    float* m_dropShape = nullptr;
    float* m_source = nullptr;
    float* m_destination = nullptr;
    bool m_noDamping = false;
    float m_dampingDivisor = 16;
    float* m_vertices = nullptr;
    float* m_texCoords = nullptr;
    std::uint16_t* m_indices = nullptr;
    bool m_active = true;
};
