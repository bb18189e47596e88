/*
 * Keeps one more-games manager per process and merges the server's ad list into the store.
 * initializeWithAppID makes the manager once. Its constructor first drops a store left by another
 * library version, then reads or makes the publisher record, then reads the ads, works out their
 * rewards and starts missing icon downloads. praseData checks the reply's "appinfo" and each
 * "adlist" entry on its own. It updates, inserts or deletes store records through the shared
 * TMMDataFetcher and saves after each change. It does not refresh adArray;
 * readADDataFromLocalDatebase must be called again to see the merged list and its rewards.
 */
#include "sdk/moregames/TMMAdDataManager.h"

#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMUtil.h"

#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The one manager pointer, held in a function-local static. initializeWithAppID sets it and
// purgeShared deletes and nulls it; sharedManager returns null before the first
// initializeWithAppID.
TMMAdDataManager*& theAdDataManager()
{
    static TMMAdDataManager* manager = nullptr;
    return manager;
}

// The keys of an "adlist" entry; each must be text.
constexpr const char* kAdKeys[] = { "appid", "appname", "pos", "appimg", "directlink", "rate", "description",
    "rewardcoins", "price", "currency", "sign" };
// The keys of the "appinfo" object; each must be text.
constexpr const char* kPublisherKeys[] = { "appid", "incentive", "currencyname", "currencyrate", "sign" };

// A value from a reply for a log line: its text, or "(null)".
std::string shownValue(const Json::Value& object, const char* key)
{
    if (!object.isObject() || !object[key].isString()) {
        return TMMUtil::kNullText;
    }
    return object[key].asString();
}

// True only when every one of the count keys holds a string; a missing key reads as a null value
// and fails.
bool allKeysText(const Json::Value& object, const char* const* keys, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!object[keys[i]].isString()) {
            return false;
        }
    }
    return true;
}

// Whether the fields joined with "," hash to the object's "sign"; a mismatch
// is one line on the log.
bool replySignHolds(const Json::Value& object, std::initializer_list<const char*> fields)
{
    // Joins the field values in the given order, for example "1", "42" and "10" become "1,42,10";
    // that text is what the sign must match.
    std::string text;
    for (const char* field : fields) {
        text += (text.empty() ? "" : ",") + object[field].asString();
    }
    const std::string sign = object["sign"].asString();
    if (TMMUtil::signMatches(sign, text)) {
        return true;
    }
    // The client's own hash of the joined text goes on the log next to the sign that was received.
    engine2d::report("TMM: sign is invalid, appid = %s, sign from service is %s, calculate by client is %ld",
        shownValue(object, "appid").c_str(), sign.c_str(), static_cast<long>(TMMUtil::sign(text)));
    return false;
}

} // namespace

TMMAdDataManager& TMMAdDataManager::initializeWithAppID(const std::string& appId)
{
    // Only the first call uses appId; later calls return the existing manager unchanged.
    if (!theAdDataManager()) {
        theAdDataManager() = new TMMAdDataManager(appId);
    }
    return *theAdDataManager();
}

TMMAdDataManager* TMMAdDataManager::sharedManager() { return theAdDataManager(); }

void TMMAdDataManager::purgeShared()
{
    // Nulled after deletion so the next initializeWithAppID builds a fresh manager.
    delete theAdDataManager();
    theAdDataManager() = nullptr;
}

TMMAdDataManager::TMMAdDataManager(const std::string& appId)
    : m_appid(appId)
{
    // The order matters. checkSDKUpdate may delete the store file, so it runs before anything
    // reads it. The publisher is read before the ads because processData takes the incentive and
    // rate from it.
    checkSDKUpdate();
    readPublisherInfoFromLocalDatebase();
    readADDataFromLocalDatebase();
}

void TMMAdDataManager::checkSDKUpdate()
{
    engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
    std::string version;
    // A matching saved version leaves everything as it is. A missing or different one deletes the
    // store and forgets the stored list version, because that version described the deleted list.
    if (defaults.stringForKey(kCurrentLocalVersionKey, version) && version == kLibraryVersion) {
        return;
    }
    cleanUpAdData();
    defaults.removeObjectForKey(kListVersionKey);
    defaults.setString(kCurrentLocalVersionKey, kLibraryVersion);
    defaults.synchronize();
}

void TMMAdDataManager::cleanUpAdData()
{
    const std::string path = TMMDataFetcher::storePath();
    // Both the store file and its "-journal" companion go; a missing file makes std::remove fail,
    // and that is ignored.
    for (const std::string& file : { path, path + "-journal" }) {
        std::remove(file.c_str());
    }
}

