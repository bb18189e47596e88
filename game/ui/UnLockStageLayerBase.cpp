/*
 * Builds the unlock dialog from a Layout. Sprite frames are loaded first. The box and the title
 * are then placed around the visible centre, and three lines plus a close button go into one menu,
 * placed in the layer's own space. A tap on a line switches the menu off and schedules a one-shot
 * callback. That callback unschedules itself and hands the stage to the stage map's payment. close
 * tells the stage map and detaches the dialog, while holding an extra reference so the object
 * stays alive until it returns.
 */
#include "game/ui/UnLockStageLayerBase.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "game/effects/CCMergerPictures.h"
#include "game/ports/ShellPort.h"
#include "game/ui/PriceTag.h"
#include "game/ui/StageSelectLayerBase.h"

using namespace engine2d;

const UnLockStageLayerBase::Layout UnLockStageLayerBase::kSmallLayout = {
    .size = { 192, 192 },
    .boxColumns = 12,
    .boxRows = 12,
    .boxOffset = { 0, 0 },
    .titleOffset = { 15, 100 },
    .fontSize = 15,
    .icon = { 30, 25 },
    .coinIcon = { 32, 25 },
    .gemIcon = { 30, 23 },
    .price = { 95, 25 },
    .lock = { 160, 25 },
    .gemIconScale = 1.0f,
    .currencyLine = { 0, 85 },
    .storeLine = { 0, 30 },
    .levelLine = { 0, -25 },
    .closeButton = { 126.4f, 130 },
    .menu = { 258, 120 },
};

namespace {

constexpr const char* kPriceFont = "Arial Rounded MT Bold";

// A line of the dialog: its item with the icon, what it costs and the lock.
// A store line shows the store's price; the others their number, with the
// unit's name when they have one.
CCMenuItemSprite* dialogLine(const char* selectedImage, const char* iconImage, const CCPoint& iconAt,
    float iconScale, const std::string& price, const UnLockStageLayerBase::Layout& layout, CCObject* target,
    SEL_MenuHandler handler, const std::optional<ShopItem>& storePrice = std::nullopt)
{
    // Both line pictures are required, and a missing one yields a null line that build simply
    // leaves out of the menu. The icon, the price and the lock are optional extras on a line that
    // exists.
    CCSprite* normal = CCSprite::spriteWithFile("bg_jiesuo_01.png");
    CCSprite* selected = CCSprite::spriteWithFile(selectedImage);
    if (!normal || !selected) {
        report("unlock dialog: no line picture");
        return nullptr;
    }
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, target, handler);
    if (!item) {
        return nullptr;
    }
    if (CCSprite* icon = CCSprite::spriteWithFile(iconImage)) {
        icon->setScale(iconScale);
        icon->setPosition(iconAt);
        item->addChild(icon);
    }
    if (storePrice) {
        // A shop tier's price is drawn by PriceTag at the price point, so the width limit below
        // applies only to plain amounts.
        PriceTag::attach(item, *storePrice, layout.price, kPriceFont, layout.fontSize);
    } else if (CCLabelTTF* label = CCLabelTTF::labelWithString(price.c_str(), kPriceFont, layout.fontSize)) {
        // A long amount keeps clear of the icon and the lock: it may take
        // the room between them, less a margin on each side.
        const float room
            = 2 * std::min(layout.price.x - layout.icon.x, layout.lock.x - layout.price.x) - layout.fontSize * 1.5f;
        // Phone layout: icon x 30, price x 95, lock x 170, font 18. That gives 2 × min(65, 75) −
        // 27 = 103 points of room, so a label 150 wide is scaled to 103/150 ≈ 0.69. On the tablet
        // it is 2 × 130 − 45 = 215. A label that already fits keeps scale 1.
        if (label->getContentSize().width > room) {
            label->setScale(room / label->getContentSize().width);
        }
        label->setPosition(layout.price);
        item->addChild(label);
    }
    if (CCSprite* lock = CCSprite::spriteWithFile("suo_jiesuo.png")) {
        lock->setPosition(layout.lock);
        item->addChild(lock);
    }
    return item;
}

