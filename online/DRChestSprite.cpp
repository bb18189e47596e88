/*
 * Draws one chest of the daily reward board and plays its opening. `initWithBoard` builds the
 * base, a closed-chest menu button and a hidden frame. A touch runs `onChestTouched`, which takes
 * the prize from the board's model and starts `playOpenAnimation`. That ends in `showPrize`, which
 * shows the amount and icon, then takes one path by prize kind: gem drop, flying coins, big prize
 * panel or flying icon. Each path ends in `m_board->checkFinished()`. `reveal` fills an untouched
 * chest with a drawn prize without animation. `m_pendingCannonSwitch` carries a free-cannon prize
 * from `showPrize` through the panel to `onIconArrived`.
 */
#include "online/DRChestSprite.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/effects/FrameAnimation.h"
#include "game/fish/DropGems.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/PanelActions.h"
#include "online/DRLayer.h"
#include "online/DRRewardModel.h"

#include <cmath>
#include <string>

using namespace engine2d;

namespace {

// One frame time serves all three animations; the eight-frame burst thus takes 0.8 s.
constexpr float kFrameSeconds = 0.1f;
constexpr int kOpeningChestFrames = 7;
constexpr float kCoinFlightSeconds = 1.0f;
// A coin prize of up to 10 flies as one coin, a larger one as two.
constexpr int kOneCoinAmount = 10;
constexpr int kGemDropZ = 21;
constexpr int kAmountZ = 4;
// The icon sits just under the amount label, which is drawn at z 4.
constexpr int kIconZ = 3;
// Children of the prize panel and its caption.
constexpr int kCaptionTag = 1;
constexpr int kCaptionIconTag = 2;

// The pad point on a pad, the phone point elsewhere.
CCPoint chestSized(const CCPoint& phone, const CCPoint& pad) { return isPad() ? pad : phone; }

void playChestSound(const char* name) { SimpleAudioEngine::sharedEngine()->playEffect(name); }

// The tier's chest picture with the suffix ("" the legend's, "_01" closed,
// "_02" open).
std::string tierChest(int tier, const char* suffix)
{
    // Gold and silver tiers have their own picture; any other tier value gets the third.
    const char* metal = tier == DRRewardModel::kGold ? "jiangli_jinbox"
        : tier == DRRewardModel::kSilver             ? "jiangli_yinbox"
                                                     : "jiangli_tongbox";
    return std::string(metal) + suffix + ".png";
}

// A prize picture: the image file of that name, else the sheet frame
// scaled down to the chest.
CCSprite* prizeIcon(const std::string& name)
{
    // A bundle image file is shown at its own size; only a sheet frame is scaled.
    if (CCFileUtils::isBundleFileExist(name.c_str())) {
        return CCSprite::spriteWithFile(name.c_str());
    }
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
        // Gives null for a missing picture; every caller then skips the icon.
        report("daily reward: no picture %s; the prize shows without it", name.c_str());
        return nullptr;
    }
    CCSprite* sprite = CCSprite::spriteWithSpriteFrameName(name.c_str());
    if (sprite) {
        sprite->setScale(isPad() ? 0.9f : 0.6f);
    }
    return sprite;
}

CCLabelAtlas* prizeAmountLabel(int amount, const char* atlas, const CCSize& phone, const CCSize& pad)
{
    const CCSize cell = isPad() ? pad : phone;
    // Digits are drawn from the atlas in cells of the given size, starting at '0'; 250 draws three
    // cells.
    return CCLabelAtlas::labelWithString(std::to_string(amount).c_str(), atlas,
        static_cast<unsigned>(cell.width), static_cast<unsigned>(cell.height), '0');
}

} // namespace

DRChestSprite* DRChestSprite::create(DRLayer* board)
{
    // Returns an autoreleased chest, or null after releasing one whose init failed.
    auto* chest = new DRChestSprite();
    if (!chest->initWithBoard(board)) {
        chest->release();
        return nullptr;
    }
    chest->autorelease();
    return chest;
}

