/*
 * Decides which fish a net catches and keeps the per-stage odds that decision reads. On stage
 * entry, initWithScene applies the built-in odds, then reads the enciphered cache file; if nothing
 * can be read, it writes the default document and reads again. It then asks the online port for
 * the server's odds version. onLoaded compares that version with the cached one, starts a download
 * when the server's is newer, and applies the cached document. A download that passes validation
 * is only written to the cache. m_scenes and the game settings' expectations hold what is in
 * force, and judgeCatchFishes reads the current stage's row.
 */
#include "game/fish/FishNetCollideHandler.h"

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/GameSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr float kSwingStep = 0.0044879895f; // 2π / 1400
constexpr int kListLength = 15; // entries of a list read from a document

// Built once, on the first call, and copied into the built-in odds of every stage.
const std::vector<float>& defaultExpectations()
{
    static const std::vector<float> values
        = { 3.75f, 3.75f, 3.33f, 3.33f, 3.33f, 2.734f, 2.343f, 2.4605f, 2.12f, 2.0f, 1.0f, 1.0f, 1.0f };
    return values;
}

// The built-in odds of a stage; stages other than 1 to 3 take the last row.
FishNetCollideHandler::SceneOdds builtInOdds(int scene)
{
    FishNetCollideHandler::SceneOdds odds;
    odds.kengdie = 0.05f;
    // For example, stages 1 and 2 give 0.92 and stage 3 gives 0.87, while 0 or 4 falls through to
    // 0.8.
    odds.huibaobi = scene == 1 || scene == 2 ? 0.92f : scene == 3 ? 0.87f : 0.8f;
    odds.parA = 0.3f;
    odds.parOmiga = kSwingStep;
    odds.fishExpection = defaultExpectations();
    return odds;
}

// The swing runs slower on the later stages.
float swingDivisor(int scene) { return scene == 2 ? 2.0f : scene == 3 ? 5.0f : 1.0f; }

// The keys of a stage's values carry its number, but for the first stage;
// the switches carry it always ("beTestScene1").
std::string key(const char* name, int scene)
{
    // For example, key("huibaobi", 1) is "huibaobi", while key("huibaobi", 2) is "huibaobi2".
    return scene == 1 ? std::string(name) : std::string(name) + std::to_string(scene);
}

std::string switchKey(int scene) { return "beTestScene" + std::to_string(scene); }

FishNetCollideHandler::SceneOdds readSceneOdds(const CDictionaryDataGather& document, int scene)
{
    FishNetCollideHandler::SceneOdds builtIn = builtInOdds(scene);
    FishNetCollideHandler::SceneOdds odds;
    // The switch defaults to 0, so a document without it leaves the catch model off for that
    // stage; each scalar below takes the built-in value as its default.
    odds.beTestScene = document.GetInt(switchKey(scene).c_str(), 0);
    odds.huibaobi = static_cast<float>(document.GetDouble(key("huibaobi", scene).c_str(), builtIn.huibaobi));
    odds.kengdie = static_cast<float>(document.GetDouble(key("kengdie", scene).c_str(), builtIn.kengdie));
    odds.parA = static_cast<float>(document.GetDouble(key("parA", scene).c_str(), builtIn.parA));
    odds.parOmiga = static_cast<float>(document.GetDouble(key("parOmiga", scene).c_str(), builtIn.parOmiga));
    std::string list = key("fishExpection", scene);
    // The list is always read as kListLength entries, each with 1.0 as its default, however long
    // the document's list is.
    for (int i = 0; i < kListLength; ++i) {
        odds.fishExpection.push_back(static_cast<float>(document.GetArrayDouble(list.c_str(), i, 1.0)));
    }
    return odds;
}

