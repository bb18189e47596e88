#include "sdk/account/TessimoUc.h"

#include "sdk/common/TMTextHelpers.h"

#include "engine2d/platform/Report.h"

namespace {

TMManager*& engine()
{
    static TMManager* made = nullptr;
    return made;
}

bool& testFlag()
{
    static bool test = false;
    return test;
}

void putText(TMManager::Parameters& parameters, const char* key, const std::optional<std::string>& value)
{
    if (value) {
        parameters[key] = *value;
    }
}

// The storage operations' parameters; a missing value leaves out its own key.
void sendStorage(int type, const TessimoUc::Text& key, const TessimoUc::Text& version, const TessimoUc::Text& data)
{
    if (!engine()) {
        return;
    }
    TMManager::Parameters parameters;
    putText(parameters, "key", key);
    putText(parameters, "version", version);
    putText(parameters, "data", data);
    engine()->requestWithDictionary(parameters, type);
}

void sendUser(int type, const TMUserInfo* user)
{
    if (!engine()) {
        return;
    }
    if (!user) {
        engine2d::report("User Information is invalid");
        return;
    }
    engine()->requestWithDictionary(TessimoUc::getUserDict(*user), type);
}

} // namespace

void TessimoUc::initWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    if (engine()) {
        return;
    }
    engine() = TMManager::initWithAppKey(tmTrimString(appKey), tmTrimString(secretKey));
    engine()->setTestMode(testFlag());
}

void TessimoUc::setDelegate(TessimoUcDelegate* delegate)
{
    if (engine()) {
        engine()->setDelegate(delegate);
    }
}

void TessimoUc::isTest(bool test)
{
    testFlag() = test;
}

void TessimoUc::registerWithTMUserInfo(const TMUserInfo* user)
{
    sendUser(TMManager::kRegister, user);
}

void TessimoUc::loginWithTMUserInfo(const TMUserInfo* user)
{
    sendUser(TMManager::kLogin, user);
}

void TessimoUc::logout()
{
    if (engine()) {
        engine()->requestWithDictionary({}, TMManager::kLogout);
    }
}

void TessimoUc::getList(const Text& key)
{
    sendStorage(TMManager::kGetList, key, std::nullopt, std::nullopt);
}

void TessimoUc::getData(const Text& key, const Text& version)
{
    sendStorage(TMManager::kGetData, key, version, std::nullopt);
}

void TessimoUc::saveData(const Text& key, const Text& version, const Text& data)
{
    sendStorage(TMManager::kSaveData, key, version, data);
}

void TessimoUc::deleteData(const Text& key, const Text& version)
{
    sendStorage(TMManager::kDeleteData, key, version, std::nullopt);
}

void TessimoUc::getLastestData(const Text& key)
{
    sendStorage(TMManager::kGetLastestData, key, std::nullopt, std::nullopt);
}

void TessimoUc::archiveData(const Text& key, const Text& version, const Text& data)
{
    sendStorage(TMManager::kArchiveData, key, version, data);
}

void TessimoUc::paidRecord()
{
    if (engine()) {
        engine()->requestWithDictionary({}, TMManager::kPaidRecord);
    }
}

TMManager::Parameters TessimoUc::getUserDict(const TMUserInfo& user)
{
    TMManager::Parameters parameters;
    putText(parameters, "user_name", user.userName);
    putText(parameters, "password", user.password);
    putText(parameters, "email", user.userEmail);
    putText(parameters, "nickname", user.nickName);
    putText(parameters, "phone", user.phone);
    putText(parameters, "from_id", user.fromID);
    putText(parameters, "avatar", user.avatarURL);
    parameters["gender"] = std::to_string(user.gender);
    parameters["age"] = std::to_string(user.age);
    parameters["platform"] = std::to_string(user.platform);
    return parameters;
}

void TessimoUc::purge()
{
    TMManager::purgeShared();
    engine() = nullptr;
    testFlag() = false;
}
