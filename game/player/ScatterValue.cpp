/*
 * Stores an int or a float by scattering its four bytes over a new 16-byte block, one byte per row
 * at a random column, and records each byte's row and column in m_places. Every set replaces the
 * block. Reads gather the bytes back from those places and reinterpret them according to m_type,
 * so m_type must match the last scatter.
 */
#include "game/player/ScatterValue.h"
#include "game/GameRandom.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace {

int randomCell() { return GameRandom::next() % 4; }

} // namespace

ScatterValue::ScatterValue(int value) { setInt(value); }

ScatterValue::ScatterValue(const ScatterValue& other) { *this = other; }

ScatterValue::~ScatterValue()
{
    m_type = None;
    delete[] m_block;
}

int ScatterValue::setInt(int value)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    scatterBytes(bytes);
    m_type = Int;
    return 1;
}

void ScatterValue::setFloat(float value)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    scatterBytes(bytes);
    m_type = Float;
}

ScatterValue& ScatterValue::operator=(int value)
{
    setInt(value);
    return *this;
}

ScatterValue& ScatterValue::operator=(const ScatterValue& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.m_type == Float) {
        setFloat(other.floatValue());
    } else if (other.m_type == Int) {
        setInt(other.intValue());
    }
    return *this;
}

template <typename T> T ScatterValue::read() const
{
    unsigned char bytes[4] = {};
    gatherBytes(bytes);
    if (m_type == Float) {
        float value;
        std::memcpy(&value, bytes, 4);
        // A held float read as an int is converted, not reinterpreted: 2.75f gives 2.
        return static_cast<T>(value);
    }
    int value;
    std::memcpy(&value, bytes, 4);
    return static_cast<T>(value);
}

int ScatterValue::intValue() const { return read<int>(); }

float ScatterValue::floatValue() const { return read<float>(); }

template <typename Compare> bool ScatterValue::compareWith(const ScatterValue& other, Compare compare) const
{
    if (m_type == Float) {
        return compare(floatValue(), other.floatValue());
    }
    // An Int holder reads the other side with intValue, so a Float other holding 2.9 compares as
    // 2.
    return m_type == Int && compare(intValue(), other.intValue());
}

bool ScatterValue::operator==(const ScatterValue& other) const
{
    return compareWith(other, std::equal_to<>());
}

bool ScatterValue::operator==(int n) const { return m_type != None && intValue() == n; }

bool ScatterValue::operator>(const ScatterValue& other) const { return compareWith(other, std::greater<>()); }

bool ScatterValue::operator<(const ScatterValue& other) const { return compareWith(other, std::less<>()); }

void ScatterValue::scatterBytes(const unsigned char bytes[4])
{
    delete[] m_block;
    m_block = new unsigned char[16];
    unsigned char rows[4];
    shuffleRows(rows);
    for (int i = 0; i < 4; ++i) {
        unsigned char column = static_cast<unsigned char>(randomCell());
        // The rows are distinct, so the four bytes never share a cell, while two bytes may share a
        // column. The cell index is column + 4 * row; for example, row 2, column 3 is cell 11.
        m_block[column + 4 * rows[i]] = bytes[i];
        m_places[i][0] = rows[i];
        m_places[i][1] = column;
    }
}

void ScatterValue::shuffleRows(unsigned char rows[4]) const
{
    // Each row drawn from those still free: a fixed number of draws, so a
    // source that keeps repeating itself (a test's fixed draw) cannot hold
    // it in a loop of redraws.
    unsigned char free[4] = { 0, 1, 2, 3 };
    for (int i = 0; i < 4; ++i) {
        // pick lies in [i, 3] and swaps a still-unused row into place i: if next() always returns
        // 0, the rows come out 0, 1, 2, 3.
        const int pick = i + GameRandom::next() % (4 - i);
        std::swap(free[i], free[pick]);
        rows[i] = free[i];
    }
}

void ScatterValue::gatherBytes(unsigned char bytes[4]) const
{
    // An empty holder has no block; the bytes stay as the caller zeroed them, so reads give 0.
    if (m_type == None) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        bytes[i] = m_block[m_places[i][1] + 4 * m_places[i][0]];
    }
}