bool DRChestSprite::initWithBoard(DRLayer* board)
{
    if (!board || !board->getModel()) {
        return false;
    }
    m_board = board;
    // Only a missing base picture fails creation; other missing pictures just leave their part
    // out.
    m_base = CCSprite::spriteWithSpriteFrameName("jiangli_sbg.png");
    if (!m_base) {
        report("daily reward: the chest's picture is missing; the board shows no chest");
        return false;
    }
    addChild(m_base, 1);
    const CCSize size = m_base->getContentSize();
    const std::string closed = tierChest(board->getModel()->getChestType(), "_01");
    CCSprite* normal = CCSprite::spriteWithSpriteFrameName(closed.c_str());
    CCSprite* selected = CCSprite::spriteWithSpriteFrameName(closed.c_str());
    // Without both closed pictures there is no button, so the chest cannot be touched, though init
    // succeeds.
    if (normal && selected) {
        CCMenuItemSprite* item
            = CCMenuItemSprite::create(normal, selected, this, menu_selector(DRChestSprite::onChestTouched));
        m_button = CCMenu::createWithItem(item);
        m_button->setPosition(CCPoint(size.width / 2, size.height / 2));
        m_base->addChild(m_button, 2, kButtonTag);
    }
    m_frame = CCSprite::spriteWithSpriteFrameName("jiangli_sbg_02.png");
    if (m_frame) {
        // The frame stays hidden until `showPrize`.
        m_frame->setPosition(chestSized(CCPoint(32, 32), CCPoint(61.8f, 63)));
        m_frame->setVisible(false);
        m_base->addChild(m_frame, 1, kFrameTag);
    }
    return true;
}

std::string DRChestSprite::prizeIconName(const DRPrize& prize, int tier)
{
    // Free-cannon kinds come first. Level 10 gets its own picture; any other level builds a cannon
    // name, for example level 3 gives "actor_cannon1_31.png".
    if (const int level = DRPrize::freeCannonLevel(prize.rewardType); level != 0) {
        return level == 10 ? "dr_chest_close.png" : "actor_cannon1_" + std::to_string(level) + "1.png";
    }
    switch (prize.rewardType) {
    case DRPrize::kTryAgain:
        // An empty suffix gives the tier's legend chest picture.
        return tierChest(tier, "");
    case DRPrize::kGemFish:
        return "jiangli_jiangpin_01.png";
    case DRPrize::kGoldenFish:
        return "jiangli_jiangpin_02.png";
    case DRPrize::kStarfish:
        return "jiangli_jiangpin_11.png";
    case DRPrize::kEnhancedShells:
        return "weapon_qianghua.png";
    case DRPrize::kFogShells:
        return "weapon_miwu.png";
    case DRPrize::kCoins:
        // By amount: 15 or 20, 10, 25 and up, and every other amount such as 5 or 12 each get
        // their own picture.
        if (prize.rewardNum == 15 || prize.rewardNum == 20) {
            return "jiangli_jiangpin_03.png";
        }
        if (prize.rewardNum == 10) {
            return "jiangli_jiangpin_04.png";
        }
        return prize.rewardNum >= 25 ? "jiangli_jiangpin_05.png" : "jiangli_jiangpin_12.png";
    default:
        return "jiangli_jiangpin_12.png";
    }
}

CCNode* DRChestSprite::boardPanel() const
{
    // Prefers the board's background, falling back to the board itself.
    return m_board->getBackground() ? static_cast<CCNode*>(m_board->getBackground()) : m_board->getBoard();
}

void DRChestSprite::removeButton()
{
    if (m_button) {
        m_button->removeFromParentAndCleanup(true);
        // Nulling the pointer makes a second call a no-op.
        m_button = nullptr;
    }
}

