// The game's one road to the user defaults: typed values by text key.
//
// Values under the protected keys (item counts, weapon stocks, tutorial and
// version flags, account data) are not stored as plain typed entries but as
// enciphered bytes (UserDefaultDataManager_ios); everything else is stored as
// the platform's own typed entry. Nothing here writes to disk by itself:
// callers call synchronize after writes that must survive a crash.
#pragma once

#include <array>
#include <string>
#include <string_view>

class UserDefaultDataManager {
public:
    static constexpr std::array<std::string_view, 19> kProtectedKeys = {
        "LaserNum",
        "UserPreviousPlayedStage",
        "UseLaser",
        "OldLaserNum",
        "kGameInterfaceCompleted",
        "kFishVersionIsTheLasted",
        "kUserCenterRegisterCompleted",
        "kUserCenterUserName",
        "kUserCenterPassword",
        "kUserCenterId",
        "k_isBuyedSupperWeaponSave",
        "GemAllNum",
        "GnumUpdate",
        "StrengThenNum",
        "ToxicFogNum",
        "KSpecialCannonTeaching",
        "k_supperWeaponNum",
        "k_supperWeaponSaveNormal",
        "k_supperWeaponTotalSave",
    };

    // Exact, case-sensitive match of the whole key; the empty key never is.
    static bool isProtectedKey(const std::string& key);

    // True when the key has a value: a stored entry, and for a protected key
    // one that deciphers into a framed text.
    static bool hasValueForKey(const std::string& key);

    // The deciphered text of a protected key; empty when it has none.
    static std::string readValue(const std::string& key);
    // A protected key's value enciphered (an empty text removes the entry);
    // any other key's value as a text entry. False when nothing was stored.
    static bool saveValue(const std::string& value, const std::string& key);

    // Absent or undecipherable values read as false, 0, 0.0 and "".
    static bool getBoolForKey(const std::string& key);
    static bool setBoolForKey(bool value, const std::string& key);
    static int getIntegerForKey(const std::string& key);
    static bool setIntegerForKey(int value, const std::string& key);
    static float getFloatForKey(const std::string& key);
    static bool setFloatForKey(float value, const std::string& key);
    static std::string getStringForKey(const std::string& key);
    static bool setStringForKey(const std::string& value, const std::string& key);

    // Writes the store to disk now; false when the file could not be written
    // (the changes stay pending).
    static bool synchronize();
};
