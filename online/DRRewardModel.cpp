#include "online/DRRewardModel.h"

#include "engine2d/platform/Report.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishGroup.h"
#include "game/fish/JadePerchActor.h"
#include "game/fish/SpecialFishManage.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/WeaponManager.h"
#include "online/DRDBManager.h"
#include "online/DRDataRequest.h"
#include "online/DRFreeWeaponController.h"

#include <algorithm>

namespace {

DRRewardModel* g_currentModel = nullptr;

// A prize of fish or starfish beyond this many is taken as this many: the
// field holds no more.
constexpr int kMaxFishPrize = 10;

// The id of the last owed prize the settings hold.
const char* const kSettledPrizeKey = "DRSettledPrize";

// The player's stock a prize kind is paid into (the settings keep these),
// or null for the other kinds.
using StockAddition = int (PlayerActorBase::*)(int);
StockAddition stockFor(int rewardType)
{
    switch (rewardType) {
    case DRPrize::kGems: return &PlayerActorBase::addGems;
    case DRPrize::kEnhancedShells: return &PlayerActorBase::addStrengthen;
    case DRPrize::kFogShells: return &PlayerActorBase::addToxicFog;
    default: return nullptr;
    }
}

const char* prizeEventName(int rewardType)
{
    switch (rewardType) {
    case DRPrize::kGems: return "抽中宝石";
    case DRPrize::kTryAgain: return "抽中再来一次";
    case DRPrize::kGemFish: return "抽中宝石鱼";
    case DRPrize::kGoldenFish: return "抽中黄金鱼";
    case DRPrize::kStarfish: return "抽中海星";
    case 60: return "抽中7级免费炮";
    case 70: return "抽中6级免费炮";
    case 80: return "抽中5级免费炮";
    case 90: return "抽中4级免费炮";
    case 100: return "抽中3级免费炮";
    case 110: return "抽中2级免费炮";
    case 120: return "抽中1级免费炮";
    case DRPrize::kFreeCannonLevel10: return "抽中10级免费炮";
    case DRPrize::kCoins: return "抽中金币";
    case DRPrize::kEnhancedShells: return "抽中强化弹";
    case DRPrize::kFogShells: return "抽中迷雾弹";
    default: return "";
    }
}

} // namespace

DRRewardModel::DRRewardModel() { g_currentModel = this; }

DRRewardModel::~DRRewardModel()
{
    if (g_currentModel == this) {
        g_currentModel = nullptr;
    }
}

DRRewardModel* DRRewardModel::sharedModel()
{
    if (g_currentModel) {
        return g_currentModel;
    }
    static DRRewardModel* fallback = [] {
        // Made without becoming the current model.
        DRRewardModel* model = new DRRewardModel();
        g_currentModel = nullptr;
        return model;
    }();
    return fallback;
}

void DRRewardModel::setup(int days, std::int32_t date, int chestsOpened, int storedChestCount)
{
    m_rewardDays = days;
    m_rewardDate = date;
    if (days < 1) {
        return;
    }
    int table = 0;
    int defaultCount = 1;
    m_chestType = kCopper;
    if (days >= 6) {
        table = 2;
        defaultCount = 3;
        m_chestType = kGold;
    } else if (days >= 3) {
        table = 1;
        defaultCount = 2;
        m_chestType = kSilver;
    }
    m_chestCount = storedChestCount == -1 ? defaultCount : storedChestCount;
    // The board has its places and no more.
    m_chestLeft = std::clamp(m_chestCount - chestsOpened, 0, m_boxCount);
    DRChest& chest = DRDataRequest::sharedRequest().getChest();
    const DRChestTables tables = chest.getChestTables();
    const DRChestTables& source = tables.size() == chest.builtInTables().size() ? tables : chest.builtInTables();
    m_lists = source[table];
}

DRPrize DRRewardModel::drawPrize(int listNumber)
{
    const DRPrize nothing;
    if (listNumber < 1 || listNumber > 3) {
        return nothing;
    }
    DRPrizeList& list = m_lists.lists[listNumber - 1];
    long long sum = 0;
    for (const DRPrizeEntry& entry : list) {
        sum += std::max(0, entry.randnum);
    }
    if (sum <= 0) {
        return nothing;
    }
    const long long r = GameRandom::next() % sum;
    long long total = 0;
    for (DRPrizeEntry& entry : list) {
        if (entry.randnum <= 0) {
            continue;
        }
        total += entry.randnum;
        if (r >= total) {
            continue;
        }
        if (entry.prizes.empty()) {
            return nothing;
        }
        DRPrize& last = entry.prizes.back();
        if (last.rewardType != DRPrize::kSpent) {
            const DRPrize prize = last;
            last = { DRPrize::kSpent, 0 };
            return prize;
        }
        const int others = static_cast<int>(entry.prizes.size()) - 1;
        return others > 0 ? entry.prizes[static_cast<std::size_t>(GameRandom::next() % others)] : last;
    }
    return nothing;
}

void DRRewardModel::applyPrize(const DRPrize& prize) { pay(prize, false); }

bool DRRewardModel::canOpenChest() const
{
    return m_chestLeft > 0 && PlayerActorBase::sharedPlayerActor()->keepsPlayerRecord();
}