void DRChestSprite::onChestTouched(CCObject* /*sender*/)
{
    // Only a board in place opens chests: not while it drops in or leaves,
    // nor while the player's record is not kept (its prize would be lost).
    DRRewardModel* model = m_board->getModel();
    // Refused for a board not shown, a chest already opened or revealed, or a model that will not
    // open one.
    if (!m_board->isShown() || m_opened || m_revealed || !model->canOpenChest()) {
        return;
    }
    // Drawn, paid and saved at once: the animations only show it.
    m_prize = model->openChest();
    m_opened = true;
    playChestSound("sound_box_01.wav");
    // Takes this chest's place in the board's order, the same counter `reveal` reads.
    m_board->takeOrdinal();
    // The button goes before the animation, so no second touch reaches it.
    removeButton();
    playOpenAnimation();
}

void DRChestSprite::playOpenAnimation()
{
    const CCSize size = m_base->getContentSize();
    const CCPoint centre(size.width / 2, size.height / 2);
    const int tier = m_board->getModel()->getChestType();

    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string open = tierChest(tier, "_02");
    CCSprite* chest = CCSprite::spriteWithSpriteFrameName(tierChest(tier, "").c_str());
    // The opening chest plays only when both its legend picture and the open frame exist;
    // `onChestAnimationDone` removes it.
    if (CCSpriteFrame* openFrame = chest ? frames->spriteFrameByName(open.c_str()) : nullptr) {
        CCArray* opening = CCArray::createWithCapacity(kOpeningChestFrames);
        for (int i = 0; i < kOpeningChestFrames; ++i) {
            // One open frame added seven times holds the open picture for 7 × 0.1 = 0.7 s.
            opening->addObject(openFrame);
        }
        chest->setPosition(centre);
        m_base->addChild(chest, 3, kOpeningChestTag);
        chest->runAction(CCSequence::create(
            CCAnimate::create(CCAnimation::animationWithSpriteFrames(opening, kFrameSeconds)),
            CCCallFuncN::create(this, callfuncN_selector(DRChestSprite::onChestAnimationDone)), nullptr));
    }

    CCCallFunc* next = CCCallFunc::create(this, callfunc_selector(DRChestSprite::showPrize));
    // Eight burst frames at 0.1 s take 0.8 s, the same wait used below when the burst is missing.
    CCAnimate* burst = frameAnimation("chestopen%d.png", 1, 8, kFrameSeconds);
    CCSprite* effect = burst ? CCSprite::spriteWithSpriteFrameName("chestopen1.png") : nullptr;
    if (!effect) {
        // Without the burst the prize still shows when it would have ended.
        runAction(CCSequence::create(CCDelayTime::create(8 * kFrameSeconds), next, nullptr));
        return;
    }
    effect->setPosition(centre);
    m_base->addChild(effect, 4, kEffectTag);
    // `showPrize` removes this effect through `kEffectTag` once the burst ends.
    effect->runAction(CCSequence::create(burst, next, nullptr));
}

void DRChestSprite::onChestAnimationDone(CCNode* chest)
{
    chest->setVisible(false);
    chest->removeFromParentAndCleanup(true);
}

void DRChestSprite::showPrizeOnChest()
{
    if (CCLabelAtlas* label
        = prizeAmountLabel(m_prize.rewardNum, "jiangli_shuzhi_02.png", CCSize(9, 12), CCSize(14, 23))) {
        label->setPosition(chestSized(CCPoint(7, 7), CCPoint(13, 13)));
        m_base->addChild(label, kAmountZ);
    }
    m_icon = prizeIcon(prizeIconName(m_prize, m_board->getModel()->getChestType()));
    if (m_icon) {
        m_icon->setPosition(chestSized(CCPoint(30, 30), CCPoint(60, 60)));
        m_base->addChild(m_icon, kIconZ);
    }
}

