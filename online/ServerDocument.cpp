/*
 * Downloads a document named by the game server, deciphers it and hands the text to a callback. An
 * address not on the game server is reported and null is returned, and done is never called.
 * Otherwise a size-capped request starts, and its handler calls done with null on an incomplete
 * transfer, a non-200 status, an empty body, a failed decipher or empty output. In every other
 * case done receives the deciphered text.
 */
#include "online/ServerDocument.h"

#include "analytics/CGameDataManager.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/Report.h"

std::shared_ptr<engine2d::HttpTransfer> downloadServerDocument(
    const char* what, const std::string& url, ServerDocumentDone done)
{
    if (!isOnServer(Server::Game, url)) {
        engine2d::report("%s: refused to download from %s, which is not the game server", what, url.c_str());
        return nullptr;
    }
    engine2d::HttpRequest request;
    request.url = url;
    request.maxBytes = kMaxServerDocumentBytes;
    // The name is copied because the handler runs later, when the caller's pointer may no longer
    // be valid.
    const std::string name = what;
    return engine2d::HttpClient::start(
        std::move(request), [name, url, done](const engine2d::HttpResponse& response) {
            // The transfer's own failure is reported where it happens.
            if (!response.completed) {
                done(nullptr);
                return;
            }
            // The server enciphers the document as the cache files are.
            std::string document;
            CGameDataManager cipher;
            if (response.status != 200 || response.body.empty()
                || !cipher.Crypt(response.body.c_str(), document, CGameDataManager::kDecipher, nullptr)
                || document.empty()) {
                engine2d::report("%s: the download from %s failed or cannot be deciphered", name.c_str(),
                    url.c_str());
                done(nullptr);
                return;
            }
            done(&document);
        });
}
