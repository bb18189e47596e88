#include "game/ui/ShopUserInterface.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/GoldCoin.h"
#include "game/ui/StoreStep.h"

using namespace engine2d;

namespace {

struct CatalogueRow {
    const char* suffix; // null for an item paid in gems
    const char* nameKey;
    int amount;
    float x, y, padX, padY;
    int usdCents, cny, jpy;
};

constexpr CatalogueRow kCoinRows[] = {
    { "200coins", "", 200, 130, 170, 285, 420, 99, 6, 85 },
    { "500coins", "", 500, 205, 170, 430, 420, 199, 12, 170 },
    { "800coins", "", 800, 280, 170, 575, 420, 399, 25, 350 },
    { "2000coins", "", 2000, 350, 170, 725, 420, 799, 50, 700 },
    { "5000coins", "", 5000, 130, 90, 285, 260, 1799, 118, 1600 },
    { "10000coins", "", 10000, 205, 90, 430, 260, 3499, 233, 3000 },
    { "20000coins", "", 20000, 280, 90, 575, 260, 6999, 448, 6100 },
    { "30000coins", "", 30000, 350, 90, 725, 260, 9999, 648, 8500 },
};

constexpr CatalogueRow kWeaponRows[] = {
    { "storage.tier1", "", 200, 130, 170, 285, 420, 99, 6, 85 },
    { nullptr, "Bullet1_Name", 5, 205, 170, 430, 420, 99, 5, 5 },
};

// Once the save has been bought the enhanced shells take the first column.
constexpr CatalogueRow kWeaponRowsAfterSave[] = {
    { nullptr, "", 200, 130, 170, 285, 420, 99, 6, 85 },
    { nullptr, "Bullet1_Name", 5, 130, 170, 285, 420, 99, 5, 5 },
};

} // namespace

ShopUserInterface::~ShopUserInterface()
{
    for (GoldCoin* item : m_items) {
        item->release();
    }
}

std::vector<ShopItem> ShopUserInterface::catalogue(int tab, bool saveBought)
{
    std::vector<ShopItem> items;
    auto add = [&](const CatalogueRow* rows, size_t count, const char* kind) {
        const bool pad = isPad();
        for (size_t i = 0; i < count; ++i) {
            const CatalogueRow& row = rows[i];
            items.push_back({ row.suffix ? std::string(StoreStep::kProductPrefix) + row.suffix : std::string(),
                static_cast<int>(i), row.nameKey, row.amount, kind, pad ? row.padX : row.x, pad ? row.padY : row.y,
                pad ? -45.0f : -6.0f, row.usdCents, row.cny, row.jpy });
        }
    };
    if (tab == 0) {
        add(kCoinRows, std::size(kCoinRows), "GoldCoin");
    } else if (tab == 1 && saveBought) {
        add(kWeaponRowsAfterSave, std::size(kWeaponRowsAfterSave), "Bullet");
    } else if (tab == 1) {
        add(kWeaponRows, std::size(kWeaponRows), "Bullet");
    }
    return items;
}

bool ShopUserInterface::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    buildItems();
    return true;
}

void ShopUserInterface::buildItems()
{
    const bool saveBought = getBoolSetting("k_isBuyedSupperWeaponSave", false);
    for (const ShopItem& item : catalogue(m_tab, saveBought)) {
        // The bought save's row stays in the table but is not offered.
        if (item.kind == "Bullet" && item.index == 0 && saveBought) {
            continue;
        }
        m_items.push_back(new GoldCoin(item, this));
    }
}