void DRChestSprite::showPrize()
{
    playChestSound("sound_box_02.mp3");
    m_base->removeChildByTag(kEffectTag, true);
    showPrizeOnChest();
    if (m_frame) {
        m_frame->setVisible(true);
    }
    const int kind = m_prize.rewardType;
    // A free cannon takes the big panel path and keeps its level for the switch after the icon
    // lands.
    if (const int level = DRPrize::freeCannonLevel(kind); level != 0) {
        m_pendingCannonLevel = level;
        m_pendingCannonSwitch = true;
        showBigPrize("freeweapon.png");
        return;
    }
    switch (kind) {
    case DRPrize::kGems:
        showGemDrop();
        break;
    case DRPrize::kTryAgain:
        showBigPrize("tryagain.png");
        break;
    case DRPrize::kCoins:
        flyCoins();
        break;
    case DRPrize::kGemFish:
    case DRPrize::kGoldenFish:
    case DRPrize::kStarfish:
    case DRPrize::kEnhancedShells:
    case DRPrize::kFogShells:
        flyPrizeIcon();
        break;
    default:
        // Any other kind finishes the chest at once.
        m_board->checkFinished();
        break;
    }
}

void DRChestSprite::showGemDrop()
{
    // The gems were paid with the prize: the drop only shows them flying.
    CCPoint from = m_base->getParent()->convertToWorldSpace(m_base->getPosition());
    // The gems start 30 points up and right of the chest's world position.
    from = CCPoint(from.x + 30, from.y + 30);
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    CCScene* root = scene ? scene->getCCScene() : nullptr;
    // Without a game scene there is no drop, but the board still finishes.
    if (DropGems* drop = root ? DropGems::create(&from, 0) : nullptr) {
        root->addChild(drop, kGemDropZ);
    }
    // The board finishes at once, without waiting for the drop.
    m_board->checkFinished();
}

void DRChestSprite::flyCoins()
{
    CCNode* panel = boardPanel();
    CCNode* coins = CCNode::create();
    // All coins share one container, so one delayed callback removes them together.
    panel->addChild(coins, kAmountZ, kCoinsTag);
    const CCPoint target = chestSized(CCPoint(125, 30), CCPoint(240, -60));
    // A prize of 10 gives one coin and 15 gives two.
    const int count = m_prize.rewardNum <= kOneCoinAmount ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        CCSprite* coin = CCSprite::spriteWithSpriteFrameName("hengzhuanbi0000.png");
        if (!coin) {
            continue;
        }
        // Coins start 6 points above the chest and 12 apart; with two, they sit at x − 6 and x +
        // 6.
        const CCPoint start(getPositionX() - 6 + 12 * i, getPositionY() + 6);
        const float degrees = std::atan2(target.y - start.y, target.x - start.x) * 180 / 3.14f;
        // The angle toward the target is cut to whole degrees and taken modulo 90; for example
        // 123.4° becomes 33.
        coin->setRotation(static_cast<float>(static_cast<int>(degrees) % 90));
        coin->setPosition(start);
        if (CCAnimate* spin = frameAnimation("hengzhuanbi000%d.png", 1, 4, kFrameSeconds)) {
            coin->runAction(CCRepeatForever::create(spin));
        }
        coin->runAction(CCMoveTo::create(kCoinFlightSeconds, target));
        coins->addChild(coin);
    }
    // The delay equals the flight time, so `onCoinsArrived` removes the container as the coins
    // land.
    coins->runAction(CCSequence::create(CCDelayTime::create(kCoinFlightSeconds),
        CCCallFuncN::create(this, callfuncN_selector(DRChestSprite::onCoinsArrived)), nullptr));
}

void DRChestSprite::onCoinsArrived(CCNode* coins)
{
    coins->removeFromParentAndCleanup(true);
    m_opened = true;
    m_board->checkFinished();
}

