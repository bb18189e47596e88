/*
 * Routes each account operation of the static TessimoUc class to one process-wide TMManager
 * pointer, which is held in a function-local static next to a test flag. User operations turn a
 * TMUserInfo record into string parameters through getUserDict. Storage operations send only those
 * of key, version and data that hold a value. Each request returns the engine's request number, or
 * 0 when there is no engine or the user record is null. purge clears both statics, so a later
 * initWithAppKey can make a new engine.
 */
#include "sdk/account/TessimoUc.h"

#include "sdk/common/TMTextHelpers.h"

#include "engine2d/platform/Report.h"

namespace {

// The pointer is a function-local static, so it is zero-initialised before any caller reads it,
// whatever the order of static initialisation. Every public operation tests it before use.
TMManager*& engine()
{
    static TMManager* made = nullptr;
    return made;
}

// The flag is kept apart from the engine so that isTest called before initWithAppKey still takes
// effect. Only initWithAppKey reads it.
bool& testFlag()
{
    static bool test = false;
    return test;
}

void putText(TMManager::Parameters& parameters, const char* key, const std::optional<std::string>& value)
{
    // An empty optional leaves the key out entirely, whereas an empty string still writes the key
    // with an empty value.
    if (value) {
        parameters[key] = *value;
    }
}

// The storage operations' parameters; a missing value leaves out its own key.
int sendStorage(int type, const TessimoUc::Text& key, const TessimoUc::Text& version,
    const TessimoUc::Text& data, const TMSession* session = nullptr)
{
    if (!engine()) {
        return 0;
    }
    TMManager::Parameters parameters;
    putText(parameters, "key", key);
    putText(parameters, "version", version);
    putText(parameters, "data", data);
    // With a session the request goes under that session; without one, the engine's plain
    // dictionary request is used.
    return session ? engine()->requestWithSession(parameters, type, *session)
                   : engine()->requestWithDictionary(parameters, type);
}

// The parameters of a user record, or none (with the log line) without one.
std::optional<TMManager::Parameters> userParameters(const TMUserInfo* user)
{
    if (!engine()) {
        return std::nullopt;
    }
    // A null record is reported and nothing is sent; the callers turn nullopt into a return of 0.
    if (!user) {
        engine2d::report("User Information is invalid");
        return std::nullopt;
    }
    return TessimoUc::getUserDict(*user);
}

int sendUser(int type, const TMUserInfo* user)
{
    const std::optional<TMManager::Parameters> parameters = userParameters(user);
    // engine() is non-null here, because userParameters returns nullopt whenever there is no
    // engine.
    return parameters ? engine()->requestWithDictionary(*parameters, type) : 0;
}

} // namespace

void TessimoUc::initWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    // Once an engine is made it stays, and the keys of later calls are ignored until purge.
    if (engine()) {
        return;
    }
    engine() = TMManager::initWithAppKey(tmTrimString(appKey), tmTrimString(secretKey));
    // The flag is copied only at creation, so an isTest call afterwards does not reach this
    // engine.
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

int TessimoUc::registerWithTMUserInfo(const TMUserInfo* user) { return sendUser(TMManager::kRegister, user); }

int TessimoUc::loginWithTMUserInfo(const TMUserInfo* user) { return sendUser(TMManager::kLogin, user); }

int TessimoUc::loginAsideWithTMUserInfo(const TMUserInfo* user)
{
    const std::optional<TMManager::Parameters> parameters = userParameters(user);
    return parameters ? engine()->loginAside(*parameters) : 0;
}

void TessimoUc::adoptSession(const TMSession& session)
{
    if (engine()) {
        engine()->adoptSession(session);
    }
}

int TessimoUc::logout() { return engine() ? engine()->requestWithDictionary({}, TMManager::kLogout) : 0; }

int TessimoUc::getList(const Text& key)
{
    return sendStorage(TMManager::kGetList, key, std::nullopt, std::nullopt);
}

int TessimoUc::getData(const Text& key, const Text& version, const TMSession* session)
{
    return sendStorage(TMManager::kGetData, key, version, std::nullopt, session);
}

int TessimoUc::saveData(const Text& key, const Text& version, const Text& data, const TMSession* session)
{
    return sendStorage(TMManager::kSaveData, key, version, data, session);
}

int TessimoUc::deleteData(const Text& key, const Text& version)
{
    return sendStorage(TMManager::kDeleteData, key, version, std::nullopt);
}

int TessimoUc::getLastestData(const Text& key)
{
    return sendStorage(TMManager::kGetLastestData, key, std::nullopt, std::nullopt);
}

int TessimoUc::archiveData(const Text& key, const Text& version, const Text& data)
{
    return sendStorage(TMManager::kArchiveData, key, version, data);
}

int TessimoUc::paidRecord()
{
    return engine() ? engine()->requestWithDictionary({}, TMManager::kPaidRecord) : 0;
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
    // The numeric fields are always written through std::to_string, even when they are zero, so
    // unlike the texts they are never left out.
    parameters["gender"] = std::to_string(user.gender);
    parameters["age"] = std::to_string(user.age);
    parameters["platform"] = std::to_string(user.platform);
    return parameters;
}

void TessimoUc::purge()
{
    // The shared engine is purged first, then the cached pointer is cleared so that no later call
    // reaches the released engine. Finally the test flag goes back to false.
    TMManager::purgeShared();
    engine() = nullptr;
    testFlag() = false;
}
