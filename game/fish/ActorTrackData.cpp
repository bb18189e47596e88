/*
 * Fills one wave entry from a dictionary: the integer fields, the start point, and move data of
 * the kind given by "type". The entry keeps that move data until its destructor.
 */
#include "game/fish/ActorTrackData.h"

#include "game/fish/MoveData.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace TrackDataReader;

ActorTrackData::~ActorTrackData()
{
    if (moveData) {
        moveData->release();
    }
}

ActorTrackData* ActorTrackData::initWithDictionary(CCDictionary* dictionary)
{
    actorType = readInt(dictionary, "actorType");
    actorName = readInt(dictionary, "actorName");
    type = readInt(dictionary, "type");
    initPos = readPoint(dictionary, "initPos");
    if (MoveDataBase* move = MoveDataBase::createOfKind(type)) {
        // setRetained keeps the new object, and the creation reference is then dropped, leaving
        // this entry the only holder released in the destructor.
        setRetained(moveData, move);
        move->release();
        moveData->initWithDictionary(readDictionary(dictionary, "moveData"));
    }
    return this;
}