void TMMAdDataManager::readPublisherInfoFromLocalDatebase()
{
    TMMDataFetcher& fetcher = TMMDataFetcher::sharedFetcher();
    std::vector<std::shared_ptr<TMMPublisher>> publishers = fetcher.fetchPublishers();
    // When several publisher records are stored, the last one fetched is used.
    if (!publishers.empty()) {
        m_publisher = publishers.back();
        return;
    }
    // With no record, a new one carrying only this app's id is made and saved at once.
    m_publisher = fetcher.insertPublisher();
    m_publisher->appid = m_appid;
    fetcher.saveAllData();
}

void TMMAdDataManager::readADDataFromLocalDatebase()
{
    m_adArray = TMMDataFetcher::sharedFetcher().fetchAds();
    // Rewards are worked out only when there are ads to work them out for.
    if (!m_adArray.empty()) {
        processData();
    }
    // Each ad with an image URL but no icon starts its download here.
    for (const std::shared_ptr<TMMAdObject>& ad : m_adArray) {
        ad->downloadIconIfNeeded();
    }
}

int TMMAdDataManager::rewardCoins(double rate, double rewardcoins)
{
    // Example: rate 10 and rewardcoins 2.75 give 27.5, truncated to 27; rate 500 and 3 give 1500,
    // capped to 999.
    double coins = std::trunc(rate * rewardcoins);
    // Also the answer for a product too large for an integer.
    if (!(coins < kMaxRewardCoins)) {
        return kMaxRewardCoins;
    }
    // A negative product gives 0 coins.
    return coins > 0 ? static_cast<int>(coins) : 0;
}

void TMMAdDataManager::processData()
{
    // An ad shows a reward only when the publisher has a nonzero incentive, a positive rate and
    // the ad a positive rewardcoins. Otherwise showRewardInfo is cleared and rewardCount keeps its
    // last value.
    const double rate = m_publisher ? m_publisher->currencyrate : 0.0;
    const bool rewards = m_publisher && m_publisher->incentive != 0 && rate > 0;
    for (const std::shared_ptr<TMMAdObject>& ad : m_adArray) {
        if (rewards && ad->rewardcoins > 0) {
            ad->showRewardInfo = true;
            ad->rewardCount = rewardCoins(rate, ad->rewardcoins);
        } else {
            ad->showRewardInfo = false;
        }
    }
}

// With no publisher record there is no more-games panel.
bool TMMAdDataManager::moreGameEnabled() const { return m_publisher && m_publisher->platformstatus; }

void TMMAdDataManager::updatePlatformstatus(bool enabled)
{
    // Without a publisher record nothing is stored.
    if (!m_publisher) {
        return;
    }
    m_publisher->platformstatus = enabled;
    TMMDataFetcher::sharedFetcher().saveAllData();
}

void TMMAdDataManager::praseData(const Json::Value& reply, const std::string& currentAppId)
{
    // A reply that is not an object changes nothing.
    if (!reply.isObject()) {
        engine2d::report("TMM: the ad list is not an object");
        return;
    }
    // The two halves are independent: a refused appinfo does not stop the ad list being merged.
    prasePublisher(reply["appinfo"]);
    praseADlist(reply["adlist"], currentAppId);
}

bool TMMAdDataManager::prasePublisher(const Json::Value& appinfo)
{
    if (!appinfo.isObject()) {
        engine2d::report("TMM: the ad list has no appinfo");
        return false;
    }
    if (!allKeysText(appinfo, kPublisherKeys, std::size(kPublisherKeys))) {
        engine2d::report("TMM: invalid appinfo, appid = %s", shownValue(appinfo, "appid").c_str());
        return false;
    }
    // An appinfo naming another app is refused even when its sign holds.
    if (appinfo["appid"].asString() != m_appid) {
        engine2d::report("TMM: appinfo of another game, appid = %s", appinfo["appid"].asString().c_str());
        return false;
    }
    // The sign covers only incentive, appid and currencyrate, in that order; currencyname is taken
    // unsigned.
    if (!replySignHolds(appinfo, { "incentive", "appid", "currencyrate" })) {
        return false;
    }
    m_publisher->incentive = TMMUtil::integerValue(appinfo["incentive"].asString());
    m_publisher->appid = appinfo["appid"].asString();
    m_publisher->currencyname = appinfo["currencyname"].asString();
    m_publisher->currencyrate = static_cast<double>(TMMUtil::integerValue(appinfo["currencyrate"].asString()));
    // Saved at once, but the reward flags in adArray keep their old values until the ads are read
    // again.
    TMMDataFetcher::sharedFetcher().saveAllData();
    return true;
}