// Where each value keeps the catch formulas meaningful: the no-catch chance
// is a probability below 1 (the ratio divides by 1 - k); the payout ratio is
// a share of what was spent and the swing never takes it below 0; a swing
// step beyond a full turn only repeats a smaller one; an expectation gives a
// chance in ten-thousandths that must stay a whole number; the switch is a
// flag.
const char* sceneOddsProblem(const FishNetCollideHandler::SceneOdds& odds)
{
    auto within = [](float value, float low, float high) {
        return std::isfinite(value) && value >= low && value <= high;
    };
    if (odds.beTestScene != 0 && odds.beTestScene != 1) {
        return "beTestScene";
    }
    // kengdie must lie in [0, 1): at 1 the ratio's divisor 1 - kengdie would be zero.
    if (!within(odds.kengdie, 0.0f, 1.0f) || odds.kengdie >= 1.0f) {
        return "kengdie";
    }
    if (!within(odds.huibaobi, 0.0f, 1.0f)) {
        return "huibaobi";
    }
    // With huibaobi 0.8, parA may be at most 0.8, so at a swing of -1 the ratio's numerator 0.8 -
    // 0.8 is still 0.
    if (!within(odds.parA, 0.0f, odds.huibaobi)) {
        return "parA";
    }
    if (!within(odds.parOmiga, 0.0f, 2.0f * std::numbers::pi_v<float>)) {
        return "parOmiga";
    }
    for (float expectation : odds.fishExpection) {
        if (!within(expectation, 0.0f, 10000.0f)) {
            return "fishExpection";
        }
    }
    return nullptr;
}

// Writes a stage's built-in values under the same keys readSceneOdds reads, with the switch off.
void appendDefaultScene(CDictionaryDataGather& document, int scene)
{
    FishNetCollideHandler::SceneOdds odds = builtInOdds(scene);
    document.SetInt(switchKey(scene).c_str(), 0);
    document.SetDouble(key("huibaobi", scene).c_str(), odds.huibaobi);
    document.SetDouble(key("kengdie", scene).c_str(), odds.kengdie);
    document.SetDouble(key("parA", scene).c_str(), odds.parA);
    document.SetDouble(key("parOmiga", scene).c_str(), odds.parOmiga);
    std::string list = key("fishExpection", scene);
    for (float expectation : odds.fishExpection) {
        document.AppendArrayDouble(list.c_str(), expectation);
    }
}

} // namespace

FishNetCollideHandler* FishNetCollideHandler::sharedFishNetCollideHandler()
{
    // A function-local static: it is made on the first call and destroyed at exit.
    static FishNetCollideHandler handler;
    return &handler;
}

FishNetCollideHandler::FishNetCollideHandler()
{
    // The loaders' table must outlive the shared handler, whose request is
    // taken out of it when the handler goes at exit.
    JSONLoaderCPP::loaderCount();
}

FishNetCollideHandler::~FishNetCollideHandler()
{
    // The download's callback captures this handler, so the transfer is cancelled before the
    // handler goes.
    if (m_download) {
        m_download->cancel();
    }
}

FishNetCollideHandler::SceneOdds FishNetCollideHandler::getSceneOdds(int scene) const
{
    // A scene outside 1 to 3 reads row 0, for example getSceneOdds(7) returns stage 1's odds.
    return m_scenes[scene >= 1 && scene <= 3 ? scene - 1 : 0];
}

void FishNetCollideHandler::setSceneOdds(int scene, const SceneOdds& odds)
{
    if (scene >= 1 && scene <= 3) {
        m_scenes[scene - 1] = odds;
    }
}

std::string FishNetCollideHandler::cacheFilePath() { return getLibraryPath() + "/Caches/" + kCacheFileName; }

std::string FishNetCollideHandler::defaultOddsDocument()
{
    CDictionaryDataGather document;
    // Version -1 marks the built-in document, so in onLoaded any positive server version counts as
    // newer than a cache holding only the defaults.
    document.SetInt("version", -1);
    for (int scene = 1; scene <= 3; ++scene) {
        appendDefaultScene(document, scene);
        if (scene == 2) {
            document.SetInt("Scene3OddsNum", 1);
        }
    }
    std::string text;
    document.ToString(text);
    return text;
}

