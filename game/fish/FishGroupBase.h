// Fish groups: the fish of free play. A normal spawn picks a fish class for
// the stage from "probability.plist", a path for it from the track
// dictionary (Track<size class> -> Path<m>) and makes one fish per member of
// the path's "Offset" at the group's entry point; a fish of a class with a
// golden colour row in "ChestFish.plist" may come out as its golden chest
// variant. The builders make the fish-season prize groups, the tutorial's
// groups and the daily reward's golden chest fish.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

class BaseFishActorBase;
class QNScene;

class FishGroupBase : public engine2d::CCObject {
public:
    static constexpr int kFishCount = 16;

    FishGroupBase();
    ~FishGroupBase() override;

    // The fish table: class names by index; "" beyond it.
    static const char* fishNameAt(int index);
    // The index of a class name; 0 (the shark) for a name not in the table.
    static int fishIndexOf(const std::string& name);

    // Replaces the track dictionary by the named plist's; empty here.
    virtual void loadTrackFile(const std::string& /*name*/) { }
    // The scene's per-stage hook; empty.
    virtual void prepareStage(int /*stage*/) { }
    // One normal spawn for the stage at the entry point.
    virtual void spawn(int stage);
    virtual void createPrizeGroup(bool /*secondCall*/) { }
    virtual void spawnStageOne() { }
    virtual void createTrackGroup(int /*track*/) { }
    virtual void createCentredGroup(int /*track*/) { }
    // 1 here; the game's groups answer whether they spawned a group.
    virtual int createRandomCentredGroup() { return 1; }

    virtual bool getFlag() { return m_flag; }
    virtual void setFlag(bool flag) { m_flag = flag; }
    virtual QNScene* getScene() { return m_scene; }
    virtual void setScene(QNScene* scene) { m_scene = scene; }
    virtual engine2d::CCPoint getEntryPoint() { return m_entryPoint; }
    virtual void setEntryPoint(const engine2d::CCPoint& point) { m_entryPoint = point; }
    virtual int getLastSizeClass() { return m_lastSizeClass; }
    virtual void setLastSizeClass(int sizeClass) { m_lastSizeClass = sizeClass; }

    // Big-fish flag and spawn counter cleared; a new empty track dictionary;
    // the probability and chest-fish tables read from the bundle.
    void loadTables();
    engine2d::CCDictionary* getTrackDict() const { return m_trackDict; }
    engine2d::CCDictionary* getProbabilityTable() const { return m_probability; }
    engine2d::CCArray* getChestTable() const { return m_chestTable; }
    int getSpawnCounter() const { return m_spawnCounter; }
    bool isBigFishPresent() const { return m_bigFish != 0; }

    // The size class of a class name, which is also the number of its Track.
    int sizeClassOf(const std::string& name);
    // The class name of a stage's probability row for a fresh draw; "" when
    // the stage has no list or no row matches.
    std::string pickFishName(int stage);
    void spawnFish(const std::string& name);
    void spawnPath(int pathNumber, int fishIndex, const engine2d::CCPoint& entry);
    // The chest-fish row that makes this spawn a golden variant, or -1.
    int colourVariantOf(const std::string& name);
    // Makes one fish on a path at the entry point (the caller adds it to the
    // scene), or null when no fish of the class can be had.
    BaseFishActorBase* createFishActorWithName(const std::string& name, const engine2d::CCPoint& entry,
        engine2d::CCDictionary* path, const engine2d::CCPoint& offset, int serial);

    // The running number of the fish made by path spawns.
    static int nextSpawnSerial();

protected:
    // The path dictionary "Path<m>" of Track<n>, or null.
    engine2d::CCDictionary* pathOf(int track, int pathNumber);
    // A fish of a class from its pool, or null after one report line.
    BaseFishActorBase* takeFish(const std::string& className);
    bool isTwoPlayerScene();

    bool m_flag = false;
    QNScene* m_scene = nullptr; // not owned
    engine2d::CCPoint m_entryPoint;
    int m_lastSizeClass = 0;
    std::string m_name;
    engine2d::CCArray* m_chestTable = nullptr; // owned
    engine2d::CCDictionary* m_probability = nullptr; // owned
    engine2d::CCDictionary* m_trackDict = nullptr; // owned
    int m_rememberedPrizeTrack = 0;
    int m_bigFish = 0;
    int m_spawnCounter = 0;
};