bool TMMAdDataManager::validateAdData(const Json::Value& entry)
{
    if (!entry.isObject()) {
        engine2d::report("TMM: invalid argument, an entry is not an object");
        return false;
    }
    if (!allKeysText(entry, kAdKeys, std::size(kAdKeys))) {
        engine2d::report("TMM: invalid argument, appid = %s", shownValue(entry, "appid").c_str());
        return false;
    }
    // An entry's sign covers appid, currency, pos and price, in that order.
    return replySignHolds(entry, { "appid", "currency", "pos", "price" });
}

void TMMAdDataManager::praseADlist(const Json::Value& list, const std::string& currentAppId)
{
    if (!list.isArray()) {
        engine2d::report("TMM: the ad list has no adlist array; the stored games stay");
        return;
    }
    // Example: a list of 130 entries merges only the first 100 and logs one line.
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(list.size(), kMaxAds);
    if (list.size() > kMaxAds) {
        engine2d::report("TMM: the ad list has %u entries; those past %zu are ignored", list.size(), kMaxAds);
    }
    // The ads read before this merge, by app_id; if two share an id, emplace keeps the first.
    std::map<std::string, std::shared_ptr<TMMAdObject>> stored;
    for (const std::shared_ptr<TMMAdObject>& ad : m_adArray) {
        stored.emplace(ad->app_id, ad);
    }
    std::set<std::string> listed;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& entry = list[i];
        if (!entry.isObject() || !entry["appid"].isString()) {
            engine2d::report("TMM: invalid argument, appid = %s", shownValue(entry, "appid").c_str());
            continue;
        }
        const std::string appid = entry["appid"].asString();
        // Recorded before the entry's check, so a stored game whose new entry fails validation
        // keeps its old data and is not deleted below.
        listed.insert(appid);
        // A stored game is updated even when it is the current app; a new entry for the current
        // app is never inserted.
        auto found = stored.find(appid);
        if (found != stored.end()) {
            modifyADObject(entry, *found->second);
        } else if (appid != currentAppId) {
            // A game listed twice is stored once: the later entry updates it.
            if (std::shared_ptr<TMMAdObject> ad = insertADObject(entry)) {
                stored.emplace(appid, ad);
            }
        }
    }
    TMMDataFetcher& fetcher = TMMDataFetcher::sharedFetcher();
    // Only ads read before the merge are candidates, so ones inserted above are never deleted
    // here. An empty "adlist" array deletes every stored ad, each saved as it goes.
    for (const std::shared_ptr<TMMAdObject>& ad : m_adArray) {
        if (!listed.count(ad->app_id)) {
            fetcher.deleteAd(ad);
            fetcher.saveAllData();
        }
    }
}

std::shared_ptr<TMMAdObject> TMMAdDataManager::insertADObject(const Json::Value& entry)
{
    if (!validateAdData(entry)) {
        return nullptr;
    }
    TMMDataFetcher& fetcher = TMMDataFetcher::sharedFetcher();
    // A new game's counters start at "0".
    std::shared_ptr<TMMAdObject> ad = fetcher.insertAd();
    praseADObject(entry, *ad);
    ad->displayed = "0";
    ad->clicked = "0";
    fetcher.saveAllData();
    return ad;
}

void TMMAdDataManager::modifyADObject(const Json::Value& entry, TMMAdObject& ad)
{
    if (!validateAdData(entry)) {
        return;
    }
    praseADObject(entry, ad);
    TMMDataFetcher::sharedFetcher().saveAllData();
}

void TMMAdDataManager::praseADObject(const Json::Value& entry, TMMAdObject& ad)
{
    // Every value is read from text that validateAdData has checked. The image URL is set last,
    // and that setter may start the icon download.
    ad.app_id = entry["appid"].asString();
    ad.app_name = entry["appname"].asString();
    ad.sort_index = TMMUtil::integerValue(entry["pos"].asString());
    ad.app_link = entry["directlink"].asString();
    ad.rate = TMMUtil::doubleValue(entry["rate"].asString());
    ad.app_description = entry["description"].asString();
    ad.rewardcoins = TMMUtil::doubleValue(entry["rewardcoins"].asString());
    ad.price = TMMUtil::doubleValue(entry["price"].asString());
    ad.currency = TMMUtil::integerValue(entry["currency"].asString());
    ad.setImage_url(entry["appimg"].asString());
}
