// The game's fish groups: one per process, made on first use.
#pragma once

#include "game/fish/FishGroupBase.h"

class FishGroup : public FishGroupBase {
public:
    static FishGroup* sharedFishGroup();
    static void purgeSharedFishGroup();
    // Called by a scene as it goes: the shared group, if any, stops
    // placing fish in it.
    static void forgetScene(QNScene* scene);

    // Golden chest fish of the daily reward: count fish of the stage's
    // golden class on Track 3's first path; the entry point of the last.
    static engine2d::CCPoint createGoldenFishGroup(int count);
    // The golden-group fish still in play.
    static int getGoldenGroupCount();
    static void resetGoldenGroupCount();
    // Every fish calls this when it leaves play: a golden-group fish no
    // longer counts.
    static void fishLeftPlay(BaseFishActorBase* fish);

    void loadTrackFile(const std::string& name) override;
    void spawn(int stage) override;
    void createPrizeGroup(bool secondCall) override;
    void createTrackGroup(int track) override;
    void createCentredGroup(int track) override;
    int createRandomCentredGroup() override;

private:
    // The members of Track<track>'s first path placed around the screen
    // centre.
    void placeCentred(int track);
    // Moves the entry point outside the edge it is at by the margin and
    // places the fish at it plus its offset.
    engine2d::CCPoint edgeEntry(
        BaseFishActorBase* fish, const engine2d::CCPoint& entry, float margin, engine2d::CCPoint& offset);
};
