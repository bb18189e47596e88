// Whole-file reads and writes, the text cipher of the enciphered cache files
// and text downloads, for one task at a time.
//
// An enciphered cache file (".num") holds the Base64 text of a UTF-8 JSON
// text that was zero-padded to a multiple of 8 bytes and enciphered as one
// XXTEA block, under the built-in key unless a key is given.
#pragma once

#include "analytics/CHttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>

class CGameDataManager {
public:
    enum RequestMethod { kGet = 0, kPost = 1 };
    enum CryptMode { kEncipher = 0, kDecipher = 1, kPlain = 2 };

    CGameDataManager();

    bool IsValid() const { return m_request != nullptr; }

    // Synchronous; true only for a completed transfer with status 200.
    // The reply body is then in response().
    bool Request(const char* url, int method, const char* body);
    const std::string& response() const;

    // Replaces the file through a temporary file of its own that reaches the
    // disk before it is renamed over the file, so a crash or a failed write
    // keeps the old contents or the new, never a torn file. The file is
    // readable by the user only. True when at least one byte was written.
    bool WriteFile(const char* path, const char* text);
    bool ReadFile(const char* path, std::string& out);

    // kEncipher: text -> Base64(XXTEA(zero-padded text)); kDecipher: the reverse,
    // the result ending at its first zero byte. False for an empty text, text
    // that does not decode, or another mode.
    bool Crypt(const char* text, std::string& out, int mode, const std::uint8_t* key);

    // GET url; the body passes through Crypt with the mode (kPlain: unchanged).
    // An empty body succeeds and leaves out untouched.
    bool Download(const char* url, std::string& out, int mode, const std::uint8_t* key);

private:
    std::unique_ptr<CHttpRequest> m_request;
};

// The Library folder, without a trailing "/". Its "Caches" folder, where the
// cache files go, exists once this returns.
std::string getLibraryPath();