const char* FishNetCollideHandler::oddsDocumentProblem(const CDictionaryDataGather& document)
{
    for (int scene = 1; scene <= 3; ++scene) {
        if (const char* problem = sceneOddsProblem(readSceneOdds(document, scene))) {
            return problem;
        }
    }
    return nullptr;
}

std::string FishNetCollideHandler::urlEncode(const std::string& url)
{
    static const std::pair<char, const char*> kEncodings[] = {
        { ';', "%3B" },
        { '@', "%40" },
        { '+', "%2B" },
        { '$', "%24" },
        { '!', "%21" },
        { '\'', "%27" },
        { '(', "%28" },
        { ')', "%29" },
        { '*', "%2A" },
    };
    std::string encoded;
    for (char c : url) {
        // Each character is looked up in the table, for example "a+b" becomes "a%2Bb".
        auto found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
            [c](const auto& encoding) { return encoding.first == c; });
        if (found == std::end(kEncodings)) {
            encoded += c;
        } else {
            encoded += found->second;
        }
    }
    return encoded;
}

void FishNetCollideHandler::initWithScene(int scene)
{
    m_currentScene = scene;
    // The defaults go in first so that play has odds even when the cache fails or the server never
    // answers.
    applyDefaultOdds();
    readCachedOdds();
    if (!m_hasOddsText) {
        std::string enciphered;
        CGameDataManager cipher;
        std::string document = defaultOddsDocument();
        if (cipher.Crypt(document.c_str(), enciphered, CGameDataManager::kEncipher, nullptr)) {
            cipher.WriteFile(cacheFilePath().c_str(), enciphered.c_str());
        }
        readCachedOdds();
        // With m_noCache set, onLoaded skips the server's reply and only applies whatever odds are
        // held.
        if (!m_hasOddsText) {
            engine2d::report("catch odds: the cache file %s cannot be written and read back", kCacheFileName);
            m_noCache = true;
        }
    }
    requestOddsVersion();
}

void FishNetCollideHandler::applyDefaultOdds()
{
    for (int scene = 1; scene <= 3; ++scene) {
        m_scenes[scene - 1] = builtInOdds(scene);
    }
    applyCurrentScene();
}

// The stage's own coin multiplier stays as the stage set it: odds that
// arrive during play change the catch chances, never the price of a shot.
void FishNetCollideHandler::applyCurrentScene()
{
    // Any other scene leaves the game settings and the catch model switch untouched.
    if (m_currentScene < 1 || m_currentScene > 3) {
        return;
    }
    const SceneOdds& odds = m_scenes[m_currentScene - 1];
    GameSetting::sharedGameSetting()->setFishExpectation(odds.fishExpection);
    m_catchModelOn = odds.beTestScene == 1;
}

void FishNetCollideHandler::readCachedOdds()
{
    // Cleared first, so every early return below leaves no text and keeps the previous
    // m_oddsVersion.
    m_hasOddsText = false;
    m_oddsText.clear();
    CGameDataManager files;
    std::string enciphered, text;
    if (!files.ReadFile(cacheFilePath().c_str(), enciphered)) {
        return;
    }
    if (!files.Crypt(enciphered.c_str(), text, CGameDataManager::kDecipher, nullptr)) {
        engine2d::report("catch odds: the cache file %s cannot be deciphered", kCacheFileName);
        return;
    }
    Json::Value parsed;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, parsed, "catch odds cache")) {
        return;
    }
    CDictionaryDataGather document;
    document.ParseFromString(text.c_str());
    // The strict parse decides the document's shape; range checks run on the dictionary parsed
    // from the same text.
    const char* problem = parsed.isObject() ? oddsDocumentProblem(document) : "document";
    if (problem) {
        engine2d::report("catch odds: the cached %s is out of range", problem);
        return;
    }
    m_oddsText = std::move(text);
    m_hasOddsText = true;
    m_oddsVersion = document.GetInt("version", 0);
}

