/*
 * Builds the daily-reward board for a reward model. It holds a title, a progress bar cut to the
 * reward days, the three chest-tier pictures with their day ranges, the chests-left and
 * chest-count digits, and a three-wide grid of chest sprites. The constructor loads the sprite
 * sheets, and the main sheet is unloaded only when the last board goes. checkFinished refreshes
 * the digits and, once no chests are left, reveals every chest after a delay. jackpotPosition asks
 * the model for the jackpot place once and keeps it. Hiding or removing the board undoes the game
 * scene's pause.
 */
#include "online/DRLayer.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/QNGameController.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/PanelActions.h"
#include "online/DRChestSprite.h"
#include "online/DRRewardModel.h"

#include <algorithm>
#include <array>
#include <string>

using namespace engine2d;

namespace {

constexpr const char* kFrames = "UI_DailyReward.plist";
constexpr const char* kOpenFrames = "chestopensprite.plist";
constexpr int kChestsLeftZ = 10;
constexpr int kCloseButtonZ = 2;
constexpr float kBarScale = 0.88f;

// The boards alive: the sheet's frames stay loaded while any of them is,
// so that a board replacing one not yet shown keeps its frames.
int g_liveBoards = 0;

// A phone point and its tablet counterpart.
struct BoardPlace {
    CCPoint phone, pad;
    // Picks the tablet point on a pad and the phone point otherwise.
    CCPoint at() const { return isPad() ? pad : phone; }
};

// The bar's texture rectangle for each step, from the texture's top edge:
// each reaches the bottom, so the fill grows upward.
const std::array<CCRect, 6> kPhoneSteps = { { { 0, 224, 35, 24 }, { 0, 180, 35, 68 }, { 0, 112, 35, 136 },
    { 0, 88, 35, 160 }, { 0, 53, 35, 195 }, { 0, 0, 35, 248 } } };
const std::array<CCRect, 6> kPadSteps = { { { 0, 432, 66, 62 }, { 0, 335, 66, 159 }, { 0, 247, 66, 247 },
    { 0, 165, 66, 329 }, { 0, 90, 66, 404 }, { 0, 0, 66, 494 } } };

// Returns the sprite even when there is no parent, in which case it is left unadded. The result is
// null when the frame name is not in the cache.
CCSprite* addBoardFrame(CCNode* parent, const std::string& name, const CCPoint& at, int z = 0)
{
    CCSprite* sprite = CCSprite::spriteWithSpriteFrameName(name.c_str());
    if (sprite && parent) {
        sprite->setPosition(at);
        parent->addChild(sprite, z);
    }
    return sprite;
}

CCLabelAtlas* addBoardDigits(CCNode* parent, const char* text, const char* atlas, const CCSize& phone,
    const CCSize& pad, const CCPoint& at, int z = 0)
{
    // The cell size is chosen by device and passed to the atlas as whole units.
    const CCSize cell = isPad() ? pad : phone;
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(
        text, atlas, static_cast<unsigned>(cell.width), static_cast<unsigned>(cell.height), '0');
    if (label && parent) {
        label->setPosition(at);
        parent->addChild(label, z);
    }
    return label;
}

} // namespace

DRLayer::DRLayer()
{
    // Post-increment, so only the first live board loads the sheet. A second board made before the
    // first is freed finds 1 and skips the load.
    if (g_liveBoards++ == 0) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kFrames);
    }
    // The chest-opening sheet is added for every board and never removed here.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kOpenFrames);
    // Retained for the board's whole life and released in the destructor.
    m_chests = CCArray::createWithCapacity(DRRewardModel::kBoxCount);
    m_chests->retain();
}

DRLayer::~DRLayer()
{
    m_chests->release();
    // Pre-decrement, so the sheet goes only when the count falls back to 0.
    if (--g_liveBoards == 0) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kFrames);
    }
}

