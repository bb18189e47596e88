// Saving and loading the main player's record through the wrapper: every
// stored field copies itself as its row of the description says.
#include "game/player/PlayerActorBase.h"

#include "game/player/PlayerEntity_Wrapper.h"
#include "game/player/PlayerRecord.h"
#include "game/ports/OnlinePort.h"

#include <string>

int PlayerActorBase::stringHash(const std::string& text) { return PlayerRecord::textHash(text); }

bool PlayerActorBase::writePlayerRecord()
{
    OnlinePort::shared().saveFreeWeapons();
    // Values that never came from the store must not replace what it holds.
    if (m_recordUnread) {
        return false;
    }
    PlayerEntity_Wrapper* wrapper = PlayerEntity_Wrapper::sharedPlayerEntity();
    PlayerRecord& record = wrapper->record();
    for (const PlayerRecord::Field& field : PlayerRecord::fields()) {
        if (field.save) {
            field.save(*this, record);
        }
    }
    return wrapper->save();
}

bool PlayerActorBase::savePlayerRecord() { return keepsPlayerRecord() && writePlayerRecord(); }

void PlayerActorBase::readPlayerRecord()
{
    PlayerEntity_Wrapper* wrapper = PlayerEntity_Wrapper::sharedPlayerEntity();
    // A store that could not be read (held by another process, say; the
    // store reports it) leaves the player as it is, unsaved, until a later
    // load reads it.
    m_recordUnread = !wrapper->isRead();
    if (m_recordUnread) {
        return;
    }
    const PlayerRecord& record = wrapper->record();
    for (const PlayerRecord::Field& field : PlayerRecord::fields()) {
        if (field.load) {
            field.load(*this, record);
        }
    }
}

void PlayerActorBase::loadPlayer()
{
    readPlayerRecord();
    // The stocks live in the settings, beside the record: screens before
    // the first stage (the stage map's gem unlock, the start menu's
    // statistics) read them too.
    loadItemCounts();
    // Prizes owed from before a kill go to the stocks just read.
    OnlinePort::shared().settleDailyPrizes();
    updateLevelFromExp();
}
