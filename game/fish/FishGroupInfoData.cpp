/*
 * Keeps group records in a lazily made shared manager: createGroupInfo takes the last idle record,
 * or makes a new one with the next serial, stamps it for the group and stores it in the in-use
 * list, which then holds the only reference taken here. Teardown empties each record's member list
 * before releasing both lists, so fish that hold their record can go.
 */
#include "game/fish/FishGroupInfoData.h"

#include "engine2d/cocoa/CCArray.h"

using namespace engine2d;

namespace {

FishGroupInfoDataManager* s_manager = nullptr;

// Only empties the member lists; the records stay in the array.
void clearAll(CCArray* records)
{
    for (unsigned int i = 0; i < records->count(); ++i) {
        static_cast<FishGroupInfoData*>(records->objectAtIndex(i))->clearMembers();
    }
}

} // namespace

FishGroupInfoData::FishGroupInfoData()
    : members(new CCArray())
{
}

FishGroupInfoData::~FishGroupInfoData() { members->release(); }

void FishGroupInfoData::addMember(CCObject* fish) { members->addObject(fish); }

void FishGroupInfoData::clearMembers() { members->removeAllObjects(); }

FishGroupInfoDataManager* FishGroupInfoDataManager::sharedManager()
{
    if (!s_manager) {
        s_manager = new FishGroupInfoDataManager();
    }
    return s_manager;
}

void FishGroupInfoDataManager::purgeSharedManager()
{
    delete s_manager;
    s_manager = nullptr;
}

FishGroupInfoDataManager::FishGroupInfoDataManager()
    : m_idle(new CCArray())
    , m_inUse(new CCArray())
{
}

FishGroupInfoDataManager::~FishGroupInfoDataManager()
{
    clearAll(m_idle);
    clearAll(m_inUse);
    m_idle->release();
    m_inUse->release();
}

FishGroupInfoData* FishGroupInfoDataManager::createGroupInfo(int classIndex, int memberCount)
{
    // Only class indices 0 to 6 form groups; any other index gets no record and no serial.
    if (classIndex < 0 || classIndex > 6) {
        return nullptr;
    }
    FishGroupInfoData* record;
    if (m_idle->count() > 0) {
        // The retain keeps the record alive while it leaves the idle array; the release below
        // balances it, as it does the reference a new record starts with.
        record = static_cast<FishGroupInfoData*>(m_idle->lastObject());
        record->retain();
        m_idle->removeLastObject();
    } else {
        record = new FishGroupInfoData();
        // Only new records take a serial, so a reused record keeps the one it was made with.
        record->serialId = m_nextSerial++;
    }
    // Class index 2, for example, becomes kind 3.
    record->kind = classIndex + 1;
    record->memberCount = memberCount;
    record->state = 1;
    record->owner = this;
    m_inUse->addObject(record);
    record->release();
    return record;
}
