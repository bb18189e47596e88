/*
 * Builds and runs the shop's item list. A fixed catalogue of coin packs and weapons becomes
 * ShopItem values, and each item becomes a GoldCoin cell that the list owns and draws through a
 * window in the shop's space. The owning ShopLayerBase and the tab must be set before init,
 * because init builds the cells at once and writes the tab highlight and page labels back into
 * that shop. Touches come at a fixed priority and are not swallowed. A touch that starts on a page
 * arrow turns the page, and a release either slides the layer to the arrow's page or snaps it
 * after a swipe. Touches are ignored while the list is busy.
 */
#include "game/ui/ShopUserInterface.h"

#include <cmath>
#include <cstdio>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "engine2d/CCDirector.h"
#include "game/settings/SettingsAPI.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "game/ui/GoldCoin.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/StoreStep.h"

using namespace engine2d;

namespace {

// One catalogue row holds the product suffix, the name key, the amount, the cell's phone and
// tablet positions, and three prices. For a gem-priced row, cny and jpy hold the gem count rather
// than money.
struct CatalogueRow {
    const char* suffix; // null for an item paid in gems
    const char* nameKey;
    int amount;
    float x, y, padX, padY;
    int usdCents, cny, jpy;
};

// The row index becomes ShopItem::index, which picks the cell's pictures, so reordering these rows
// changes which picture each pack shows.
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

// Before the save is bought, row 0 is the save sold through the store and row 1 is paid in gems.
// Row 1's null suffix gives it no product id.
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

// Gem-priced items show the gem count: jpy for Japanese, cny otherwise. Store items show whole yen
// or yuan, and any other language shows dollars from cents through %g, so 99 becomes "0.99" and
// 1799 becomes "17.99".
std::string ShopItem::priceText(int language) const
{
    char text[32];
    if (isGemPriced()) {
        std::snprintf(text, sizeof text, "%d", language == kLanguageJapanese ? jpy : cny);
    } else if (language == kLanguageJapanese) {
        std::snprintf(text, sizeof text, "%d", jpy);
    } else if (language == kLanguageChineseSimplified) {
        std::snprintf(text, sizeof text, "%d", cny);
    } else {
        std::snprintf(text, sizeof text, "%g", usdCents / 100.0);
    }
    return text;
}

std::string ShopItem::priceIcon(int language) const
{
    if (isGemPriced()) {
        return "baoshi_jiesuo.png";
    }
    if (language == kLanguageJapanese) {
        return "button_other_024.png";
    }
    return language == kLanguageChineseSimplified ? "button_other_022.png" : "button_other_023.png";
}

// Only a store-priced item in Japanese puts the currency picture after the number.
bool ShopItem::iconRightOfPrice(int language) const { return !isGemPriced() && language == kLanguageJapanese; }

ShopUserInterface::~ShopUserInterface()
{
    // Each cell holds the reference it got from new in buildItems; it is detached from the list
    // before that reference is dropped.
    for (GoldCoin* item : m_items) {
        // A dialog a cell asked with may outlive the list.
        item->detachFromList();
        item->release();
    }
}

// The rows are built fresh on each call. The product id is kProductPrefix plus the suffix, or
// empty when the suffix is null. Positions and the label offset follow isPad, and again is always
// false. A tab other than 0 or 1 yields an empty list.
std::vector<ShopItem> ShopUserInterface::catalogue(int tab, bool saveBought)
{
    std::vector<ShopItem> items;
    auto add = [&](const CatalogueRow* rows, size_t count, const char* kind) {
        const bool pad = isPad();
        for (size_t i = 0; i < count; ++i) {
            const CatalogueRow& row = rows[i];
            items.push_back({ row.suffix ? std::string(StoreStep::kProductPrefix) + row.suffix : std::string(),
                static_cast<int>(i), row.nameKey, row.amount, kind, pad ? row.padX : row.x, pad ? row.padY : row.y,
                pad ? -45.0f : -6.0f, row.usdCents, row.cny, row.jpy, false });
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

CCRect ShopUserInterface::clipRect()
{
    if (isPad()) {
        return CCRect(205, 0, 615, 768);
    }
    // The phone window is 290 wide and takes the visible height; the tablet window is a fixed 615
    // by 768.
    return CCRect(98, 0, 290, VisibleRect::getVisibleRect().size.height);
}

bool ShopUserInterface::isInWindow(float x) { return isPad() ? x >= 285 && x <= 730 : x >= 130 && x <= 355; }

bool ShopUserInterface::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    // buildItems reads m_tab and m_shop, so setTab and setShop must come before init.
    buildItems();
    return true;
}

void ShopUserInterface::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Because the touch is not swallowed, the shop's own menus still receive it.
        dispatcher->addTargetedDelegate(this, kTouchPriority, false);
    }
}

void ShopUserInterface::buildItems()
{
    // Whether the save has been bought decides both which table is used and whether its row is
    // offered.
    const bool saveBought = getBoolSetting("k_isBuyedSupperWeaponSave", false);
    const std::vector<ShopItem> rows = catalogue(m_tab, saveBought);
    if (m_shop) {
        m_shop->showTabHighlight(m_tab);
    }
    const int count = static_cast<int>(rows.size());
    // For the shown tables, 8 coin rows give 8/8 + 0 = 1 page, and 2 weapon rows give 0/8 + 1 = 1
    // page, so each tab has one page.
    m_pageCount = count / 8 + ((count & 2) ? 1 : 0);
    if (m_shop) {
        // With a single page, both arrows show the still frame.
        if (m_pageCount == 1) {
            CCSpriteFrame* still = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("button_other_033_01.png");
            for (ShopLayerBase::Member arrow : { ShopLayerBase::kSpriteL, ShopLayerBase::kSpriteR }) {
                if (auto* sprite = dynamic_cast<CCSprite*>(m_shop->getMember(arrow)); sprite && still) {
                    sprite->setDisplayFrame(still);
                }
            }
        }
        if (CCLabelAtlas* label = m_shop->getPageCountLabel()) {
            label->setString(std::to_string(m_pageCount).c_str());
        }
        if (CCLabelAtlas* label = m_shop->getPageLabel()) {
            label->setString("1");
        }
    }
    for (const ShopItem& item : rows) {
        // The bought save's row stays in the table but is not offered.
        if (item.kind == "Bullet" && item.index == 0 && saveBought) {
            continue;
        }
        char normal[48], selected[48];
        // Pictures are numbered from 1 by row index, so index 1 fills in 02.
        const int n = item.index + 1;
        if (item.kind == "Bullet") {
            std::snprintf(normal, sizeof normal, "ui_shop_zidan_0%d_1.png", n);
            std::snprintf(selected, sizeof selected, "ui_shop_zidan_0%d_2.png", n);
        } else {
            std::snprintf(normal, sizeof normal, "ui_pur_buton_0%d-1.png", n);
            std::snprintf(selected, sizeof selected, "ui_pur_buton_0%d-2.png", n);
        }
        // The list keeps the reference from new; the destructor releases it.
        auto* cell = new GoldCoin(item, this);
        cell->draw(normal, selected);
        m_items.push_back(cell);
    }
}

bool ShopUserInterface::hitPageArrow(const CCPoint& at)
{
    if (!m_shop) {
        return false;
    }
    // The arrows' bounding boxes are in the shop's space, so the touch point is converted there
    // first.
    const CCPoint local = m_shop->convertToNodeSpace(at);
    auto hits = [&](ShopLayerBase::Member arrow) {
        CCNode* node = m_shop->getMember(arrow);
        return node && node->boundingBox().containsPoint(local);
    };
    bool hit = false;
    if (hits(ShopLayerBase::kSpriteR)) {
        // The page stays within 1..m_pageCount, and the label is rewritten even when the page was
        // clamped.
        m_page += m_page < m_pageCount ? 1 : 0;
        hit = true;
    } else if (hits(ShopLayerBase::kSpriteL)) {
        m_page -= m_page > 1 ? 1 : 0;
        hit = true;
    }
    if (hit) {
        if (CCLabelAtlas* label = m_shop->getPageLabel()) {
            label->setString(std::to_string(m_page).c_str());
        }
    }
    return hit;
}

bool ShopUserInterface::ccTouchBegan(CCTouch* touch, void*)
{
    // While busy the touch is still claimed, but nothing is recorded, and ccTouchEnded returns
    // early as well.
    if (m_busy) {
        return true;
    }
    m_touchSeen = true;
    m_touchStart = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    m_arrowHit = hitPageArrow(m_touchStart);
    return true;
}

void ShopUserInterface::ccTouchMoved(CCTouch*, void*) { }

void ShopUserInterface::ccTouchEnded(CCTouch* touch, void*)
{
    if (m_busy) {
        return;
    }
    const float width = VisibleRect::getVisibleRect().size.width;
    const float x = getPositionX();
    const float dx = m_touchStart.x - CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()).x;
    // Past the first page, only an arrow tap moves the list, 150 points per page: page 2 slides to
    // -300.
    if (m_page > 1) {
        if (m_arrowHit) {
            slideTo(-150.0f * m_page);
        }
        return;
    }
    // With width 480 at x 0: dx -100 gives target 0, which slides home. dx 100 gives -480, where
    // -target/width is 1 and fails the check, so nothing moves.
    if (std::fabs(dx) > 60 && x == 0) {
        // A swipe from the first page moves at most to the page's own start.
        const float target = dx < 0 ? width * std::trunc(x / width) : width * std::trunc(x / width - 1);
        if (-target / width >= 0 && -target / width < 1) {
            slideTo(target);
        }
        return;
    }
    // Otherwise the list snaps to a whole page start clamped between -width and 0. For example, x
    // -700 with width 480 gives trunc(-1.46) = -1, so the target is -480.
    float target = width * std::trunc(x / width);
    if (x > 0) {
        target = 0;
    } else if (target < -width) {
        target = -width;
    }
    slideTo(target);
}

void ShopUserInterface::slideTo(float x)
{
    // Stopping first lets a new slide replace one still running.
    stopAllActions();
    runAction(CCMoveTo::create(kPageSlideSeconds, CCPoint(x, getPositionY())));
}

void ShopUserInterface::visit()
{
    CCRect window = clipRect();
    // Children are drawn only inside clipRect, so cells outside the window stay hidden.
    visitClipped(*this, window, [this] { CCLayer::visit(); });
}
