/*
 * Keeps the device id in a singleton made on first use, behind a mutex, and offers static hashing
 * helpers built on engine2d::Digest. The constructor takes the id from the user defaults, or
 * makes, hashes and stores a new one. getCKID and deviceCKID hash the interface address, or the
 * install id when there is no address.
 */
#include "sdk/common/TMUuidManager.h"

#include "sdk/common/TMTextHelpers.h"
#include "sdk/common/UIDeviceExtend.h"

#include "engine2d/platform/Digest.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"

#include <cctype>
#include <memory>
#include <mutex>

namespace {

std::mutex& sharedLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<TMUuidManager>& sharedSlot()
{
    static std::unique_ptr<TMUuidManager> manager;
    return manager;
}

} // namespace

TMUuidManager& TMUuidManager::sharedManager()
{
    // The lock covers making and purging the manager, so two threads cannot both make one. The
    // reference returned is not covered, and a purge invalidates any reference held from before.
    std::lock_guard<std::mutex> guard(sharedLock());
    std::unique_ptr<TMUuidManager>& slot = sharedSlot();
    if (!slot) {
        slot.reset(new TMUuidManager());
    }
    return *slot;
}

void TMUuidManager::purgeSharedManager()
{
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedSlot().reset();
}

TMUuidManager::TMUuidManager()
{
    engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
    std::string stored;
    // A missing value, or one shorter than 40 characters, is replaced below.
    if (defaults.stringForKey(kDefaultsKey, stored) && stored.size() >= kIdLength) {
        m_uuidMark = stored;
        return;
    }
    std::string uuid = engine2d::InstallId::newUuid();
    // The UUID is upper-cased before hashing, so the id is the SHA-1 of the upper-case text.
    for (char& c : uuid) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    m_uuidMark = sha1(uuid);
    defaults.setString(kDefaultsKey, m_uuidMark);
    // A failed write is only logged; the new id is still used for this run.
    if (!defaults.synchronize()) {
        engine2d::report("the ad library's device id could not be stored; a new one is made next launch");
    }
}

std::string TMUuidManager::getHashBytes(const std::string& bytes)
{
    return engine2d::Digest::raw(engine2d::Digest::Kind::SHA1, bytes);
}

std::string TMUuidManager::sha1(const std::string& text)
{
    return engine2d::Digest::sha1Hex(std::string_view(text.c_str()));
}

std::string TMUuidManager::getCKID(const std::string& macText)
{
    // An empty text and kNoAddressText both mean there is no address, so the per-install id is
    // hashed instead.
    if (macText.empty() || macText == UIDeviceExtend::kNoAddressText) {
        return sha1(engine2d::InstallId::get());
    }
    return sha1(macText);
}

std::string TMUuidManager::deviceCKID()
{
    return getCKID(UIDeviceExtend::currentDevice().getMacAddress());
}

std::string TMUuidManager::base64forData(const std::string& bytes)
{
    return tmBase64EncodeString(bytes);
}
