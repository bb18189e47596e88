// The chest tables: the built-in set, and the loaded set the game uses, read
// from a chest-data JSON text. Whatever the text leaves out, or gives in a
// form that cannot be right (a count beyond its array or the bounds, a
// weight out of range, a value of the wrong kind, nesting deeper than the
// format's), keeps the built-in value of that place.
#pragma once

#include "online/DRPrize.h"

#include <string>

class DRChest {
public:
    // Bounds of a chest text: entries in a list, prizes in an entry, and the
    // largest weight and amount taken.
    static constexpr int kMaxEntries = 64;
    static constexpr int kMaxPrizes = 16;
    static constexpr int kMaxValue = 1000000;

    DRChest();
    virtual ~DRChest() = default;

    virtual DRChestTables getChestTables() const { return m_tables; }
    virtual void setChestTables(const DRChestTables& tables) { m_tables = tables; }

    const DRChestTables& builtInTables() const { return m_builtIn; }
    // Rebuilds the loaded tables from a chest text; an empty or unreadable
    // text gives the built-in tables.
    void parseChestData(const std::string& text);
    // The bundle's default chest text ("1.8.0chestRandData.json"), or an
    // empty text.
    static std::string readDefaultChestData();

private:
    DRChestTables m_tables;
    DRChestTables m_builtIn;
};

// The whole content of a file, or an empty text when it cannot be read.
std::string readFileToString(const std::string& path);
