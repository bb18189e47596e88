// Group records of formation waves: which fish were spawned together. A
// fish keeps the record of its group; the records live until the game scene
// goes.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
} // namespace engine2d

class FishGroupInfoDataManager;

class FishGroupInfoData : public engine2d::CCObject {
public:
    FishGroupInfoData();
    ~FishGroupInfoData() override;

    void addMember(engine2d::CCObject* fish);
    // Lets go of the members (the fish hold their record, so this breaks
    // the cycle when the records go).
    void clearMembers();

    // The formation class index + 1 (1 to 7).
    int kind = 0;
    int memberCount = 0;
    // 1 while in use.
    int state = 0;
    int serialId = 0;
    FishGroupInfoDataManager* owner = nullptr;
    engine2d::CCArray* members; // owned
};

class FishGroupInfoDataManager {
public:
    static FishGroupInfoDataManager* sharedManager();
    static void purgeSharedManager();

    ~FishGroupInfoDataManager();

    // A record in use for a group of the class index, or null for a class
    // index outside 0 to 6 (only small fish form groups).
    FishGroupInfoData* createGroupInfo(int classIndex, int memberCount);

    engine2d::CCArray* getRecordsInUse() const { return m_inUse; }

private:
    FishGroupInfoDataManager();

    engine2d::CCArray* m_idle;
    engine2d::CCArray* m_inUse;
    int m_nextSerial = 0;
};
