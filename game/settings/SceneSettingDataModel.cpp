/*
 * Keeps one lazily created SceneSettingDataModel behind a file-local pointer and fills its fields
 * from a dictionary of texts. Small helpers turn a missing or non-text entry into a fixed default.
 */
#include "game/settings/SceneSettingDataModel.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"

namespace {

SceneSettingDataModel* g_sharedSettingModel = nullptr;

// The text under the key, or null when the key is absent or holds no text.
engine2d::CCString* textFor(engine2d::CCDictionary* dictionary, const char* key)
{
    // dynamic_cast yields null for an entry of another type, so a value stored as a non-string
    // object counts as absent.
    return dynamic_cast<engine2d::CCString*>(dictionary->objectForKey(std::string(key)));
}

int intFor(engine2d::CCDictionary* dictionary, const char* key, int absent)
{
    engine2d::CCString* text = textFor(dictionary, key);
    return text ? text->intValue() : absent;
}

std::string stringFor(engine2d::CCDictionary* dictionary, const char* key)
{
    engine2d::CCString* text = textFor(dictionary, key);
    return text ? text->getCString() : "";
}

} // namespace

SceneSettingDataModel* SceneSettingDataModel::sharedSceneSettingDataModel()
{
    if (!g_sharedSettingModel) {
        g_sharedSettingModel = new SceneSettingDataModel();
    }
    return g_sharedSettingModel;
}

void SceneSettingDataModel::purgeSharedSceneSettingDataModel()
{
    // Deleting null does nothing, so purging twice or before first use is harmless; clearing the
    // pointer makes the next access build afresh.
    delete g_sharedSettingModel;
    g_sharedSettingModel = nullptr;
}

bool SceneSettingDataModel::initWithDictionary(engine2d::CCDictionary* dictionary)
{
    if (!dictionary) {
        return false;
    }
    // The setters are virtual, so an override sees these writes; the switches treat any nonzero
    // number as on.
    setStageNumber(intFor(dictionary, "stageNumber", 1));
    setOddNumber(intFor(dictionary, "oddNumber", 1));
    setTrackFileName(stringFor(dictionary, "trackFileName"));
    setAttackTable(stringFor(dictionary, "attackTable"));
    setFishTable(stringFor(dictionary, "fishTable"));
    setIncentiveTable(stringFor(dictionary, "incentiveTable"));
    setUseNewWeapon(intFor(dictionary, "useNewWeapon", 0) != 0);
    setUseNewPath(intFor(dictionary, "useNewPath", 0) != 0);
    return true;
}
