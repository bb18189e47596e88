/*
 * Runs the chest round as a small state machine driven by touches and by callbacks from the chest
 * actors. A touched small chest pauses play and flies to the centre. spawnBigChests lays out five
 * big chests with distinct rewards drawn by weight. GO slides the previews away and sends the
 * chests to their slots. shuffleStep swaps pairs on a timer until kSwaps is reached. pickBigChest
 * pays a freshly drawn prize and resumes play. The chests are looked up through the scene's groups
 * each time rather than kept, and m_state and m_shuffleCount carry the round's progress between
 * calls.
 */
#include "game/ui/ChestGameLayerBase.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/actors/ChestActorBase.h"
#include "game/actors/MaxChestActorBase.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

constexpr float kFlightSeconds = 1.0f;
constexpr float kSecondOpenSoundDelay = 0.7f;

float byDevice(float phone, float tablet) { return isPad() ? tablet : phone; }

void playSound(const char* file) { PlaySessionServices::shared().playSoundEffect(file); }

// The chests of a group, in group order.
template <class Chest> std::vector<Chest*> chestsIn(QNScene* scene, const char* group)
{
    std::vector<Chest*> chests;
    CCArray* members = scene ? scene->objectsInGroup(group) : nullptr;
    for (unsigned int i = 0; members && i < members->count(); ++i) {
        if (auto* chest = dynamic_cast<Chest*>(members->objectAtIndex(i))) {
            chests.push_back(chest);
        }
    }
    return chests;
}

} // namespace

ChestGameLayerBase::~ChestGameLayerBase()
{
    // Stops any still scheduled step (slot send, shuffle, second open sound), so none of them
    // fires on a destroyed layer.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
}

void ChestGameLayerBase::setGameScene(PlaySession* scene)
{
    m_gameScene = scene;
    m_shuffleCount = 0;
    m_chestKind = 0;
    m_state = kIdle;
}

QNScene* ChestGameLayerBase::scene() { return m_gameScene ? m_gameScene->sessionScene() : nullptr; }

void ChestGameLayerBase::setChestOrigin(int chestKind, const CCPoint& point)
{
    // On a phone, a catch at (10, 320) drops its chest at (30, 290); on a tablet the bounds are 60
    // to 930 across and 60 to 700 up. The kind is stored even when no game scene is set.
    const float low = byDevice(30, 60);
    const CCPoint clamped(
        std::clamp(point.x, low, byDevice(450, 930)), std::clamp(point.y, low, byDevice(290, 700)));
    if (m_gameScene) {
        m_gameScene->queueChestDrop(clamped);
    }
    m_chestKind = chestKind;
}