DRPrize DRRewardModel::openChest()
{
    if (!canOpenChest()) {
        return {};
    }
    m_chestLeft -= 1;
    m_openChestNum += 1;
    m_boardOpened += 1;
    const DRPrize prize = drawPrize(m_boardOpened == 1 ? 1 : 2);
    pay(prize, true);
    return prize;
}

void DRRewardModel::pay(const DRPrize& prize, bool withProgress)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int amount = prize.rewardNum;
    // Everything the prize leaves to keep goes into one commit with the
    // player's record and the opening's progress: the coins and free cannons
    // themselves, a gem or shell prize as owed. A kill can neither offer the
    // chest again nor take back its prize.
    if (const int cannonLevel = DRPrize::freeCannonLevel(prize.rewardType); cannonLevel != 0) {
        DRFreeWeaponController::sharedController().grantFreeWeapon(cannonLevel, amount);
    }
    if (prize.rewardType == DRPrize::kTryAgain) {
        // The chest just opened comes back and the extra chests are added,
        // as far as closed places remain on the board.
        const int room = std::max(0, m_boxCount - m_boardOpened - m_chestLeft);
        const int gained = std::min(std::max(0, amount) + 1, room);
        if (gained > 0) {
            m_chestLeft += gained;
            m_chestCount += gained - 1;
            m_openChestNum -= 1;
        }
    } else if (prize.rewardType == DRPrize::kCoins) {
        player->changeCoins(PlayerActorBase::CoinSource::Chest, amount);
    } else if (stockFor(prize.rewardType)) {
        DRDBManager::writePendingPrize(prize, getIntegerSetting(kSettledPrizeKey, 0));
    }
    if (withProgress) {
        DRDBManager::writeDRRecord(m_rewardDays, m_rewardDate, m_chestCount, m_chestCount - m_chestLeft);
        DRDBManager::writeDRRecordDetail(m_chestType, m_boxCount, m_rewardDate);
    }
    DRFreeWeaponController::sharedController().saveFreeWeapons();
    if (!player->savePlayerRecord()) {
        CorrinDBManager::sharedManager()->saveAllData();
    }
    // Only what that commit kept is paid into the settings.
    settlePendingPrizes();

    // Fish live in the sea only; a kill takes them with it.
    switch (prize.rewardType) {
    case DRPrize::kGemFish: {
        SpecialFishManage* special = SpecialFishManage::sharedSpecialFishManage();
        if (special->getState() == SpecialFishManage::kCounting && JadePerchActor::getLiveCount() == 0) {
            if (BaseFishActorBase* fish = special->spawnJadePerch()) {
                m_gemFishPos = fish->getPosition();
            }
        }
        break;
    }
    case DRPrize::kGoldenFish:
        if (FishGroup::getGoldenGroupCount() == 0) {
            m_goldenFishPos = FishGroup::createGoldenFishGroup(std::clamp(amount, 1, kMaxFishPrize));
        }
        break;
    case DRPrize::kStarfish:
        m_starfishCount = std::clamp(amount, 0, kMaxFishPrize);
        break;
    default:
        break;
    }
    std::map<std::string, std::string> parameters = playerBandParameters(*player);
    parameters["抽中的奖品个数"] = std::to_string(amount);
    AnalyticsPort::shared().logEvent(prizeEventName(prize.rewardType), parameters);
}

void DRRewardModel::settlePendingPrizes()
{
    const std::vector<DRDBManager::PendingPrize> owed = DRDBManager::pendingPrizes();
    if (owed.empty()) {
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    int settled = getIntegerSetting(kSettledPrizeKey, 0);
    for (const DRDBManager::PendingPrize& pending : owed) {
        if (pending.id <= settled) {
            continue;
        }
        if (const StockAddition add = stockFor(pending.prize.rewardType)) {
            (player->*add)(pending.prize.rewardNum);
        } else {
            engine2d::report("daily reward: an owed prize of kind %d is not a stock; it is dropped",
                pending.prize.rewardType);
        }
        settled = pending.id;
    }
    setIntegerSetting(kSettledPrizeKey, settled);
    // The stocks and the id reach the file in one write; only then are the
    // owed prizes forgotten. A kill before that write pays them at the next
    // start, one after it finds them settled.
    if (synchronizeSettings()) {
        DRDBManager::removePendingPrizes(settled);
    }
}

int DRRewardModel::pickJackpot(int opened)
{
    const int closed = m_boxCount - opened;
    if (opened < 0 || closed < 1) {
        return 0;
    }
    return opened + GameRandom::next() % closed + 1;
}

void DRRewardModel::releaseStarfish()
{
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        for (int i = 0; i < m_starfishCount; ++i) {
            scene->launchStarfishFan();
        }
    }
    m_starfishCount = 0;
}

void DRRewardModel::switchCannon(int cannonLevel)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int current = player->getCannonLevel();
    if (current == 8 || current == 9) {
        return;
    }
    player->releaseFreeCannon(current);
    player->setCannonLevel(cannonLevel);
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        if (WeaponManager* weapons = scene->getWeaponManager()) {
            weapons->changeCannon(cannonLevel);
        }
    }
    player->applyFreeCannon();
}
