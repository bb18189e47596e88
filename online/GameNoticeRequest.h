// The game server's notice: every time a game scene is entered the server is
// asked for its current notice, sending the version the player has last
// opened. A newer notice is stored in the settings ("NOTICE_VERSION",
// "NOTICE_TEXT"), and the scene's notice button is asked to blink while the
// stored notice is newer than the one last opened ("LOOK_VERSION").
//
// The reply is checked before anything is stored: a reply that is not JSON,
// lacks a field, has a version that is not a plain number, or a text that is
// not UTF-8 or longer than kMaxTextBytes keeps the stored notice, with one
// line on the log.
#pragma once

#include <memory>
#include <string>

#include "services/JSONLoaderCPP.h"

class GameNoticeRequest : public JSONLoaderDelegateCPP {
public:
    static constexpr const char* kPath = "zqvm/index.php?zelt1message/getMsgInfo/";
    static constexpr std::size_t kMaxTextBytes = 2048;

    static GameNoticeRequest& sharedGameNoticeRequest();

    // Replaces a request still under way.
    void requestNotice();
    // The address asked, with every value percent-encoded.
    static std::string noticeUrl();

    void onLoaded(const char* json) override;
    void onFailed(const char* error) override;

    const std::string& getText() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }

private:
    GameNoticeRequest() = default;
    void storeNotice(const char* json);
    ~GameNoticeRequest() = default;

    std::string m_text;
    std::unique_ptr<JSONLoaderCPP> m_request;
};