bool FishNetCollideHandler::writeCachedOdds(const std::string& documentText)
{
    CGameDataManager files;
    std::string enciphered;
    return files.Crypt(documentText.c_str(), enciphered, CGameDataManager::kEncipher, nullptr)
        && files.WriteFile(cacheFilePath().c_str(), enciphered.c_str());
}

void FishNetCollideHandler::storeAppliedVersion(const std::string& text)
{
    engine2d::CCUserDefault* store = engine2d::CCUserDefault::sharedUserDefault();
    std::string stored = store->getStringForKey(kVersionKey, "");
    // Writes and flushes only when the value changes; an empty stored value is always rewritten.
    if (stored == text && !stored.empty()) {
        return;
    }
    store->setStringForKey(kVersionKey, text);
    store->flush();
}

void FishNetCollideHandler::applyCachedOdds()
{
    if (!m_hasOddsText) {
        applyDefaultOdds();
        // "-1" records that the built-in odds are in force.
        storeAppliedVersion("-1");
        return;
    }
    CDictionaryDataGather document;
    document.ParseFromString(m_oddsText.c_str());
    char version[16];
    // Sixteen bytes hold any int in decimal with its sign and terminator.
    std::snprintf(version, sizeof version, "%d", document.GetInt("version", -1));
    storeAppliedVersion(version);
    for (int scene = 1; scene <= 3; ++scene) {
        m_scenes[scene - 1] = readSceneOdds(document, scene);
    }
    applyCurrentScene();
}

void FishNetCollideHandler::requestOddsVersion() { m_request = OnlinePort::shared().requestCatchOddsVersion(*this); }

void FishNetCollideHandler::onLoaded(const char* json)
{
    if (m_noCache) {
        applyCachedOdds();
        return;
    }
    CDictionaryDataGather reply;
    reply.ParseFromString(json);
    const char* status = reply.GetString("status");
    if (!status || std::string(status) != "ok") {
        applyCachedOdds();
        return;
    }
    std::unique_ptr<CDictionaryDataGather> info = reply.GetDictionary("info");
    int serverVersion = info ? info->GetInt("version", 0) : 0;
    // With no info or a version of 0, "-2" is recorded and the odds set at stage entry stay as
    // they are.
    if (serverVersion == 0) {
        storeAppliedVersion("-2");
        return;
    }
    m_catchModelOn = true;
    CDictionaryDataGather cached;
    cached.ParseFromString(m_hasOddsText ? m_oddsText.c_str() : nullptr);
    // Without cached text the version is -1, so any positive server version triggers a download.
    // For example, cached 3 against server 5 downloads version 5, while 5 against 5 does not.
    m_oddsVersion = m_hasOddsText ? cached.GetInt("version", -1) : -1;
    const char* url = info->GetString("url");
    m_downloadUrl = url ? url : "";
    if (m_oddsVersion < serverVersion) {
        m_oddsVersion = serverVersion;
        downloadOdds(serverVersion, m_downloadUrl);
    }
    // The document read at entry is applied here, not the one being downloaded.
    applyCachedOdds();
}

// On failure nothing changes: the odds applied at stage entry stay in force.
void FishNetCollideHandler::onFailed(const char*) { }

// A new document is cached for the next stage entry; the one read at this
// entry stays in force.
void FishNetCollideHandler::downloadOdds(int version, const std::string& url)
{
    if (m_download) {
        m_download->cancel();
    }
    m_download = OnlinePort::shared().downloadCatchOdds(url, [this, version, url](const std::string* text) {
        // Reset first, so isDownloading is false by the time the text is handled; a null text
        // means the transfer failed and the cache stays as it was.
        m_download.reset();
        if (text) {
            cacheDownloadedOdds(version, url, *text);
        }
    });
}

