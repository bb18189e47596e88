/*
 * Simulates rippling water as a height field on a pool of cells and turns it into a warped texture
 * mesh. setup must come first: it checks the sizes, allocates two bordered height buffers, the
 * drop shape, vertices, texture coordinates and strip indices, and builds the fixed parts. addDrop
 * stamps the drop shape into the current heights. step computes the next heights from the current
 * and previous ones, derives each texture coordinate from the local slope, and swaps the buffers.
 * Once a step changes nothing, later steps return at once until the next drop.
 */
#include "game/effects/RippleModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine2d/platform/Report.h"

using namespace engine2d;

namespace {

// A slope of this many height units shifts the picture by its whole size.
constexpr float kRefractionDivisor = 1048.0f;
// A height this small moves the picture by a hundred-thousandth of its size.
constexpr float kStillHeight = 0.01f;
// Every vertex of the pool must be reachable by a 16-bit index.
constexpr unsigned long long kMaxPoolCells = 65536;

// Zeroed memory starts the water flat and keeps the border cells at 0, since nothing else writes
// them.
float* zeroedFloats(std::size_t count) { return static_cast<float*>(std::calloc(count, sizeof(float))); }

} // namespace

RippleModel::~RippleModel() { freeArrays(); }

void RippleModel::freeArrays()
{
    std::free(m_dropShape);
    std::free(m_source);
    std::free(m_destination);
    std::free(m_vertices);
    std::free(m_texCoords);
    std::free(m_indices);
    // Nulling the pointers lets setup and the destructor both call this without freeing twice.
    m_dropShape = m_source = m_destination = m_vertices = m_texCoords = nullptr;
    m_indices = nullptr;
}

bool RippleModel::setup(unsigned int screenWidth, unsigned int screenHeight, unsigned int meshFactor,
    unsigned int radius, unsigned int textureWidth, unsigned int textureHeight)
{
    freeArrays();
    // Example: a 480 x 320 texture with a mesh factor of 8 gives a pool of 60 x 40, or 2400 cells;
    // a factor of 0 gives 0 and fails below.
    const unsigned int poolWidth = meshFactor ? textureWidth / meshFactor : 0;
    const unsigned int poolHeight = meshFactor ? textureHeight / meshFactor : 0;
    // The mesh divides by the pool's size less one, the refraction by the
    // screen's size.
    if (poolWidth < 2 || poolHeight < 2 || screenWidth == 0 || screenHeight == 0) {
        report("water of %u x %u points in cells of %u points is under two cells a side; it is left still",
            textureWidth, textureHeight, meshFactor);
        return false;
    }
    if (static_cast<unsigned long long>(poolWidth) * poolHeight > kMaxPoolCells) {
        report("water of %u x %u cells has more points than 16-bit indices reach; it is left still", poolWidth,
            poolHeight);
        return false;
    }
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_meshFactor = meshFactor;
    m_radius = radius;
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    m_poolWidth = poolWidth;
    m_poolHeight = poolHeight;

    const float screenRatio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const float textureRatio = static_cast<float>(textureWidth) / static_cast<float>(textureHeight);
    // Example: a 1024 x 768 screen has a ratio of 0.75 and a 480 x 320 texture a ratio of 1.5. The
    // first branch is taken, with an s factor of 320 / 480, about 0.667, and a t factor of 1.
    if (screenRatio < textureRatio) {
        m_sFactor = static_cast<float>(textureHeight) / static_cast<float>(textureWidth);
        m_tFactor = 1;
    } else {
        m_sFactor = 1;
        m_tFactor = textureRatio;
    }
    m_sOffset = m_tOffset = 0;

    const std::size_t shapeSide = 2 * static_cast<std::size_t>(radius) + 1;
    // The height buffers add one border column and one border row on each side of the pool.
    const std::size_t fieldSize = (static_cast<std::size_t>(poolWidth) + 2) * (poolHeight + 2);
    const std::size_t cells = static_cast<std::size_t>(poolWidth) * poolHeight;
    m_dropShape = zeroedFloats(shapeSide * shapeSide);
    m_source = zeroedFloats(fieldSize);
    m_destination = zeroedFloats(fieldSize);
    m_vertices = zeroedFloats(cells * 2);
    m_texCoords = zeroedFloats(cells * 2);
    m_indices = static_cast<std::uint16_t*>(std::calloc(indexCount(), sizeof(std::uint16_t)));
    if (!m_dropShape || !m_source || !m_destination || !m_vertices || !m_texCoords || !m_indices) {
        report("water of %u x %u cells: out of memory; it is left still", poolWidth, poolHeight);
        freeArrays();
        // With the pool size back at 0, both data sizes report nothing.
        m_poolWidth = m_poolHeight = 0;
        return false;
    }
    buildDropShape();
    buildMesh();
    m_active = true;
    return true;
}