DRLayer* DRLayer::create(std::shared_ptr<DRRewardModel> model)
{
    auto* board = new DRLayer();
    // On failure, the new board's only reference is dropped and null is returned. On success, it
    // is autoreleased for the caller to add.
    if (!board->initWithModel(std::move(model))) {
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool DRLayer::initWithModel(std::shared_ptr<DRRewardModel> model)
{
    // A null model fails the init, and create then returns null.
    if (!model) {
        report("daily reward: a board without a reward is not shown");
        return false;
    }
    m_model = std::move(model);
    // The close button stands on the board's edge, over the picture.
    if (getCloseButton() && getCloseButton()->getParent()) {
        getBoard()->reorderChild(getCloseButton()->getParent(), kCloseButtonZ);
    }
    layOut();
    updateLabels();
    setBarStep();

    // Chests and pictures go on the background when there is one, and on the board itself
    // otherwise.
    CCNode* panel = getBackground() ? static_cast<CCNode*>(getBackground()) : getBoard();
    const bool pad = isPad();
    for (int i = 0; i < DRRewardModel::kBoxCount; ++i) {
        DRChestSprite* chest = DRChestSprite::create(this);
        // A chest that fails to build leaves its place empty and is not kept in m_chests.
        if (!chest) {
            continue;
        }
        // Three chests per row: i % 3 picks the column and i / 3 the row. On a phone, chest 4 sits
        // at (53 + 70, 53 + 70) = (123, 123).
        const float step = pad ? 137 : 70;
        const float first = pad ? 105 : 53;
        chest->setPosition(CCPoint(first + step * (i % 3), first + step * (i / 3)));
        panel->addChild(chest, kChestZ);
        m_chests->addObject(chest);
    }
    setTouchEnabled(true);
    // Logged with the player's band parameters once a board is fully set up.
    logEvent("每日登入领奖");
    return true;
}

void DRLayer::layOut()
{
    CCNode* panel = getBackground() ? static_cast<CCNode*>(getBackground()) : getBoard();
    if (CCSprite* title = addBoardFrame(
            panel, resolvedName("jiangli_biaoti_01.png"), BoardPlace { { 20, 257 }, { 35, 499 } }.at())) {
        title->setAnchorPoint(CCPoint(0, 0.5f));
    }
    // The bar is nearly as tall as the board: lowered to the board's middle
    // and drawn a little smaller, it stands inside the board's frame, and
    // each tier's legend still marks where the fill reaches for its days.
    if (CCSprite* bar
        = addBoardFrame(panel, "jiangli_jindutiao_01.png", BoardPlace { { 330, 130 }, { 638, 260 } }.at())) {
        bar->setScale(kBarScale);
        m_barFill
            = addBoardFrame(bar, "jiangli_jindutiao_02.png", BoardPlace { { 3, 5 }, { 10.5f, 11 } }.at());
        if (m_barFill) {
            // Anchored at its bottom-left, so a shorter texture rectangle keeps its base in place
            // and the fill rises from the bottom.
            m_barFill->setAnchorPoint(CCPointZero);
        }
    }
    addBoardFrame(panel, "jiangli_jinbox.png", BoardPlace { { 282, 252 }, { 550, 483 } }.at());
    addBoardFrame(panel, "jiangli_yinbox.png", BoardPlace { { 282, 158 }, { 550, 297 } }.at());
    addBoardFrame(panel, "jiangli_tongbox.png", BoardPlace { { 282, 50 }, { 550, 88 } }.at());
    layOutLegend();
}

void DRLayer::layOutLegend()
{
    CCNode* panel = getBackground() ? static_cast<CCNode*>(getBackground()) : getBoard();
    // Chosen once per layout from the cached language.
    const Script script = captionScript();
    if (CCSprite* caption = addBoardFrame(
            panel, resolvedName("jiangli_biaoti_02.png"), BoardPlace { { 50, 231 }, { 50, 456 } }.at())) {
        caption->setAnchorPoint(CCPoint(0, 0.5f));
    }
    const CCSize labelPhone(11, 14), labelPad(18, 28);
    m_chestsLeftLabel = addBoardDigits(panel, "0", "jiangli_shuzhi_01.png", labelPhone, labelPad,
        BoardPlace { { 160, 225 }, { 271, 442 } }.at(), kChestsLeftZ);
    m_chestCountLabel = addBoardDigits(panel, "0", "jiangli_shuzhi_01.png", labelPhone, labelPad,
        BoardPlace { { 180, 225 }, { 320, 442 } }.at());

    // Each tier's stretch of days: two numbers with a range mark between
    // them (none in Japanese), then the caption.
    struct Range {
        const char* from;
        const char* to;
        const char* atlas;
        BoardPlace fromAt, markAt, toAt;
        const char* caption;
        BoardPlace captionAt;
    };
    // Only the first two tiers have a from-to range. The third tier's single number and caption
    // follow the loop.
    const Range ranges[] = {
        { "1", "2", "jiangli_shuzhi_03_1.png", { { 262, 20 }, { 505, 33.5f } }, { { 275, 26 }, { 530, 45 } },
            { { 280, 20 }, { 540, 33 } }, "jiangli_biaoti_03_1.png", { { 300, 26 }, { 580, 44 } } },
        { "3", "5", "jiangli_shuzhi_03_2.png", { { 262, 130 }, { 505, 240 } }, { { 275, 136 }, { 530, 253 } },
            { { 280, 130 }, { 540, 239 } }, "jiangli_biaoti_03_2.png", { { 300, 136 }, { 580, 250 } } },
    };
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        const Range& range = ranges[i];
        addBoardDigits(panel, range.from, range.atlas, CCSize(9, 12), CCSize(16, 23), range.fromAt.at());
        addBoardDigits(panel, range.to, range.atlas, CCSize(9, 12), CCSize(16, 23), range.toAt.at());
        if (script != Script::kJapanese) {
            addBoardFrame(panel,
                script == Script::kChinese && i == 1 ? "jiangli_biaoti_04_2.png" : "jiangli_biaoti_04_1.png",
                range.markAt.at());
        }
        addBoardFrame(panel, resolvedName(range.caption), range.captionAt.at());
    }
    addBoardDigits(panel, "6", "jiangli_shuzhi_01.png", CCSize(11, 15), CCSize(18, 28),
        BoardPlace { { 250, 222 }, { 475, 427 } }.at());
    // Only the phone layout for other scripts moves the gold caption, 5 points left. The tablet
    // place is the same for every script.
    const BoardPlace goldCaption = script == Script::kOther ? BoardPlace { { 290, 228 }, { 560, 440 } }
                                                            : BoardPlace { { 295, 228 }, { 560, 440 } };
    addBoardFrame(panel, resolvedName("jiangli_biaoti_03_3.png"), goldCaption.at());
}

// Days 1 to 6 map to steps 0 to 5. For example, 0 days gives step 0 and 9 days gives step 5.
int DRLayer::barStep(int days) { return std::clamp(days - 1, 0, 5); }

DRLayer::Script DRLayer::captionScript()
{
    // Codes 1 and 2 both use the Chinese pictures, 3 uses the Japanese ones, and any other code
    // uses the remaining set.
    switch (ShellPort::shared().cachedLanguage()) {
    case 1:
    case 2:
        return Script::kChinese;
    case 3:
        return Script::kJapanese;
    default:
        return Script::kOther;
    }
}

void DRLayer::setBarStep()
{
    CCSpriteFrame* frame = m_barFill ? m_barFill->displayFrame() : nullptr;
    if (!frame) {
        return;
    }
    const CCRect step
        = (isPad() ? kPadSteps : kPhoneSteps)[static_cast<std::size_t>(barStep(m_model->getRewardDays()))];
    // The steps are cut from the fill's own picture, wherever the sheet
    // placed it.
    const CCRect whole = frame->getRect();
    // A rotated frame, or a step reaching past the frame, would cut from the wrong part of the
    // sheet, so the fill is left at its whole frame.
    if (frame->isRotated() || step.getMaxX() > whole.size.width || step.getMaxY() > whole.size.height) {
        report("daily reward: the bar's picture does not hold its steps; the bar shows full");
        return;
    }
    // On a phone at 3 days, step 2, {0, 112, 35, 136}, is shifted by the frame's origin in the
    // sheet.
    m_barFill->setTextureRect(CCRect(
        whole.origin.x + step.origin.x, whole.origin.y + step.origin.y, step.size.width, step.size.height));
}

void DRLayer::updateLabels()
{
    if (m_chestsLeftLabel) {
        m_chestsLeftLabel->setString(std::to_string(m_model->getChestLeft()).c_str());
    }
    if (m_chestCountLabel) {
        m_chestCountLabel->setString(std::to_string(m_model->getChestCount()).c_str());
    }
}

void DRLayer::checkFinished()
{
    updateLabels();
    // m_revealed makes the reveal run once, even if checkFinished is called again at zero.
    if (m_model->getChestLeft() > 0 || m_revealed) {
        return;
    }
    m_revealed = true;
    runAction(CCSequence::create(CCDelayTime::create(kRevealDelay),
        CCCallFunc::create(this, callfunc_selector(DRLayer::revealChests)), nullptr));
}

void DRLayer::revealChests()
{
    // Each chest kept in m_chests gets reveal, whether or not it was opened.
    for (unsigned i = 0; i < m_chests->count(); ++i) {
        static_cast<DRChestSprite*>(m_chests->objectAtIndex(i))->reveal();
    }
}

int DRLayer::jackpotPosition()
{
    if (!m_jackpotChosen) {
        m_jackpotChosen = true;
        // Picked on the first call only, with m_counter as it is at that moment. Later calls
        // return the same place.
        m_jackpot = m_model->pickJackpot(m_counter);
    }
    return m_jackpot;
}

void DRLayer::hideBoard()
{
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        // Clears the pause only if the scene is paused, then turns the score bar menu back on
        // before the base class hides the board.
        if (scene->isPaused()) {
            scene->setPauseFlag(false);
        }
        scene->turnScoreBarMenu(true);
    }
    BaseBoardLayer::hideBoard();
}

void DRLayer::removeBoard()
{
    // Keeps the board alive until the base removal has returned, since that removal may drop its
    // other references.
    retain();
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        scene->clearPauseFlag();
    }
    m_model->releaseStarfish();
    logEvent("每日登入领奖界面关闭");
    BaseBoardLayer::removeBoard();
    release();
}

void DRLayer::logEvent(const char* name) const
{
    // Event parameters come from the shared player actor's band.
    AnalyticsPort::shared().logEvent(name, playerBandParameters(*PlayerActorBase::sharedPlayerActor()));
}
