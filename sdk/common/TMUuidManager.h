// The ad library's device id: 40 lower-case hex digits kept in the user
// defaults under "tmuuid", made once from a fresh random UUID. It also makes
// the SHA-1 "ckid" the requests carry.
#pragma once

#include <cstddef>
#include <string>

class TMUuidManager {
public:
    static constexpr const char* kDefaultsKey = "tmuuid";
    static constexpr std::size_t kIdLength = 40;

    // Made on first use: a stored id of 40 characters or more is kept; any
    // other is replaced and the new one written to disk at once.
    static TMUuidManager& sharedManager();
    // Forgets the shared manager, so the next use reads the defaults again.
    static void purgeSharedManager();

    const std::string& currentUuid() const { return m_uuidMark; }

    // The 20 bytes of the SHA-1 digest of any bytes.
    static std::string getHashBytes(const std::string& bytes);
    // SHA-1 of the text up to its first zero byte, as 40 lower-case hex digits.
    static std::string sha1(const std::string& text);
    // The "ckid" this device sends: of the interface address when there is
    // one, else of the per-install identifier, so that machines without an
    // address never share one.
    static std::string deviceCKID();
    // The "ckid" for an address text as getMacAddress gives it.
    static std::string getCKID(const std::string& macText);
    // Standard Base64 with "=" padding.
    static std::string base64forData(const std::string& bytes);

    TMUuidManager(const TMUuidManager&) = delete;
    TMUuidManager& operator=(const TMUuidManager&) = delete;

private:
    TMUuidManager();

    std::string m_uuidMark;
};
