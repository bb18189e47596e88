/*
 * Drives install rewards through the shared TMMDataFetcher store. dealWithReward stores a signed
 * pending record. doReward opens a pass that sends one check per pending record whose sign holds,
 * and each loader is kept with its record in m_exchanges. A check reply either settles its record
 * or collects the record and its coins. When the last check has answered or failed,
 * rewardAfterChecking saves the collected records as paid, grants the summed coins through the
 * controller's delegate in one call, and sends one report per record. An acknowledged report marks
 * its record synchronized.
 */
#include "sdk/moregames/TMMRewardManager.h"

#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMUtil.h"
#include "sdk/moregames/TMMoreGameController.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"

#include <algorithm>

namespace {

// A pointer behind a function-local static, so sharedManager can create the manager on first use
// and purgeShared can delete it and reset the pointer.
TMMRewardManager*& theRewardManager()
{
    static TMMRewardManager* manager = nullptr;
    return manager;
}

constexpr const char* kCheckQuery = "?m=Reward&a=isreward";
constexpr const char* kReportQuery = "?m=Reward&a=reward";

} // namespace

TMMRewardManager& TMMRewardManager::sharedManager()
{
    if (!theRewardManager()) {
        theRewardManager() = new TMMRewardManager();
    }
    return *theRewardManager();
}

void TMMRewardManager::purgeShared()
{
    delete theRewardManager();
    theRewardManager() = nullptr;
}

TMMRewardManager::~TMMRewardManager() = default;

// A record whose fields changed without generateSign fails here, because its stored sign no longer
// matches the hash of its fields.
bool TMMRewardManager::validateSign(const TMMRewardRecord& record)
{
    return TMMUtil::signMatches(record.sign, record.signedText());
}

std::string TMMRewardManager::requestSignText(
    const std::string& appid, const std::string& advertiserOrRewarded)
{
    // For example appid "a1", device id "D" and advertised game "a2" give "a1,D,a2".
    return appid + "," + TMMUtil::udid() + "," + advertiserOrRewarded;
}

void TMMRewardManager::dealWithReward(
    const std::string& appid, const std::string& clickedAppid, int rewardCount)
{
    // A record for the advertised game in any state, pending, paid or settled, stops a new one
    // from being added.
    std::vector<std::shared_ptr<TMMRewardRecord>> existing
        = TMMDataFetcher::sharedFetcher().fetchRewardRecords(
            [&clickedAppid](const TMMRewardRecord& record) { return record.appid == clickedAppid; });
    if (!existing.empty()) {
        return;
    }
    addRewardRecord(appid, clickedAppid, rewardCount);
}

void TMMRewardManager::addRewardRecord(
    const std::string& appid, const std::string& clickedAppid, int rewardCount)
{
    // appid only gates the insert; the record stores the clicked game's id.
    if (appid.empty() || clickedAppid.empty() || rewardCount < 1) {
        return;
    }
    TMMDataFetcher& fetcher = TMMDataFetcher::sharedFetcher();
    std::shared_ptr<TMMRewardRecord> record = fetcher.insertRewardRecord();
    record->appid = clickedAppid;
    record->rewardcount = rewardCount;
    // The sign is taken after the fields are set; a sign taken earlier would make the record fail
    // validateSign.
    record->generateSign();
    fetcher.saveAllData();
}

