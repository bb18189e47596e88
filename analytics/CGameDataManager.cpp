/*
 * Whole-file reads and writes, the cache-file cipher, and synchronous downloads through one
 * CHttpRequest. The request is created with nothrow new, so IsValid reports whether that
 * allocation succeeded. Request sets the URL, body and method on this single request object and
 * performs it. Download and response then read the reply it leaves, so each Request replaces the
 * reply of the one before.
 */
#include "analytics/CGameDataManager.h"

#include "analytics/CipherRoutines.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

CGameDataManager::CGameDataManager()
    : m_request(new(std::nothrow) CHttpRequest)
{
}

bool CGameDataManager::Request(const char* url, int method, const char* body)
{
    if (!m_request) {
        return false;
    }
    m_request->SetURL(url);
    // Any method value other than kPost is sent as GET.
    if (method == kPost) {
        m_request->SetPostData(body);
        m_request->method = CHttpRequest::kPost;
    } else {
        m_request->method = CHttpRequest::kGet;
    }
    return m_request->Perform(CHttpRequest::kSynchronous, nullptr);
}

const std::string& CGameDataManager::response() const
{
    static const std::string none;
    return m_request ? m_request->response : none;
}

bool CGameDataManager::WriteFile(const char* path, const char* text)
{
    if (!path || !text) {
        return false;
    }
    std::size_t length = std::strlen(text);
    // The write comes first, so an empty text still replaces the file with an empty one and then
    // reports false.
    return engine2d::FileIO::writeFileAtomically(path, text, length) && length > 0;
}

bool CGameDataManager::ReadFile(const char* path, std::string& out)
{
    std::vector<unsigned char> bytes;
    if (!path || !engine2d::FileIO::readWholeFile(path, "rb", bytes)) {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool CGameDataManager::Crypt(const char* text, std::string& out, int mode, const std::uint8_t* key)
{
    if (!text) {
        return false;
    }
    if (mode == kEncipher) {
        std::size_t length = std::strlen(text);
        if (length == 0) {
            return false;
        }
        // The call with null buffers is used only for the size of the enciphered output, and the
        // buffer is sized from it before the real call.
        std::vector<std::uint8_t> enciphered(XXTEAEncrypt(nullptr, nullptr, length, nullptr));
        XXTEAEncrypt(reinterpret_cast<const std::uint8_t*>(text), enciphered.data(), length, key);
        // One extra zero byte leaves room for a terminator after the Base64 text; out takes only
        // the count actually written.
        std::vector<char> encoded(Base64Encode(nullptr, nullptr, enciphered.size()) + 1, '\0');
        std::size_t written = Base64Encode(enciphered.data(), encoded.data(), enciphered.size());
        out.assign(encoded.data(), written);
        return true;
    }
    if (mode == kDecipher) {
        // The 4 extra zero bytes sit beyond the decoded length, so the deciphered bytes are
        // followed by a zero even when the text fills every decoded byte.
        std::size_t bound = Base64Decode(text, nullptr) + 4;
        std::vector<std::uint8_t> decoded(bound, 0), deciphered(bound, 0);
        std::size_t length = Base64Decode(text, decoded.data());
        if (length == 0 || !XXTEADecrypt(decoded.data(), deciphered.data(), length, key)) {
            return false;
        }
        // Assigning from a char pointer stops at the first zero byte, which drops the zero padding
        // added before enciphering.
        out.assign(reinterpret_cast<const char*>(deciphered.data()));
        return true;
    }
    return false;
}

bool CGameDataManager::Download(const char* url, std::string& out, int mode, const std::uint8_t* key)
{
    if (!Request(url, kGet, nullptr)) {
        return false;
    }
    const std::string& body = m_request->response;
    // An empty reply succeeds without touching out, so the caller's earlier contents stay.
    if (body.empty()) {
        return true;
    }
    if (mode == kPlain) {
        out = body;
        return true;
    }
    std::string converted;
    // The result goes into converted first, so a failed decipher leaves out unchanged.
    if (!Crypt(body.c_str(), converted, mode, key)) {
        return false;
    }
    out = std::move(converted);
    return true;
}

std::string getLibraryPath()
{
    std::string library = engine2d::AppFolders::library();
    engine2d::AppFolders::makePath(library + "/Caches");
    return library;
}