void RippleModel::setDamping(bool noDamping, float divisor)
{
    m_noDamping = noDamping;
    m_dampingDivisor = divisor;
}

std::size_t RippleModel::vertexDataSize() const
{
    return static_cast<std::size_t>(m_poolWidth) * m_poolHeight * 2 * sizeof(float);
}

std::size_t RippleModel::indexDataSize() const
{
    // Keeps the 2h - 2 below from wrapping around at a height of 0.
    if (m_poolHeight < 1) {
        return 0;
    }
    // This is a count of bytes: each of the h - 1 strip rows writes 2w + 2 two-byte indices. For
    // 60 x 40 that is 122 indices a row over 39 rows, 9516 bytes.
    return (2 * static_cast<std::size_t>(m_poolWidth) + 2) * (2 * static_cast<std::size_t>(m_poolHeight) - 2);
}

std::size_t RippleModel::fieldIndex(int x, int y) const
{
    // Shifts by one for the border: cell (-1, -1) is entry 0, and for a width of 60, cell (0, 0)
    // is entry 63.
    return static_cast<std::size_t>(y + 1) * (m_poolWidth + 2) + static_cast<std::size_t>(x + 1);
}

float RippleModel::heightAt(int x, int y) const
{
    // The border cells at -1 and at the width or height can be read; anything farther out reads as
    // 0.
    if (!m_source || x < -1 || y < -1 || x > static_cast<int>(m_poolWidth) || y > static_cast<int>(m_poolHeight)) {
        return 0;
    }
    return m_source[fieldIndex(x, y)];
}

void RippleModel::buildDropShape()
{
    const int r = static_cast<int>(m_radius);
    const int side = 2 * r + 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::sqrt(static_cast<float>((x - r) * (x - r) + (y - r) * (y - r)));
            float value = 0;
            // A radius of 0 makes no drop rather than a division by zero.
            if (r > 0 && d <= static_cast<float>(r)) {
                // The drop is a smooth dip: -512 at the centre, where the cosine is 1, rising to 0
                // at distance r, where it is -1.
                value = -(std::cos(d / static_cast<float>(r) * std::numbers::pi_v<float>) + 1) * 256;
            }
            m_dropShape[y * side + x] = value;
        }
    }
}

void RippleModel::buildMesh()
{
    const unsigned int w = m_poolWidth;
    const unsigned int h = m_poolHeight;
    for (unsigned int i = 0; i < h; ++i) {
        for (unsigned int j = 0; j < w; ++j) {
            float* vertex = m_vertices + 2 * (i * w + j);
            // Column 0 sits at x 0 and column w - 1 at the full texture width.
            vertex[0] = static_cast<float>(j) / static_cast<float>(w - 1) * static_cast<float>(m_textureWidth);
            vertex[1] = static_cast<float>(i) / static_cast<float>(h - 1) * static_cast<float>(m_textureHeight);
        }
    }
    // Rows are joined by repeating their end indices: the triangles between
    // them have no area.
    std::uint16_t* index = m_indices;
    auto put = [&index](unsigned int value) { *index++ = static_cast<std::uint16_t>(value); };
    for (unsigned int i = 0; i + 1 < h; ++i) {
        const bool even = i % 2 == 0;
        // The later row leads on odd rows. For w = 3, row pair 0 gives 0 0 3 1 4 2 5 5 and pair 1
        // gives 6 6 3 7 4 8 5 5.
        const unsigned int first = even ? i * w : (i + 1) * w;
        const unsigned int second = even ? (i + 1) * w : i * w;
        put(first);
        for (unsigned int j = 0; j < w; ++j) {
            put(first + j);
            put(second + j);
        }
        put(second + w - 1);
    }
}

