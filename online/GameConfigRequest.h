// The game server's configuration for this version and edition: at launch
// and on every return to the foreground the server is asked whether it holds
// a configuration document; an "ok" reply names the document's address on
// the game server, the enciphered document is downloaded (off the main
// thread, http or https only, never from another host), kept enciphered in
// the cache file "gameconfig.num", and its values are applied to the game
// settings. When the server cannot be asked or says anything but "ok", the
// cached document, or else the built-in defaults, apply. A reply that cannot
// be read, or a document that cannot be downloaded or deciphered, leaves the
// settings and the cache file as they were, with one line on the log.
//
// Each request replaces the one before it: only the latest reply is
// handled.
#pragma once

#include "engine2d/platform/HttpClient.h"
#include "services/JSONLoaderCPP.h"

#include <memory>
#include <string>

class GameConfigRequest : public JSONLoaderDelegateCPP {
public:
    static constexpr const char* kCacheFileName = "gameconfig.num";

    static GameConfigRequest& sharedRequest();

    // Asks the game server; cancels a request or download still under way.
    void request();
    // Drops a request or download under way: no reply of it is handled.
    void cancel();
    // The address asked: the game server's path, this version and edition,
    // the values percent-encoded.
    static std::string configUrl();

    void onLoaded(const char* json) override;
    void onFailed(const char* error) override;

    // The document's address from the last "ok" reply.
    std::string getUrl() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }
    // False while a reply is being handled (its document downloading).
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Enciphers the plain document over the cache file; false, and the old
    // file kept, when that fails.
    static bool saveConfigFile(const std::string& document);
    static std::string cacheFilePath();

private:
    GameConfigRequest() = default;
    ~GameConfigRequest() = default;
    void documentDownloaded(const std::string* document);
    // Applies the cache, or the defaults, and takes the next reply.
    void fallBack();

    std::string m_url;
    bool m_enabled = true;
    std::unique_ptr<JSONLoaderCPP> m_loader;
    std::shared_ptr<engine2d::HttpTransfer> m_download;
};

// Starts the shared request.
void requestGameConfig();

// Applies the configuration to the game settings.
class ADController {
public:
    static ADController& sharedController();

    // The cached document, else the defaults.
    void loadGameConfig();
    // The deciphered cache file, or false when it is missing or cannot be
    // deciphered.
    bool readConfigCache(std::string& document);
    // The document's values; a key missing or of the wrong kind takes its
    // default, and a document that is not a JSON object gives every default.
    void applyConfig(const std::string& document);
    void applyDefaultConfig();

private:
    ADController() = default;
};