void FishNetCollideHandler::cacheDownloadedOdds(int version, const std::string& url, const std::string& text)
{
    Json::Value parsed;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, parsed, "catch odds document")) {
        return;
    }
    if (!parsed.isObject()) {
        engine2d::report(
            "catch odds: the document from %s is not an object; the current odds are kept", url.c_str());
        return;
    }
    CDictionaryDataGather document;
    document.ParseFromString(text.c_str());
    if (const char* problem = oddsDocumentProblem(document)) {
        engine2d::report("catch odds: the document from %s has %s out of range; the current odds are kept",
            url.c_str(), problem);
        return;
    }
    // The server's version replaces whatever the document itself says, so the next readCachedOdds
    // reports that version.
    document.SetInt("version", version);
    std::string updated;
    document.ToString(updated);
    if (!writeCachedOdds(updated)) {
        engine2d::report("catch odds: the cache file %s cannot be written", kCacheFileName);
    }
}

// Worked example, stage 1 defaults (kengdie 0.05, huibaobi 0.92, parA 0.3, divisor 1): with 350
// spent, the phase is about pi/2 and the swing is 1, so the ratio is 1.22 / 0.95, about 1.284. A
// level-10 net gives a budget of 12.84. Against an expectation sum of 20 the share is 0.642, so a
// fish of expectation 3.75 and score 20 gets a chance of 1203.75, truncated to 1203.
std::vector<std::size_t> FishNetCollideHandler::judgeCatchFishes(
    int netLevel, const std::vector<CatchCandidate>& fishes)
{
    SceneOdds odds
        = m_currentScene >= 1 && m_currentScene <= 3 ? m_scenes[m_currentScene - 1] : builtInOdds(0);
    float divisor = swingDivisor(m_currentScene);
    std::vector<std::size_t> caught;
    int draw = GameRandom::next() % 10000;
    // A draw of 0 to 500 under kengdie 0.05 (501 values in 10000) makes the whole net miss, before
    // any fish is considered.
    if (static_cast<float>(draw) <= odds.kengdie * 10000.0f) {
        return caught;
    }
    PlaySession* session = PlaySession::current();
    // Without a current session the spending is 0, the swing is 0 and the ratio is huibaobi / (1 -
    // kengdie).
    float consumed = session ? static_cast<float>(session->getMainPlayer()->getTotalConsume()) : 0.0f;
    float swing = sinf(odds.parOmiga * consumed / divisor);
    float ratio = (odds.huibaobi + odds.parA * swing) / (1.0f - odds.kengdie);
    float budget = ratio * static_cast<float>(netLevel);
    float sum = 0.0f;
    for (const CatchCandidate& fish : fishes) {
        sum += fish.expectation;
    }
    // When the budget covers every expectation each fish keeps its full expectation; otherwise all
    // are scaled down by the same factor.
    float share = budget >= sum ? 1.0f : budget / sum;
    for (std::size_t i = 0; i < fishes.size(); ++i) {
        const CatchCandidate& fish = fishes[i];
        // Fish that pay no coins (the gem fish, the golden trout) would divide
        // by their score: they are caught whenever the net is not a miss.
        if (fish.score == 0) {
            caught.push_back(i);
            continue;
        }
        float chance = fish.expectation * share / static_cast<float>(fish.score) * 10000.0f;
        // Capped at 9999, so a fish at the cap is always caught, since every draw is at most 9999;
        // a percent of p catches on p + 1 of the 10000 draws.
        int percent = chance >= 9999.0f ? 9999 : static_cast<int>(chance);
        engine2d::CCLog("fish:%d , nPercent: %f/n", fish.kindId, percent / 100.0);
        if (GameRandom::next() % 10000 <= percent) {
            caught.push_back(i);
        }
    }
    return caught;
}