void TMMRewardManager::doReward(const std::string& appid)
{
    if (m_isRewarding) {
        return;
    }
    m_isRewarding = true;
    m_rewardCount = 0;
    m_totalRequests = 0;
    std::vector<std::shared_ptr<TMMRewardRecord>> pending
        = TMMDataFetcher::sharedFetcher().fetchRewardRecords([](const TMMRewardRecord& record) {
              // Pending means not paid, not synchronized and with a positive count.
              return !record.rewarded && record.rewardcount > 0 && !record.synchronized;
          });
    // Records with a broken sign are left out of the pass but stay in the store, so each pass
    // reports them again.
    std::erase_if(pending, [](const std::shared_ptr<TMMRewardRecord>& record) {
        if (validateSign(*record)) {
            return false;
        }
        engine2d::report("more games: the install reward of game %s fails its check and is never sent",
            record->appid.c_str());
        return true;
    });
    // With nothing to check, the pass ends at once and the flag is cleared so the next doReward
    // can run.
    if (pending.empty()) {
        m_isRewarding = false;
        return;
    }
    // The total is set before the first send, so checkCompleted counts against the full number of
    // checks.
    m_totalRequests = static_cast<int>(pending.size());
    m_completedRequests = 0;
    m_completedRewardRecords.clear();
    for (const std::shared_ptr<TMMRewardRecord>& record : pending) {
        send(kCheckTag, appid, record);
    }
}

void TMMRewardManager::send(Tag tag, const std::string& appid, const std::shared_ptr<TMMRewardRecord>& record)
{
    // Check and report differ only in their query; both are signed over the publishing appid, the
    // device id and the advertised game's id.
    const std::string url
        = joinUrl(serverAddress(Server::CrossPromotion), tag == kCheckTag ? kCheckQuery : kReportQuery) + "&"
        + TMMUtil::parameters(appid) + "&advertiserid=" + engine2d::HttpClient::percentEncode(record->appid)
        + "&sign=" + std::to_string(TMMUtil::sign(requestSignText(appid, record->appid)));
    auto loader = TMMJSONLoader::requestWithURL(url, this);
    loader->setTimeOutSeconds(kTimeoutSeconds);
    loader->setTag(tag);
    loader->setUserInfo({ appid, record->appid });
    // The raw pointer is taken before the unique_ptr moves into m_exchanges, which owns the loader
    // while it runs.
    TMMJSONLoader* started = loader.get();
    m_exchanges.push_back({ std::move(loader), record });
    started->start();
}

TMMRewardManager::Exchange TMMRewardManager::take(TMMJSONLoader* loader)
{
    // A loader that is not in flight gives an empty Exchange, which both callbacks treat as
    // nothing to do.
    auto found = std::find_if(m_exchanges.begin(), m_exchanges.end(),
        [loader](const Exchange& exchange) { return exchange.loader.get() == loader; });
    if (found == m_exchanges.end()) {
        return {};
    }
    Exchange exchange = std::move(*found);
    m_exchanges.erase(found);
    return exchange;
}

void TMMRewardManager::JSONLoaderDidLoad(TMMJSONLoader* loader, const Json::Value& result)
{
    // The loader goes when this returns.
    Exchange exchange = take(loader);
    if (!exchange.loader) {
        return;
    }
    // Only checks count toward ending the pass; reports are not counted.
    if (exchange.loader->tag() == kCheckTag) {
        // The first userInfo entry is the publishing appid that send stored.
        checkRewardSucceed(result, exchange.record, exchange.loader->userInfo().front());
        checkCompleted();
    } else if (exchange.loader->tag() == kReportTag) {
        updateRewardSucceed(result, *exchange.record);
    }
}

void TMMRewardManager::JSONLoaderDidFailedLoad(TMMJSONLoader* loader, const TMMJSONLoaderError& error)
{
    Exchange exchange = take(loader);
    if (!exchange.loader) {
        return;
    }
    engine2d::report("more games: the install %s of game %s failed (%s)",
        exchange.loader->tag() == kCheckTag ? "check" : "report", exchange.record->appid.c_str(),
        error.description.empty() ? error.domain.c_str() : error.description.c_str());
    // A failed check still counts, so the pass can end; its record stays pending for a later pass.
    if (exchange.loader->tag() == kCheckTag) {
        checkCompleted();
    }
}

