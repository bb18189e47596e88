// Where the chest tables come from: at launch the enciphered cache file
// "chestLocal_1_8_0.num" in the Library's Caches folder, or the bundle's
// default written there on the first run; then the game server is asked,
// without waiting, whether it holds newer chest data. Newer data is
// downloaded from the game server only and written to the cache file for
// the next launch; the tables in use do not change while the game runs.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "online/DRChest.h"
#include "services/JSONLoaderCPP.h"

#include <memory>
#include <string>

namespace engine2d {
class HttpTransfer;
}

class DRDataRequest : public engine2d::CCObject, public JSONLoaderDelegateCPP {
public:
    // The query that precedes the install id on the game server.
    static constexpr const char* kPath = "zqvm/index.php?Zelt1chest/getChest/udid=";
    static constexpr const char* kCacheFile = "chestLocal_1_8_0.num";

    static DRDataRequest& sharedRequest();

    // Loads the chest tables and sends the update request; once per launch.
    void loadAndUpdate();
    // The deciphered cache file, or an empty text.
    std::string readLocalData();
    void saveLocalData(const std::string& text);
    void request();
    static std::string escapeURL(const std::string& text);
    // The cache file's path.
    static std::string cachePath();

    void onLoaded(const char* json) override;
    void onFailed(const char* error) override;

    virtual DRChest& getChest() { return *m_chest; }
    virtual void setChest(std::unique_ptr<DRChest> chest) { m_chest = std::move(chest); }
    virtual int getLocalVersion() const { return m_localVersion; }
    virtual void setLocalVersion(int version) { m_localVersion = version; }
    virtual const std::string& getChestData() const { return m_chestData; }
    virtual void setChestData(const std::string& text) { m_chestData = text; }
    virtual const std::string& getDownloadURL() const { return m_downloadURL; }
    virtual void setDownloadURL(const std::string& url) { m_downloadURL = url; }

    // Whether a request or download is under way (tests wait on it).
    bool isBusy() const { return m_loader != nullptr || m_download != nullptr; }
    // Back to the state of a new process: no tables, nothing under way.
    void reset();

    DRDataRequest();
    ~DRDataRequest() override;

private:
    void download(const std::string& url, int serverVersion);

    std::unique_ptr<JSONLoaderCPP> m_loader;
    std::shared_ptr<engine2d::HttpTransfer> m_download;
    std::unique_ptr<DRChest> m_chest;
    int m_localVersion = -1;
    std::string m_chestData;
    std::string m_downloadURL;
};
