// A 32-bit int or float kept for the player's most sensitive numbers (money,
// laser charge, gems, shells) so that its four bytes never sit side by side:
// each store allocates a fresh 16-byte block and writes the bytes into four
// different rows of it at random columns. A memory scan for the plain value
// finds nothing, and the block moves on every store. The placement is no
// secret: this only keeps the value out of contiguous memory.
#pragma once

#include <cstdint>

class ScatterValue {
public:
    enum Type : std::int32_t { None = 0, Int = 1, Float = 2 };

    ScatterValue() = default;
    ScatterValue(int value);
    ScatterValue(const ScatterValue& other);
    ~ScatterValue();

    int setInt(int value);
    ScatterValue& operator=(int value);
    // An empty holder leaves this one unchanged.
    ScatterValue& operator=(const ScatterValue& other);

    int intValue() const;
    float floatValue() const;
    operator int() const { return intValue(); }
    Type type() const { return m_type; }

    // Arithmetic never writes back.
    int operator+(int n) const { return intValue() + n; }
    int operator-(int n) const { return intValue() - n; }

    bool operator==(const ScatterValue& other) const;
    // False for an empty holder, even against 0.
    bool operator==(int n) const;
    bool operator>=(int n) const { return intValue() >= n; }
    bool operator<=(int n) const { return intValue() <= n; }
    bool operator>(int n) const { return intValue() > n; }
    bool operator<(int n) const { return intValue() < n; }
    // Both sides are read with this holder's type; false when it is empty.
    bool operator>(const ScatterValue& other) const;
    bool operator<(const ScatterValue& other) const;

    // Where byte i of the value lives (row, column), for checks.
    int rowOf(int i) const { return m_places[i][0]; }
    int columnOf(int i) const { return m_places[i][1]; }
    const unsigned char* block() const { return m_block; }

private:
    // The held bits as an int or a float, converted from the held type.
    template <typename T> T read() const;
    // Both sides read with this holder's type; false when it is empty.
    template <typename Compare> bool compareWith(const ScatterValue& other, Compare compare) const;
    void setFloat(float value);
    void scatterBytes(const unsigned char bytes[4]);
    void shuffleRows(unsigned char rows[4]) const;
    void gatherBytes(unsigned char bytes[4]) const;

    unsigned char* m_block = nullptr;
    unsigned char m_places[4][2] = {};
    Type m_type = None;
};