void TMMRewardManager::checkRewardSucceed(
    const Json::Value& result, const std::shared_ptr<TMMRewardRecord>& record, const std::string& appid)
{
    // The reply must carry string rewarded and sign fields, and the sign must cover the publishing
    // appid and the rewarded value; anything else leaves the record untouched.
    if (!result.isObject() || !result["rewarded"].isString() || !result["sign"].isString()
        || !TMMUtil::signMatches(
            result["sign"].asString(), requestSignText(appid, result["rewarded"].asString()))) {
        engine2d::report("more games: the install check of game %s has a bad reply; it stays pending",
            record->appid.c_str());
        return;
    }
    // "0" sends the record to be paid: its coins join the pass total and it waits for the grant.
    if (result["rewarded"].asString() == "0") {
        m_rewardCount += static_cast<int>(record->rewardcount);
        m_completedRewardRecords.push_back(record);
        return;
    }
    // Any other rewarded value settles the record without coins; it is re-signed and saved so
    // later passes skip it.
    record->rewarded = true;
    record->synchronized = true;
    record->generateSign();
    TMMDataFetcher::sharedFetcher().saveAllData();
}

void TMMRewardManager::checkCompleted()
{
    // For example, three checks end the pass on the third call, whatever each outcome was.
    if (++m_completedRequests < m_totalRequests) {
        return;
    }
    rewardAfterChecking();
    // The flag is cleared only after rewardAfterChecking, so a doReward called from inside the
    // grant is still refused.
    m_isRewarding = false;
}

void TMMRewardManager::rewardAfterChecking()
{
    TMMoreGameController* controller = TMMoreGameController::sharedController();
    // The list is moved out so it starts empty for the next pass, whichever branch returns below.
    std::vector<std::shared_ptr<TMMRewardRecord>> paid = std::move(m_completedRewardRecords);
    m_completedRewardRecords.clear();
    if (paid.empty()) {
        return;
    }
    // These records were never marked, so they stay pending and a later pass checks and collects
    // them again.
    if (!controller || !controller->delegate()) {
        // Nobody to take the coins: the records wait for a later pass.
        engine2d::report("more games: %d coins of install rewards wait; no one takes them", m_rewardCount);
        return;
    }
    if (!controller->delegate()->keepsVirtualCurrency()) {
        engine2d::report(
            "more games: %d coins of install rewards wait until the game keeps its coins", m_rewardCount);
        return;
    }
    // Marked paid and saved before the coins move: a kill between the two
    // loses the grant but can never pay it again at the next start.
    for (const std::shared_ptr<TMMRewardRecord>& record : paid) {
        // Each flag change needs a new sign, or validateSign would reject the record on the next
        // pass.
        record->rewarded = true;
        record->generateSign();
    }
    TMMDataFetcher& fetcher = TMMDataFetcher::sharedFetcher();
    // A store that could not be opened at all lives in memory for this run
    // only, records and marks alike.
    if (!fetcher.saveAllData() && fetcher.isPersistent()) {
        // Unmarked, they are paid by a later pass whose save succeeds.
        for (const std::shared_ptr<TMMRewardRecord>& record : paid) {
            record->rewarded = false;
            record->generateSign();
        }
        engine2d::report(
            "more games: %d coins of install rewards wait; their records cannot be saved", m_rewardCount);
        return;
    }
    // m_rewardCount is the sum over the cleared records; for example, records of 5 and 10 grant 15
    // in one call.
    controller->delegate()->rewardVirtualCurrency(m_rewardCount);
    for (const std::shared_ptr<TMMRewardRecord>& record : paid) {
        // Reports are sent with the controller's appid, not with the appid the pass was started
        // with.
        send(kReportTag, controller->appid(), record);
    }
}

void TMMRewardManager::updateRewardSucceed(const Json::Value& result, TMMRewardRecord& record)
{
    // Only a string result of "1" marks the record synchronized; otherwise it stays paid but not
    // synchronized.
    if (!result.isObject() || !result["result"].isString() || result["result"].asString() != "1") {
        engine2d::report("more games: the payment of game %s was not acknowledged", record.appid.c_str());
        return;
    }
    record.synchronized = true;
    record.generateSign();
    TMMDataFetcher::sharedFetcher().saveAllData();
}