bool ChestGameLayerBase::handleTouch(const CCPoint& point)
{
    // In state 2 only a hit big chest returns the round to idle. A hit small chest moves idle to
    // presenting, where every touch falls through until shuffleStep sets state 2.
    switch (m_state) {
    case kShuffled:
        if (pickBigChest(point)) {
            m_state = kIdle;
            return true;
        }
        return false;
    case kIdle:
        if (touchSmallChest(point)) {
            m_state = kPresenting;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool ChestGameLayerBase::touchSmallChest(const CCPoint& point)
{
    QNScene* play = scene();
    // No chest opens while play is paused or while any big chest is still in its group.
    if (!play || m_gameScene->isPaused()
        || !chestsIn<MaxChestActorBase>(play, ActorGroups::kMaxChest).empty()) {
        return false;
    }
    // The first small chest whose rectangle holds the point opens; it pauses play with the overlay
    // centred.
    for (ChestActorBase* chest : chestsIn<ChestActorBase>(play, ActorGroups::kChest)) {
        if (!chest->boundingRect().containsPoint(point)) {
            continue;
        }
        playSound("bgm_box.ogg");
        m_gameScene->pauseForOverlay(VisibleRect::center());
        chest->showOpenEffect();
        chest->flyToCentre();
        return true;
    }
    return false;
}

void ChestGameLayerBase::spawnBigChests()
{
    QNScene* play = scene();
    if (!play) {
        return;
    }
    // The small chests are hidden, not removed, for the round; pickBigChest shows them again.
    for (ChestActorBase* chest : chestsIn<ChestActorBase>(play, ActorGroups::kChest)) {
        if (CCNode* node = chest->getNode()) {
            node->setVisible(false);
        }
    }

    // Each draw takes its row out, so no two chests show the same reward.
    const ChestRewardTable& table = GameSetting::sharedGameSetting()->chestRewardTable;
    // A kind outside the table leaves no rows, so every chest holds nothing and the count is
    // reported.
    const std::vector<ChestReward>* rows = m_chestKind >= 0 && m_chestKind < static_cast<int>(table.size())
        ? &table[m_chestKind].rewards
        : nullptr;
    // Only the first kRowsDrawn rows take part, and negative weights count as zero.
    const size_t rowCount = rows ? std::min<size_t>(rows->size(), kRowsDrawn) : 0;
    std::array<long long, kRowsDrawn> weights {};
    for (size_t i = 0; i < rowCount; ++i) {
        weights[i] = std::max((*rows)[i].random, 0);
    }

    int empty = 0;
    for (int t = 0; t < kBigChests; ++t) {
        // At the first pool miss the row stops short of five chests; shuffleStep then skips swaps
        // whose index lies beyond the count.
        auto* chest = dynamic_cast<MaxChestActorBase*>(takeActorFromPool("MaxChestActor"));
        if (!chest) {
            report("chest round: no big chest left in its pool; %d of %d laid out", t, kBigChests);
            break;
        }
        chest->activate();
        chest->setZ(kBigChestZ);
        chest->setPosition(VisibleRect::center());
        chest->setSlotIndex(t);
        // The sum is taken afresh for each chest. Example: weights 10, 0, 30 give a sum of 40;
        // with r = 25 the running total goes 10 (not above 25), skips the 0, then reaches 40 and
        // picks the third row. That row's weight becomes 0, so the next chest draws from the first
        // row alone. Once every weight is spent, the remaining chests are counted as empty.
        long long sum = 0;
        for (long long weight : weights) {
            sum += weight;
        }
        if (sum > 0) {
            const long long r = GameRandom::next() % sum;
            long long running = 0;
            for (size_t i = 0; i < rowCount; ++i) {
                if (weights[i] <= 0) {
                    continue;
                }
                running += weights[i];
                if (running > r) {
                    const ChestReward& row = (*rows)[i];
                    chest->setRewardAmount(row.num);
                    chest->setRewardName(row.type.c_str());
                    // The row's getRandom weight stays on the chest for the second draw in
                    // pickBigChest.
                    chest->setRewardWeight(row.getRandom);
                    weights[i] = 0;
                    break;
                }
            }
        } else {
            ++empty;
        }
        chest->setAnimationIndex(kBigChestAnimation);
        play->addObject(chest);
        chest->flyToCentre();
    }
    if (empty > 0) {
        report(
            "chest round: chest kind %d has too few reward rows; %d chests hold nothing", m_chestKind, empty);
    }
    if (CCParticleSystemQuad* burst = CCParticleSystemQuad::particleWithFile(
            PlaySessionServices::shared().resolveResourceName("kaibaoxiang01.plist").c_str())) {
        burst->setPosition(VisibleRect::center());
        addChild(burst, 200);
    }
}

void ChestGameLayerBase::addGoButton()
{
    // Removes any earlier GO menu, so repeated calls never stack two of them.
    removeChildByTag(kGoTag, true);
    CCMenuItemSprite* go = CCMenuItemSprite::create(CCSprite::spriteWithFile("ui_box_go_bg.png"),
        CCSprite::spriteWithFile("ui_box_go_bg2.png"), this, menu_selector(ChestGameLayerBase::onGoPressed));
    // Without GO the round would wait forever, so it goes on as if GO had been pressed.
    if (!go) {
        report("chest round: the GO button's picture is missing; the chests are shuffled without it");
        onGoPressed(nullptr);
        return;
    }
    CCMenu* menu = CCMenu::create(go, nullptr);
    menu->setPosition(isPad() ? CCPoint(512, 250) : CCPoint(240, 100));
    addChild(menu, kGoZ, kGoTag);
}

void ChestGameLayerBase::onGoPressed(CCObject*)
{
    playSound("3secondscountdown.caf");
    removeChildByTag(kGoTag, true);
    CCArray* children = getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        // Each preview the big chests added is retagged kGoTag. Over kFlightSeconds it slides down
        // and fades to alpha 120, then sendChestsToSlots removes it along with the GO menu.
        if (node->getTag() != kPreviewTag) {
            continue;
        }
        node->setTag(kGoTag);
        node->runAction(
            CCSpawn::createWithTwoActions(CCMoveBy::create(kFlightSeconds, CCPoint(0, byDevice(-50, -100))),
                CCFadeTo::create(kFlightSeconds, 120)));
    }
    playSound("bgm_go.ogg");
    // Runs once: sendChestsToSlots unschedules itself.
    schedule(schedule_selector(ChestGameLayerBase::sendChestsToSlots), kFlightSeconds);
}

void ChestGameLayerBase::sendChestsToSlots(float)
{
    unschedule(schedule_selector(ChestGameLayerBase::sendChestsToSlots));
    // removeChildByTag takes one child per call, so the loop repeats until no node with the tag is
    // left.
    while (getChildByTag(kGoTag)) {
        removeChildByTag(kGoTag, true);
    }
    for (MaxChestActorBase* chest : chestsIn<MaxChestActorBase>(scene(), ActorGroups::kMaxChest)) {
        chest->flyToRewardSlot();
    }
    // Starts the swap count from zero for the shuffle that follows.
    m_shuffleCount = 0;
}

// The first swap runs at once; each later one is scheduled by the swap before it.
void ChestGameLayerBase::startChestShuffle() { shuffleStep(0); }

void ChestGameLayerBase::shuffleStep(float)
{
    unschedule(schedule_selector(ChestGameLayerBase::shuffleStep));
    // The count is read before the increment. Calls with n from 0 to 14 swap, fifteen in all; the
    // sixteenth call sets state 2 and schedules nothing more.
    const int n = m_shuffleCount++;
    if (n >= kSwaps) {
        m_state = kShuffled;
        return;
    }
    playSound("bgm_so.ogg");
    // b is 0 to 3, the first index c is 0 to b, and the second is b + d + 1, which is b + 1 to 4.
    // The two indices therefore always differ and never pass 4. Example: b = 1, c = 0, d = 2 swaps
    // chest 0 with chest 4.
    const int b = GameRandom::next() % 4;
    const int c = GameRandom::next() % (b + 1);
    const int d = GameRandom::next() % (4 - b);
    std::vector<MaxChestActorBase*> chests = chestsIn<MaxChestActorBase>(scene(), ActorGroups::kMaxChest);
    const size_t first = c;
    const size_t second = b + d + 1;
    // Because first is below second, this check keeps both indices inside a row shorter than five.
    if (second < chests.size()) {
        // Both positions are read before either move starts, so the pair trade places.
        const CCPoint from = chests[first]->syncPosition();
        const CCPoint to = chests[second]->syncPosition();
        chests[first]->moveToWithCallback(to, kSwapSeconds);
        chests[second]->moveToWithCallback(from, kSwapSeconds);
    }
    // Each 0.1 s swap ends before the next starts 0.12 s later.
    schedule(schedule_selector(ChestGameLayerBase::shuffleStep), kSwapInterval);
}

bool ChestGameLayerBase::pickBigChest(const CCPoint& point)
{
    // Checked here as well as in handleTouch, since this is also callable directly.
    if (m_state != kShuffled) {
        return false;
    }
    QNScene* play = scene();
    std::vector<MaxChestActorBase*> chests = chestsIn<MaxChestActorBase>(play, ActorGroups::kMaxChest);
    MaxChestActorBase* chosen = nullptr;
    for (MaxChestActorBase* chest : chests) {
        if (chest->boundingRect().containsPoint(point)) {
            chosen = chest;
            break;
        }
    }
    if (!chosen) {
        return false;
    }
    playSound("sound_OpenChest_0.mp3");
    // The second open sound follows 0.7 s later and plays once.
    schedule(schedule_selector(ChestGameLayerBase::playOpenSound), kSecondOpenSoundDelay);
    chosen->setOpened(true);
    chosen->setAnimationIndex(kOpenedAnimation);

    const MaxChestActorBase::Prize prize
        = MaxChestActorBase::drawPrize(play->objectsInGroup(ActorGroups::kMaxChest));
    // The chosen chest must outlive the others leaving play.
    chosen->retain();
    for (MaxChestActorBase* chest : chests) {
        if (chest == chosen) {
            chest->setRewardAmount(prize.amount);
            chest->setRewardName(prize.name.c_str());
        } else {
            chest->deactivate();
        }
    }
    // The group is read afresh after the deactivations, and every big chest left in it, the chosen
    // one included, is marked not alive.
    for (MaxChestActorBase* chest : chestsIn<MaxChestActorBase>(play, ActorGroups::kMaxChest)) {
        chest->setAlive(false);
    }
    for (ChestActorBase* chest : chestsIn<ChestActorBase>(play, ActorGroups::kChest)) {
        if (CCNode* node = chest->getNode()) {
            node->setVisible(true);
        }
    }
    chosen->showReward();
    // Balances the retain above once the reward is shown.
    chosen->release();
    // A hit chest means scene() was non-null, so m_gameScene is set here.
    m_gameScene->resumeGame();
    return true;
}

void ChestGameLayerBase::playOpenSound(float)
{
    // Unschedules itself, so the sound plays once per opening.
    unschedule(schedule_selector(ChestGameLayerBase::playOpenSound));
    playSound("sound_OpenChest_1.mp3");
}