void DRChestSprite::showBigPrize(const char* caption)
{
    CCNode* panel = boardPanel();
    CCSprite* prizePanel = CCSprite::spriteWithSpriteFrameName(resolvedName("jiangli_sbg_001.png").c_str());
    CCSprite* words = CCSprite::spriteWithSpriteFrameName(resolvedName(caption).c_str());
    if (!prizePanel || !words) {
        // Without either picture the panel step is skipped and the flow goes straight on.
        onBigPrizeShown();
        return;
    }
    const bool freeCannon = m_pendingCannonSwitch;
    const CCSize panelSize = panel->getContentSize();
    prizePanel->setPosition(CCPoint(panelSize.width / 2, panelSize.height / 2));
    // The panel starts at 0.01 and is scaled by 100 over 0.3 s back to full size.
    prizePanel->setScale(0.01f);
    panel->addChild(prizePanel, 20, kPrizePanelTag);

    const CCSize size = prizePanel->getContentSize();
    // For a free cannon, the caption moves left 40 points on a pad and 20 elsewhere to leave room
    // for the icon and count.
    const float left = freeCannon ? (isPad() ? 40 : 20) : 0;
    words->setPosition(CCPoint(size.width / 2 - left, size.height / 2));
    prizePanel->addChild(words, 1, kCaptionTag);
    if (freeCannon) {
        const DRLayer::Script script = DRLayer::captionScript();
        const bool japanese = script == DRLayer::Script::kJapanese;
        const bool chinese = script == DRLayer::Script::kChinese;
        // The icon and count places depend on the caption script: Japanese, Chinese, or any other.
        const CCPoint iconAt = japanese ? chestSized(CCPoint(106, 15), CCPoint(200, 30))
            : chinese                   ? chestSized(CCPoint(95, 15), CCPoint(180, 30))
                                        : chestSized(CCPoint(95, 15), CCPoint(165, 30));
        const CCPoint labelAt = japanese ? chestSized(CCPoint(160, 3), CCPoint(325, 3))
                                         : chestSized(CCPoint(150, 3), CCPoint(300, 3));
        // The tier does not matter here, since `prizeIconName` returns for free-cannon kinds
        // before using it.
        if (CCSprite* icon = prizeIcon(prizeIconName(m_prize, 0))) {
            icon->setPosition(iconAt);
            words->addChild(icon, 1, kCaptionIconTag);
        }
        if (CCLabelAtlas* shots
            = prizeAmountLabel(m_prize.rewardNum, "numFreeCannon.png", CCSize(23, 27), CCSize(46, 55))) {
            shots->setPosition(labelAt);
            words->addChild(shots, 1);
        }
    }
    if (CCSprite* light = CCSprite::spriteWithSpriteFrameName("spriteLight.png")) {
        // Additive blending makes the light brighten whatever lies under it.
        light->setBlendFunc({ GL_ONE, GL_ONE });
        light->setOpacity(0);
        light->setPosition(freeCannon ? chestSized(CCPoint(-15, 18), CCPoint(-15, 30))
                                      : chestSized(CCPoint(-25, 18), CCPoint(-25, 30)));
        words->addChild(light, 2);
        // The light waits out the panel's 0.3 s growth, fades in, sweeps right in 0.1 s, then
        // fades out.
        light->runAction(CCSequence::create(CCDelayTime::create(0.3f), CCFadeIn::create(0.1f),
            CCMoveTo::create(0.1f, chestSized(CCPoint(207, 15), CCPoint(414, 30))), CCFadeOut::create(0.1f),
            nullptr));
    }
    // Grows for 0.3 s and holds 0.5 s. `onBigPrizeShown` then runs at 0.8 s, before the 0.4 s
    // shrink and removal.
    prizePanel->runAction(CCSequence::create(CCScaleBy::create(0.3f, 100), CCDelayTime::create(0.5f),
        CCCallFunc::create(this, callfunc_selector(DRChestSprite::onBigPrizeShown)),
        CCScaleBy::create(0.4f, 0.01f),
        CCCallFuncN::create(this, callfuncN_selector(DRChestSprite::removeBigPrize)), nullptr));
}