// The number and the unit's name, in the player's language.
std::string amountOf(int amount, const char* unitKey)
{
    // For example, an amount of 100 with kCoinsKey becomes "100 " followed by the localized string
    // for "coins".
    return std::to_string(amount) + " " + ShellPort::shared().getLocalizedString(unitKey);
}

} // namespace

bool UnLockStageLayerBase::initWithStage(StageSelectLayerBase* selection, int stage)
{
    // Subclasses override this to build with their own layout through build.
    return build(selection, stage, kSmallLayout);
}

bool UnLockStageLayerBase::build(StageSelectLayerBase* selection, int stage, const Layout& layout)
{
    PlaySessionServices& services = PlaySessionServices::shared();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(services.resolveResourceName("UnlockStageLayer.plist").c_str());
    if (!CCLayer::init()) {
        return false;
    }
    const CCRect visible = VisibleRect::getVisibleRect();
    // The box and the title are offset from the visible centre, not from the layer's origin. On a
    // 480 × 320 phone screen at the origin, the centre is (240, 160), so the phone box lands at
    // (263, 178) and the title at (263, 262).
    const CCPoint centre(
        visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2);
    setContentSize(layout.size);
    m_stageSelect = selection;
    if (CCSprite* box = CCMergerPictures::createBox(
            "tips_bg_02.png", "tips_bg_01.png", "tips_bg_03.png", layout.boxColumns, layout.boxRows, false)) {
        box->setContentSize(layout.size);
        box->setPosition(CCPoint(centre.x + layout.boxOffset.x, centre.y + layout.boxOffset.y));
        addChild(box);
    }
    if (CCSprite* title = CCSprite::spriteWithSpriteFrameName(
            services.resolveResourceName("fonts_other_010.png").c_str())) {
        title->setPosition(CCPoint(centre.x + layout.titleOffset.x, centre.y + layout.titleOffset.y));
        addChild(title, 1);
    }

    // Stage 3 is paid in gems, the others in coins.
    const bool gems = stage == 3;
    // Only one currency line is built: the gem line for stage 3, the coin line for every other
    // stage.
    CCMenuItemSprite* currency = gems
        ? dialogLine("bg_jiesuo_02.png", "baoshi_jiesuo.png", layout.gemIcon, layout.gemIconScale,
              amountOf(StageSelectLayerBase::kGemPrice, kGemsKey), layout, this,
              menu_selector(UnLockStageLayerBase::onGemOption))
        : dialogLine("bg_jiesuo_02.png", "jinbi_jiesuo.png", layout.coinIcon, 1.0f,
              amountOf(StageSelectLayerBase::kCoinPrice, kCoinsKey), layout, this,
              menu_selector(UnLockStageLayerBase::onCoinOption));
    // The store's price of a stage in yuan; a player of another language
    // reads the same price tier in the currency the shop shows him.
    std::optional<ShopItem> storePrice = PriceTag::itemAtYuan(kStorePriceYuan);
    if (!storePrice) {
        // Without a tier, storePrice stays empty, so dialogLine falls back to a plain label
        // reading "12".
        report("unlock dialog: the shop has no price tier of %d yuan; the store line shows the yuan",
            kStorePriceYuan);
    }
    CCMenuItemSprite* store = dialogLine("bg_jiesuo_02.png", "fufei_jiesuo_01.png", layout.icon, 1.0f,
        std::to_string(kStorePriceYuan), layout, this, menu_selector(UnLockStageLayerBase::onStoreOption),
        storePrice);
    // The level at which the stage map lets the player in, whatever the
    // stage; the line only informs.
    CCMenuItemSprite* level = dialogLine("bg_jiesuo_01.png", "ui_main_LV_1.png", layout.icon, 1.0f,
        std::to_string(StageSelectLayerBase::kOpenAllLevel), layout, nullptr, nullptr);

    // The close button's frames come from a different sheet, added just before the lookup. If
    // either frame is missing, the dialog has no close button, and only the back key closes it.
    frames->addSpriteFramesWithFile("UI_GamePauseLayer.plist");
    CCSprite* closeUp = CCSprite::spriteWithSpriteFrameName("ui_button_17.png");
    CCSprite* closeDown = CCSprite::spriteWithSpriteFrameName("ui_button_18.png");
    CCMenuItemSprite* close = closeUp && closeDown
        ? CCMenuItemSprite::create(closeUp, closeDown, this, menu_selector(UnLockStageLayerBase::close))
        : nullptr;

    // An empty menu. If it cannot be made, the dialog shows only the box and title and still
    // reports success. The lines built above are then attached to nothing.
    m_menu = CCMenu::createWithArray(nullptr);
    if (!m_menu) {
        return true;
    }
    struct Placed {
        CCMenuItemSprite* item;
        CCPoint at;
    };
    // Null items are skipped, so a line whose pictures failed just leaves a gap at its point. The
    // level line was given no target or handler.
    for (const Placed& placed : { Placed { level, layout.levelLine }, Placed { store, layout.storeLine },
             Placed { currency, layout.currencyLine }, Placed { close, layout.closeButton } }) {
        if (placed.item) {
            placed.item->setPosition(placed.at);
            m_menu->addChild(placed.item);
        }
    }
    m_menu->setPosition(layout.menu);
    addChild(m_menu);
    setScale(1);
    return true;
}

