// Decides which fish inside an opened net are caught while the game server
// switches the catch model on, and keeps the per-stage payout parameters it
// works from: built-in defaults, an enciphered cache of the last odds
// document the server sent, and a version check against the game server at
// every stage entry.
//
// The odds document travels unsigned, so nothing from the server is trusted
// beyond its format: a document is taken only when every value lies where
// the catch formulas stay meaningful (see oddsDocumentProblem). The query
// and the download go through the online port, which fetches only from the
// configured game server and answers in a later frame.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "services/JSONLoaderCPP.h"

namespace engine2d {
class HttpTransfer;
}

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CDictionaryDataGather;

class FishNetCollideHandler : public engine2d::CCObject, public JSONLoaderDelegateCPP {
public:
    // The payout parameters of one stage.
    struct SceneOdds {
        float kengdie = 0.05f; // chance that a whole net misses
        float huibaobi = 0.8f; // payout ratio
        float parA = 0.3f; // swing amplitude of the ratio
        float parOmiga = 0.0044879895f; // swing step per cannon level spent
        std::vector<float> fishExpection; // by fish kind index
        int beTestScene = 0; // 1 switches the catch model on
    };

    // What the decision needs of one fish in the net.
    struct CatchCandidate {
        int kindId = 0;
        float expectation = 0.0f;
        int score = 0; // the coins the fish pays; 0 for fish that pay in other ways
    };

    static constexpr const char* kCacheFileName = "numerical_1_8_0.num";
    static constexpr const char* kVersionKey = "kCurrentFishDataVersion";

    static FishNetCollideHandler* sharedFishNetCollideHandler();

    FishNetCollideHandler();
    ~FishNetCollideHandler() override;

    // Stage entry: the defaults at once, then the version query.
    void initWithScene(int scene);

    // The indexes of the caught fish, in order, for a net of the level.
    std::vector<std::size_t> judgeCatchFishes(int netLevel, const std::vector<CatchCandidate>& fishes);

    void onLoaded(const char* json) override;
    void onFailed(const char* error) override;

    // scene is 1, 2 or 3; any other number reads scene 1 and sets nothing.
    SceneOdds getSceneOdds(int scene) const;
    void setSceneOdds(int scene, const SceneOdds& odds);
    const char* getOddsText() const { return m_hasOddsText ? m_oddsText.c_str() : nullptr; }
    int getOddsVersion() const { return m_oddsVersion; }
    const std::string& getDownloadUrl() const { return m_downloadUrl; }
    bool getNoCache() const { return m_noCache; }
    bool getCatchModelOn() const { return m_catchModelOn; }
    void setCatchModelOn(bool on) { m_catchModelOn = on; }
    int getCurrentScene() const { return m_currentScene; }
    // A newer odds document is on its way to the cache.
    bool isDownloading() const { return m_download != nullptr; }

    // The nine characters the server's address parser treats specially,
    // percent-encoded; every other character stays.
    static std::string urlEncode(const std::string& url);
    // The text of the document the game starts from.
    static std::string defaultOddsDocument();
    // Null when every value of the document lies in its range; else the name
    // of the first value that does not.
    static const char* oddsDocumentProblem(const CDictionaryDataGather& document);
    static std::string cacheFilePath();

private:
    void applyDefaultOdds();
    void applyCurrentScene();
    void readCachedOdds();
    bool writeCachedOdds(const std::string& documentText);
    void applyCachedOdds();
    void requestOddsVersion();
    void downloadOdds(int version, const std::string& url);
    void cacheDownloadedOdds(int version, const std::string& url, const std::string& text);
    void storeAppliedVersion(const std::string& text);

    SceneOdds m_scenes[3];
    std::string m_oddsText;
    bool m_hasOddsText = false;
    int m_oddsVersion = 0;
    std::string m_downloadUrl;
    bool m_noCache = false;
    bool m_catchModelOn = false;
    int m_currentScene = 0;
    std::unique_ptr<JSONLoaderCPP> m_request;
    std::shared_ptr<engine2d::HttpTransfer> m_download;
};