void DRChestSprite::onBigPrizeShown()
{
    // Try-again finishes here, while the panel goes on to shrink and remove itself.
    if (!m_pendingCannonSwitch) {
        m_opened = true;
        m_board->checkFinished();
        return;
    }
    // The cannon flies from where it stands in the panel, at full size now.
    m_iconStart = getParent() ? getParent()->convertToWorldSpace(getPosition()) : CCPointZero;
    CCNode* prizePanel = boardPanel()->getChildByTag(kPrizePanelTag);
    CCNode* words = prizePanel ? prizePanel->getChildByTag(kCaptionTag) : nullptr;
    if (CCNode* icon = words ? words->getChildByTag(kCaptionIconTag) : nullptr) {
        m_iconStart = words->convertToWorldSpace(icon->getPosition());
    }
    flyPrizeIcon();
}

void DRChestSprite::removeBigPrize(CCNode* panel) { panel->removeFromParentAndCleanup(true); }

void DRChestSprite::flyPrizeIcon()
{
    CCNode* panel = boardPanel();
    DRRewardModel* model = m_board->getModel();
    CCPoint target;
    // Gem fish and golden fish fly to places the model gives; the other kinds fly to fixed points
    // per device.
    switch (m_prize.rewardType) {
    case DRPrize::kGemFish:
        target = model->getGemFishPos();
        break;
    case DRPrize::kGoldenFish:
        target = model->getGoldenFishPos();
        break;
    case DRPrize::kStarfish:
        target = chestSized(CCPoint(480, 360), CCPoint(1024, 768));
        break;
    case DRPrize::kEnhancedShells:
    case DRPrize::kFogShells:
        target = chestSized(CCPoint(355, 15.5f), CCPoint(736, 27.5f));
        break;
    default:
        target = chestSized(CCPoint(240, 20), CCPoint(503, 20));
        break;
    }
    CCSprite* icon = prizeIcon(prizeIconName(m_prize, model->getChestType()));
    if (!icon) {
        // Without an icon, the flow completes at once, including a pending cannon switch.
        onIconArrived(nullptr);
        return;
    }
    // A free cannon starts from the caption icon's spot in the panel; any other prize starts from
    // this chest's position.
    icon->setPosition(m_pendingCannonSwitch ? panel->convertToNodeSpace(m_iconStart) : getPosition());
    panel->addChild(icon, 21, kFlyingIconTag);
    // The icon grows 1.2× and pauses 0.2 s. It then moves for 0.5 s while shrinking to 0.2× over
    // 0.6 s, and the callback runs when the longer 0.6 s ends.
    icon->runAction(CCSequence::create(CCScaleBy::create(0.3f, 1.2f), CCDelayTime::create(0.2f),
        CCSpawn::create(CCMoveTo::create(0.5f, panel->convertToNodeSpace(target)),
            CCScaleBy::create(0.6f, 0.2f), nullptr),
        CCCallFuncN::create(this, callfuncN_selector(DRChestSprite::onIconArrived)), nullptr));
}

void DRChestSprite::onIconArrived(CCNode* icon)
{
    if (m_pendingCannonSwitch) {
        // The flag clears before the switch, so a later arrival does not switch again.
        m_pendingCannonSwitch = false;
        DRRewardModel::switchCannon(m_pendingCannonLevel);
    }
    if (icon) {
        icon->removeFromParentAndCleanup(true);
    }
    m_opened = true;
    m_board->checkFinished();
}

void DRChestSprite::reveal()
{
    // An opened or already revealed chest keeps its prize.
    if (m_opened || m_revealed) {
        return;
    }
    removeButton();
    const int jackpot = m_board->jackpotPosition();
    // Ordinals count from 1; the chest whose ordinal equals `jackpotPosition` draws with 3, every
    // other with 2.
    const int ordinal = m_board->takeOrdinal() + 1;
    m_prize = m_board->getModel()->drawPrize(ordinal == jackpot ? 3 : 2);
    m_revealed = true;
    // A prize with an amount below 1 is drawn but not shown.
    if (m_prize.rewardNum >= 1) {
        showPrizeOnChest();
    }
}