void RippleModel::step()
{
    if (!m_active || !m_source) {
        return;
    }
    // Cleared here and set again by any changed cell, so a step that changes nothing leaves the
    // model idle until addDrop.
    m_active = false;
    const int w = static_cast<int>(m_poolWidth);
    const int h = static_cast<int>(m_poolHeight);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float sum = m_source[fieldIndex(x, y - 1)] + m_source[fieldIndex(x, y + 1)]
                + m_source[fieldIndex(x - 1, y)] + m_source[fieldIndex(x + 1, y)];
            float& cell = m_destination[fieldIndex(x, y)];
            // The destination still holds the heights from the step before, so half the neighbour
            // sum less that value gives the next height.
            float height = sum / 2 - cell;
            if (!m_noDamping) {
                // With a divisor of 32, each step keeps 31/32 of the height.
                height -= height / m_dampingDivisor;
            }
            // Rounding keeps the last traces of a ring alive for ever; far
            // below a visible shift, they count as still water.
            if (std::fabs(height) < kStillHeight) {
                height = 0;
            }
            if (height != cell) {
                cell = height;
                m_active = true;
            }
        }
    }
    // The two divisors cross on purpose: with the factors of the set-up and
    // the screen's proportion they bring both coordinates back to 0..1.
    const float screenScale = static_cast<float>(m_screenWidth) / static_cast<float>(m_screenHeight);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float a = m_destination[fieldIndex(x, y - 1)];
            const float b = m_destination[fieldIndex(x, y + 1)];
            const float c = m_destination[fieldIndex(x - 1, y)];
            const float d = m_destination[fieldIndex(x + 1, y)];
            // A slope of 524 height units shifts the coordinate by 0.5, the clamp limit.
            const float sShift = std::clamp((b - a) / kRefractionDivisor, -0.5f, 0.5f);
            const float tShift = std::clamp((c - d) / kRefractionDivisor, -0.5f, 0.5f);
            const float s = static_cast<float>(x) / static_cast<float>(h - 1) * m_sFactor + m_sOffset + sShift;
            const float t = (m_sFactor
                                - (static_cast<float>(y) / static_cast<float>(w - 1) * m_tFactor + m_tOffset + tShift))
                * screenScale;
            float* coord = m_texCoords + 2 * (static_cast<std::size_t>(y) * m_poolWidth + x);
            coord[0] = s;
            coord[1] = t;
        }
    }
    // The new heights become current, and the current ones become the previous heights for the
    // next step.
    std::swap(m_source, m_destination);
}

void RippleModel::addDrop(const CCPoint& point)
{
    if (!m_source) {
        return;
    }
    // Once the model is set up, a drop wakes it even if the drop changes no cell.
    m_active = true;
    const int r = static_cast<int>(m_radius);
    // Clamped before the conversion: a point far off the pool touches no
    // cell, and no float is converted out of an int's range.
    auto cellOf = [r](float position, unsigned int size, unsigned int cells) {
        // Example: x 240 on a 480-point texture with 60 columns is cell 30. A negative or NaN
        // position gives cell 0.
        const double cell = static_cast<double>(position) / size * cells;
        if (!(cell > 0)) {
            return 0;
        }
        // From cells + r + 1 on, the loop range below is empty, so the drop changes nothing.
        return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(cells + r + 1)));
    };
    const int column = cellOf(point.x, m_textureWidth, m_poolWidth);
    const int row = cellOf(point.y, m_textureHeight, m_poolHeight);
    const int side = 2 * r + 1;
    const int top = std::min(row + r, static_cast<int>(m_poolHeight) - 1);
    const int right = std::min(column + r, static_cast<int>(m_poolWidth) - 1);
    for (int y = std::max(row - r, 0); y <= top; ++y) {
        for (int x = std::max(column - r, 0); x <= right; ++x) {
            // The shape is added, so drops in the same place pile up. With r 3 and column 30, x
            // runs from 27 to 33 over shape columns 0 to 6.
            m_source[fieldIndex(x, y)] += m_dropShape[(y - row + r) * side + (x - column + r)];
        }
    }
}
