// What the formation waves ask of a fish taken from its pool, besides the
// actor's own activation: the track to follow, the entry hook and the group
// record of its formation.
#pragma once

class ActorTrackData;
class FishGroupInfoData;

class FormationMember {
public:
    virtual ~FormationMember() = default;

    virtual void setTrackData(ActorTrackData* track) = 0;
    virtual void startMoving() = 0;
    virtual void applyTrackData() = 0;
    // The record is kept (retained) until the next one replaces it.
    virtual void setFormationInfo(FishGroupInfoData* info) = 0;
};
