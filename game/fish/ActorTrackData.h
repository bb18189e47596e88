// One fish of a track-library wave: which fish ("actorName", an index into
// the consumer's class table), where it starts and the move data it follows.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCDictionary;
} // namespace engine2d

class MoveDataBase;

class ActorTrackData : public engine2d::CCObject {
public:
    ~ActorTrackData() override;

    // Reads the track and its move data; a "type" outside 0 to 5 leaves it
    // without move data.
    ActorTrackData* initWithDictionary(engine2d::CCDictionary* dictionary);

    int actorType = 0;
    int actorName = 0;
    engine2d::CCPoint initPos;
    int type = 0;
    MoveDataBase* moveData = nullptr; // owned; may be null
};
