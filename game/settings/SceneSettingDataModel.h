// The settings of the stage being entered, read from its property list
// "sceneSetting<stage>.plist": stage and odds numbers, track file, the names
// of the stage's three CSV tables and two switches. One shared record.
#pragma once

#include <string>

namespace engine2d {
class CCDictionary;
}

class SceneSettingDataModel {
public:
    SceneSettingDataModel() = default;
    virtual ~SceneSettingDataModel() = default;
    SceneSettingDataModel(const SceneSettingDataModel&) = delete;
    SceneSettingDataModel& operator=(const SceneSettingDataModel&) = delete;

    // The shared record, made with the constructor's values on first use.
    static SceneSettingDataModel* sharedSceneSettingDataModel();
    // Destroys the shared record; the next access makes a new one.
    static void purgeSharedSceneSettingDataModel();

    // Sets every field from the dictionary's texts; a key that is absent
    // gives the field's starting value, not its earlier one. False, with
    // nothing changed, for a null dictionary.
    bool initWithDictionary(engine2d::CCDictionary* dictionary);

    virtual int getStageNumber() { return m_stageNumber; }
    virtual void setStageNumber(int value) { m_stageNumber = value; }
    virtual int getOddNumber() { return m_oddNumber; }
    virtual void setOddNumber(int value) { m_oddNumber = value; }
    virtual std::string getTrackFileName() { return m_trackFileName; }
    virtual void setTrackFileName(const std::string& value) { m_trackFileName = value; }
    virtual std::string getAttackTable() { return m_attackTable; }
    virtual void setAttackTable(const std::string& value) { m_attackTable = value; }
    virtual std::string getFishTable() { return m_fishTable; }
    virtual void setFishTable(const std::string& value) { m_fishTable = value; }
    virtual std::string getIncentiveTable() { return m_incentiveTable; }
    virtual void setIncentiveTable(const std::string& value) { m_incentiveTable = value; }
    virtual bool getUseNewWeapon() { return m_useNewWeapon; }
    virtual void setUseNewWeapon(bool value) { m_useNewWeapon = value; }
    virtual bool getUseNewPath() { return m_useNewPath; }
    virtual void setUseNewPath(bool value) { m_useNewPath = value; }

private:
    int m_stageNumber = 1;
    int m_oddNumber = 1;
    std::string m_trackFileName;
    std::string m_attackTable;
    std::string m_fishTable;
    std::string m_incentiveTable;
    bool m_useNewWeapon = false;
    bool m_useNewPath = false;
};
