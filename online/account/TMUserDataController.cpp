/*
 * Turns the main player's state and a few settings into the cloud slot's enciphered text, turns
 * that text back into player state, and runs the alerts around a recovery. getUserData writes each
 * entry as decimal text under keys "1" to "13", with the stage flags as an array under "8", then
 * enciphers the compact JSON. parseUserData reverses this: it deciphers and parses strictly,
 * readSaveData checks and converts every entry into a SaveData, and only then does applySaveData
 * write to the player and the record get saved. The alerts' OK buttons hand the recovery to
 * TMUserCenterController, and its outcome comes back through showFailMessageWithType or
 * parseUserData.
 */
#include "online/account/TMUserDataController.h"

#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/Report.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "online/NSObjectConverter.h"
#include "online/account/LoginAlertView.h"
#include "online/account/TMUserCenterController.h"

#include <json/writer.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

using namespace engine2d;

namespace {

// Settings keys that getUserData reads and applySaveData writes: the bought flag is entry "7",
// kLaserNum is entry "9" (read here only), and the last three are entries "11" to "13".
constexpr const char* kSuperWeaponSaveBought = "k_isBuyedSupperWeaponSave";
constexpr const char* kLaserNum = "LaserNum";
constexpr const char* kSuperWeaponNum = "k_supperWeaponNum";
constexpr const char* kSuperWeaponSaveNormal = "k_supperWeaponSaveNormal";
constexpr const char* kSuperWeaponTotalSave = "k_supperWeaponTotalSave";

// Missing, or a text of nothing but blanks and line breaks.
bool isEmptyEntry(const Json::Value& value)
{
    if (value.isNull()) {
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    // Only space, tab, CR and LF count as blank, so "\t\n" is empty and " 0 " is not.
    for (char c : value.asString()) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

// A number, or a text that is one number and nothing else.
std::optional<double> numberOf(const Json::Value& value)
{
    if (value.isNumeric()) {
        return value.asDouble();
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::string text = value.asString();
    char* end = nullptr;
    errno = 0;
    // strtod skips leading blanks itself, and the loop below lets trailing blanks pass, so " 12\n"
    // reads as 12, while "12a" and an overflowing "1e999" give nothing.
    const double number = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\r' || *end == '\t')) {
        ++end;
    }
    // If end is still at the start, no digits were read; errno and isfinite reject out-of-range
    // values and "inf" or "nan" texts.
    if (end == text.c_str() || !end || *end != '\0' || errno == ERANGE || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// What a count entry sets: nothing for a value below 0; a larger count than
// the game holds is held to its bound, as every stored count is.
std::optional<int> countOf(double number)
{
    // -1 gives nothing, so that entry keeps the player's current value; 3.7 becomes 3, because the
    // cast drops the fraction.
    if (number < 0) {
        return std::nullopt;
    }
    return number > CountLimits::kMaxCount ? CountLimits::kMaxCount : static_cast<int>(number);
}

std::string decimal(int value) { return std::to_string(value); }

// A stage flag as the platform's JSON reader gives it: a text stays a text,
// a number a number. Flags were checked to be numbers before.
FoundationValue foundationValueOf(const Json::Value& flag)
{
    // Bool and integral are tested before double, so a JSON 5 stays the integer 5 rather than 5.0.
    if (flag.isString()) {
        return FoundationValue { flag.asString() };
    }
    if (flag.isBool()) {
        return FoundationValue { flag.asBool() };
    }
    if (flag.isIntegral()) {
        return FoundationValue { static_cast<int64_t>(flag.asLargestInt()) };
    }
    return FoundationValue { flag.asDouble() };
}

// The recovered entries, read in full before any is applied.
struct SaveData {
    bool superWeaponSaveBought = false; // "7"
    std::optional<double> playTime; // "1"
    // Indexed by the entry key itself, so slot 0 and the slots of keys 1, 7 and 8 stay empty.
    std::array<std::optional<int>, TMUserDataController::kEntryCount + 1> counts; // by key
    CCArray* stages = nullptr; // "8", autoreleased
};

// Every entry is checked before out is touched, so on false out is left as it was.
bool readSaveData(const Json::Value& document, SaveData& out)
{
    if (!document.isObject()) {
        return false;
    }
    std::array<double, TMUserDataController::kEntryCount + 1> numbers {};
    for (int key = 1; key <= TMUserDataController::kEntryCount; ++key) {
        // Entry "8" is the stage list, which is checked separately below.
        if (key == 8) {
            continue;
        }
        const Json::Value& entry = document[decimal(key)];
        if (isEmptyEntry(entry)) {
            return false;
        }
        const std::optional<double> number = numberOf(entry);
        if (!number) {
            return false;
        }
        numbers[static_cast<size_t>(key)] = *number;
    }
    // The list must hold from kMinStageEntries to kMaxStageEntries entries, both included, and
    // each must be a number or a text of one number; any other list fails the whole recovery.
    const Json::Value& stages = document["8"];
    if (!stages.isArray() || stages.size() < TMUserDataController::kMinStageEntries
        || stages.size() > TMUserDataController::kMaxStageEntries) {
        return false;
    }
    FoundationArray flags;
    for (const Json::Value& stage : stages) {
        if (!numberOf(stage)) {
            return false;
        }
        flags.push_back(foundationValueOf(stage));
    }
    out.stages = convertNSArrayToCCArray(&flags);
    // Any nonzero value, 0.5 and -1 included, means bought.
    out.superWeaponSaveBought = numbers[7] != 0;
    // A negative play time leaves the player's own time as it was.
    if (numbers[1] >= 0) {
        out.playTime = numbers[1];
    }
    // Keys 2 to 6 and 9 to 13 become counts; keys 7 and 8 were handled above.
    for (int key = 2; key <= TMUserDataController::kEntryCount; ++key) {
        if (key != 7 && key != 8) {
            out.counts[static_cast<size_t>(key)] = countOf(numbers[static_cast<size_t>(key)]);
        }
    }
    return true;
}

// Runs only after readSaveData has accepted the whole document, so a bad entry never leaves the
// player half-recovered. A count that countOf left empty skips its setter, but the stage list and
// the bought flag are always written.
void applySaveData(const SaveData& data, PlayerActorBase& player)
{
    const auto count = [&data](int key) { return data.counts[static_cast<size_t>(key)]; };
    setBoolSetting(kSuperWeaponSaveBought, data.superWeaponSaveBought);
    if (data.playTime) {
        player.setTotalGameTime(static_cast<float>(*data.playTime));
    }
    if (auto experience = count(2)) {
        player.setExperience(*experience);
    }
    if (auto charge = count(4)) {
        player.setLaserCharge(*charge);
    }
    if (auto coins = count(3)) {
        player.money().setInt(*coins);
    }
    if (auto shells = count(5)) {
        player.setStrengthenNum(*shells);
    }
    if (auto shells = count(6)) {
        player.setToxicFogNum(*shells);
    }
    player.setStageArray(data.stages);
    if (auto lasers = count(9)) {
        player.setLaserNum(*lasers);
    }
    if (auto gems = count(10)) {
        player.setGemNum(*gems);
    }
    // These entries are kept as integer settings rather than on the player.
    const std::pair<int, const char*> settings[] = {
        { 11, kSuperWeaponNum },
        { 12, kSuperWeaponSaveNormal },
        { 13, kSuperWeaponTotalSave },
    };
    for (const auto& [key, setting] : settings) {
        if (auto value = count(key)) {
            setIntegerSetting(setting, *value);
        }
    }
}

} // namespace

TMUserDataController* TMUserDataController::sharedController()
{
    // Made on the first call and never deleted, so the pointer each alert holds as its delegate
    // stays valid.
    static TMUserDataController* controller = new TMUserDataController();
    return controller;
}

void TMUserDataController::recoverByUdid()
{
    ShellPort& shell = ShellPort::shared();
    // Cancel is button 0 and OK is button 1, and 1 is the only index alertViewClickedButtonAtIndex
    // acts on.
    wrapper::CCAlertView* alert = wrapper::CCAlertView::create("",
        shell.getLocalizedString("User Data Recover Confirm Message"), this,
        { shell.getLocalizedString("Cancel"), shell.getLocalizedString("OK") });
    alert->setTag(kConfirmTag);
    alert->show();
}

void TMUserDataController::startRecover()
{
    ShellPort& shell = ShellPort::shared();
    LoginAlertView* alert = LoginAlertView::initWithTitle(shell.getLocalizedString("User Data Recover Title"),
        "", this, shell.getLocalizedString("Cancel"), { shell.getLocalizedString("OK") });
    alert->setTag(kLoginFormTag);
    alert->show();
}

void TMUserDataController::alertViewClickedButtonAtIndex(int index)
{
    wrapper::CCAlertView* alert = getAlertView();
    // Cancel ends here, and so does the single button (index 0) of the failure and success alerts.
    if (!alert || index != 1) {
        return;
    }
    if (alert->getTag() == kConfirmTag) {
        // The confirmation recovers with an empty name and password.
        TMUserCenterController::sharedController().downloadDataWithUserName("", "");
    } else if (auto* form = dynamic_cast<LoginAlertView*>(alert); form && form->getTag() == kLoginFormTag) {
        const std::string userName = form->loginTextField();
        const std::string password = form->passwordTextField();
        // A form with either field left empty is dropped without a message.
        if (!userName.empty() && !password.empty()) {
            TMUserCenterController::sharedController().downloadDataWithUserName(userName, password);
        }
    }
}

void TMUserDataController::showMessage(const char* key, int tag)
{
    ShellPort& shell = ShellPort::shared();
    const std::string text = shell.getLocalizedString(key);
    // A key with no localized text shows no alert at all.
    if (text.empty()) {
        return;
    }
    wrapper::CCAlertView* alert = wrapper::CCAlertView::create("", text, this, { shell.getLocalizedString("OK") });
    alert->setTag(tag);
    alert->show();
}

void TMUserDataController::showFailMessageWithType(int type)
{
    // Any other type shows nothing.
    if (type == kAccountError) {
        showMessage("User Data Recover Account Error", kFailureTag);
    } else if (type == kUnknownError) {
        showMessage("User Data Recover Unknow Error", kFailureTag);
    }
}

void TMUserDataController::showSucessMessage() { showMessage("User Data Recover Sucess", kSuccessTag); }

bool TMUserDataController::parseUserData(const Json::Value& data)
{
    std::string text;
    Json::Value document;
    SaveData saved;
    // Each step runs only if the one before it succeeded: a text value, a successful decipher,
    // non-empty plain text, strict JSON, then every entry valid. The first failure stops the
    // chain.
    if (!data.isString() || !CGameDataManager().Crypt(data.asCString(), text, CGameDataManager::kDecipher, nullptr)
        || text.empty() || !JsonParse::parse(text, JsonParse::Syntax::Strict, document, "the recovered save data")
        || !readSaveData(document, saved)) {
        report("account: the recovered save data is not whole; nothing of it is applied");
        showFailMessageWithType(kUnknownError);
        return false;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    applySaveData(saved, *player);
    // The record is saved before the success alert shows, so what is on disk already matches.
    player->writePlayerRecord();
    showSucessMessage();
    return true;
}

std::string TMUserDataController::getUserData() const
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    Json::Value document(Json::objectValue);
    char playTime[64];
    // %f keeps six decimals, so a time of 12.5 is written as "12.500000", which numberOf reads
    // back as 12.5.
    std::snprintf(playTime, sizeof playTime, "%f", static_cast<double>(player->getTotalGameTime()));
    document["1"] = playTime;
    document["2"] = decimal(player->getExperience());
    document["3"] = decimal(player->money().intValue());
    document["4"] = decimal(player->laserCharge().intValue());
    document["5"] = decimal(player->strengthenShells().intValue());
    document["6"] = decimal(player->toxicFogShells().intValue());
    // The bought flag is written as "1" or "0"; readSaveData treats any nonzero value as bought.
    document["7"] = decimal(getBoolSetting(kSuperWeaponSaveBought, false) ? 1 : 0);
    Json::Value stages(Json::arrayValue);
    // Only flags held as text are written; flags of any other kind are left out of the list.
    for (const FoundationValue& flag : convertCCArrayToNSArray(player->getStageArray())) {
        if (const auto* text = std::get_if<std::string>(&flag.value)) {
            stages.append(*text);
        }
    }
    document["8"] = stages;
    document["9"] = decimal(getIntegerSetting(kLaserNum, 0));
    document["10"] = decimal(player->gems().intValue());
    document["11"] = decimal(getIntegerSetting(kSuperWeaponNum, 0));
    document["12"] = decimal(getIntegerSetting(kSuperWeaponSaveNormal, 0));
    document["13"] = decimal(getIntegerSetting(kSuperWeaponTotalSave, 0));
    Json::StreamWriterBuilder writer;
    // Empty indentation gives the compact one-line form.
    writer["indentation"] = "";
    std::string enciphered;
    if (!CGameDataManager().Crypt(Json::writeString(writer, document).c_str(), enciphered,
            CGameDataManager::kEncipher, nullptr)) {
        // A failed encipher gives the empty string rather than the plain JSON.
        return "";
    }
    return enciphered;
}