// The back key takes the same path as the close button, with no sender.
void UnLockStageLayerBase::keyBackClicked() { close(nullptr); }

void UnLockStageLayerBase::close(CCObject* /*sender*/)
{
    // Leaving the parent may let the last reference go.
    retain();
    // The stage map is told before the dialog leaves its parent, while it can still reach the
    // dialog. Clearing m_stageSelect makes any payment callback that still fires later do nothing.
    if (m_stageSelect) {
        m_stageSelect->onUnlockDialogClosed();
        m_stageSelect->setUnlockDialogOpen(false);
    }
    m_stageSelect = nullptr;
    removeFromParentAndCleanup(true);
    release();
}

void UnLockStageLayerBase::holdMenu()
{
    if (m_menu) {
        m_menu->setTouchEnabled(false);
    }
}

void UnLockStageLayerBase::onGemOption(CCObject* /*sender*/)
{
    holdMenu();
    schedule(schedule_selector(UnLockStageLayerBase::doGemOption));
}

void UnLockStageLayerBase::onCoinOption(CCObject* /*sender*/)
{
    holdMenu();
    schedule(schedule_selector(UnLockStageLayerBase::doCoinOption));
}

void UnLockStageLayerBase::onStoreOption(CCObject* /*sender*/)
{
    holdMenu();
    schedule(schedule_selector(UnLockStageLayerBase::doStoreOption));
}

void UnLockStageLayerBase::doGemOption(float /*dt*/)
{
    // Unscheduling first keeps this one-shot even if the payment reopens or closes the dialog.
    unschedule(schedule_selector(UnLockStageLayerBase::doGemOption));
    if (m_stageSelect) {
        m_stageSelect->unlockWithGems();
    }
}

void UnLockStageLayerBase::doCoinOption(float /*dt*/)
{
    unschedule(schedule_selector(UnLockStageLayerBase::doCoinOption));
    if (m_stageSelect) {
        m_stageSelect->unlockWithCoins();
    }
}

void UnLockStageLayerBase::doStoreOption(float /*dt*/)
{
    unschedule(schedule_selector(UnLockStageLayerBase::doStoreOption));
    if (m_stageSelect) {
        m_stageSelect->unlockInStore();
    }
}
