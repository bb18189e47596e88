// Every fish on the play field: what it is worth and how it is hit, how it
// starts swimming (from a path dictionary of the fish groups, or from the
// track data of a formation wave), what it carries along (effect nodes, a
// poison net), how it is caught (its own catch roll when a net touches it,
// then score, experience, tallies and level-up for the seat that took it,
// the death animation and the way back to its pool) and the pictures and
// sounds of a catch.
//
// Fish are pooled: a pool builds each fish once (a kind's init), and every
// use takes it from the pool, places it, configures it (applyTrackConfig or
// setTrackData), calls startMoving and activate and adds it to the scene;
// deactivate gives it back.
//
// Two systems move a fish, chosen every frame by the game-side update: the
// free-swim patterns of a path dictionary, and the track movers of a
// formation wave. Both run in the fish's FishMovement, which is the one home
// of the movement state: the fish's movement accessors and operations read
// and write it there (BaseFishActorMovement.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/actors/BaseActor.h"
#include "game/fish/FishMovement.h"
#include "game/fish/FishMovementHost.h"

namespace engine2d {
class CCArray;
class CCDictionary;
class CCNode;
class CCObject;
} // namespace engine2d

class FishNetActorBase;
class PlayerActorBase;

class BaseFishActorBase : public BaseActor {
public:
    static constexpr int kActorType = 1;
    // The seat of the main player; 0 and 1 are the two-player seats.
    static constexpr int kMainSeat = 4;
    static constexpr float kNoAngle = FishMovement::kNoAngle;
    static constexpr float kCalmSpeedFactor = FishMovement::kCalmSpeedFactor;

    // Size classes.
    enum SizeClass { kSmall = 1, kMedium = 2, kLarge = 3, kSpecial = 4 };
    // Free-swim patterns (a path's "MoveDict").
    enum SwimPattern {
        kSwimStraight = 0,
        kSwimWaves = 1,
        kSwimLoop = 2,
        kSwimCentreOrbit = 3,
        kSwimTargetOrbit = 4
    };
    // Animations of the fish sprites.
    enum Animation { kSwimAnimation = 0, kDeathAnimation = 1, kInflateAnimation = 2, kDeflateAnimation = 4 };

    BaseFishActorBase();
    ~BaseFishActorBase() override;

    // The track-mode step: a dead fish keeps its death animation (a grouper of
    // a formation replays it); an alive one runs the mover of its move type
    // and then the end-of-path test.
    void update(float dt) override;
    bool init(const std::string& definitionName) override;
    int getActorType() override { return kActorType; }
    // Alive, hittable, swimming, calm, owned by the main player, no poison
    // net, hit points from the chest-fish table.
    void activate() override;
    // How many of the fish asked for the scene's field takes: the field
    // holds so many fish at once. Fewer is reported once, until the field
    // has room again.
    static unsigned int admitToPlay(QNScene* scene, unsigned int asked);
    // Starts the fish's entry: from the formation place in a formation phase
    // of new-path mode, else from the side of its path.
    virtual void startMoving();
    // Takes the effects and the poison net away and goes back to the pool.
    void deactivate() override;

    // The base initialisation from the sprite data and its sheet; true on
    // success.
    virtual bool initWithName(const std::string& spriteName, const std::string& sheet);
    // The node follows the fish on the scene's lower layer until the fish
    // leaves play.
    virtual void attachEffect(engine2d::CCNode* node);
    virtual void setupEntry();
    virtual void setupEntryFromSide();
    virtual void followAttachedEffects();
    // The class identifier of the kind; 0 here.
    virtual int kindId() { return 0; }
    virtual void retainSelf() { retain(); }
    virtual void releaseSelf() { release(); }
    // Pays the catch out; nothing here.
    virtual void awardCatch(bool /*showEffects*/) { }
    virtual void onDeathAnimationEnd() { }
    virtual bool hitByActor(bool /*flag*/, BaseActorBase* /*actor*/) { return true; }
    virtual bool hitByBullet(BaseActorBase* /*bullet*/) { return true; }
    // The spiral into a swirl; nothing here.
    virtual void drift(float /*dt*/) { }

    // Reads the keys of a path dictionary; an absent key leaves the default
    // (no radius list, speed 0, pattern 0, lower half, no angle).
    void applyTrackConfig(engine2d::CCDictionary* path);
    // The i-th radius pair of the path (clamped to the last); the zero pair
    // while the formation waves swim, and when the path has no radii.
    engine2d::CCPoint radiusAt(int index);

    // Catching. The own catch chance, in ten-thousandths, of a net touching
    // the fish; each call counts one roll of the game settings.
    int catchChance(FishNetActorBase* net);
    // Draws, then captures the fish when the draw is below the chance (or
    // its chest hit points are spent); true when it was caught.
    bool rollCatch(FishNetActorBase* net);
    // The fish is taken by the net's seat: scores, tallies, level-up, death.
    void capture(FishNetActorBase* net);
    FishNetActorBase* getPoisonNet() { return m_poisonNet; }

    // Effects.
    void poisonFish();
    void showGoldShield(const engine2d::CCPoint& at, int value, int seat);
    void playCatchEffect();
    void showScorePopup(const engine2d::CCPoint& at);
    void showScorePopupHere() { showScorePopup(getPosition()); }
    void openNetAt(const engine2d::CCPoint& at, int level, int seat, int shellKind, double fireStamp);
    void openPlainNetAt(const engine2d::CCPoint& at, int level, int shellKind);
    void startDrift(const engine2d::CCPoint& centre);

    // Animation-end callbacks.
    void resetAnimation();
    void onCaptureFinished();

    virtual int getScore() { return m_score; }
    virtual void setScore(int score) { m_score = score; }
    virtual engine2d::CCPoint getEntryOffset() { return m_movement.entryOffset; }
    virtual void setEntryOffset(const engine2d::CCPoint& offset) { m_movement.entryOffset = offset; }
    virtual engine2d::CCPoint getSecondPoint() { return m_secondPoint; }
    virtual void setSecondPoint(const engine2d::CCPoint& point) { m_secondPoint = point; }
    virtual int getHitPart() { return m_hitPart; }
    virtual void setHitPart(int part) { m_hitPart = part; }
    virtual bool isHeadingRight() { return m_movement.headingRight; }
    virtual void setHeadingRight(bool right) { m_movement.headingRight = right; }
    virtual int getSizeClass() { return m_sizeClass; }
    virtual void setSizeClass(int sizeClass) { m_sizeClass = sizeClass; }
    virtual float getRadiusOffset() { return m_movement.radiusOffset; }
    virtual void setRadiusOffset(float offset) { m_movement.radiusOffset = offset; }
    virtual int getKindIndex() { return m_kindIndex; }
    virtual int getOwnerSeat() { return m_ownerSeat; }
    virtual void setOwnerSeat(int seat) { m_ownerSeat = seat; }
    virtual int getSpawnSerial() { return m_spawnSerial; }
    virtual void setSpawnSerial(int serial) { m_spawnSerial = serial; }
    virtual bool isChestFish() { return m_chestFish; }
    virtual void setChestFish(bool chest) { m_chestFish = chest; }
    virtual int getHitPoints() { return m_hitPoints; }
    virtual void setHitPoints(int points) { m_hitPoints = points; }
    virtual float getChestCatchFactor() { return m_chestCatchFactor; }
    virtual void setChestCatchFactor(float factor) { m_chestCatchFactor = factor; }
    virtual int getChestVariant() { return m_chestVariant; }
    virtual void setChestVariant(int variant) { m_chestVariant = variant; }
    virtual int getIntPropertyA() { return m_intPropertyA; }
    virtual void setIntPropertyA(int value) { m_intPropertyA = value; }
    virtual int getIntPropertyB() { return m_intPropertyB; }
    virtual void setIntPropertyB(int value) { m_intPropertyB = value; }
    virtual int getIntPropertyC() { return m_intPropertyC; }
    virtual void setIntPropertyC(int value) { m_intPropertyC = value; }
    virtual bool getFlagProperty() { return m_flagProperty; }
    virtual void setFlagProperty(bool value) { m_flagProperty = value; }
    virtual engine2d::CCPoint getTargetPoint() { return m_movement.targetPoint; }
    virtual void setTargetPoint(const engine2d::CCPoint& point) { m_movement.targetPoint = point; }
    virtual float getExpectation() { return m_expectation; }
    virtual void setExpectation(float expectation) { m_expectation = expectation; }

    // Movement: the track movers and the end-of-path test of a formation
    // wave, and the flee curves.
    virtual void setTrackData(engine2d::CCObject* trackData);
    virtual void applyTrackData();
    virtual void stepStraight(float dt);
    virtual void moveStraight(float dt, const engine2d::CCPoint& direction);
    virtual void setSpriteRotation(float degrees);
    virtual void setHeading(const engine2d::CCPoint& unit);
    virtual void moveEllipse(float dt);
    virtual void moveUturn(float dt);
    virtual bool isStraightLegDone(int initialDirection);
    virtual void moveCuttle(float dt);
    virtual void nextCompositePart();
    virtual int animationForPartChange(int previousAction, int newAction);
    virtual void moveBezier(float dt);
    virtual float cubicBezier(float p0, float p1, float p2, float p3, float t);
    virtual float quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t);
    virtual void checkPathEnd();
    virtual int maybeFlee();
    virtual void startRandomFlee();
    virtual void startFleeAlong(engine2d::CCObject* curve);
    virtual void moveFlee(float dt);
    virtual void buildRandomFleeCurve();
    virtual void buildFleeCurveFrom(engine2d::CCObject* curve);
    virtual int screenQuadrant(const engine2d::CCPoint& point);
    virtual int headingQuadrant(const engine2d::CCPoint& heading);
    virtual bool isOffScreen();
    virtual void buildReturnCurve();
    virtual void buildReturnCurveFrom(engine2d::CCObject* curve);
    virtual void moveReturn(float dt);
    // The free-swim patterns of a path dictionary.
    void swimStraight(float dt);
    void swimWaves(float dt);
    void swimLoop(float dt);
    void swimCentreOrbit(float dt);
    void swimTargetOrbit(float dt);

    virtual bool isDrifting() { return m_drifting; }
    virtual void setDrifting(bool drifting) { m_drifting = drifting; }
    virtual double getCatchTag() { return m_catchTag; }
    virtual void setCatchTag(double tag) { m_catchTag = tag; }

    // Free-swim state that the game side reads.
    int getSwimPattern() const { return m_movement.swimPattern; }
    float getSpeed() const { return m_movement.speed; }
    float getSpeedFactor() const { return m_movement.speedFactor; }
    int getScared() const { return m_scared; }
    float getStraightAngle() const { return m_movement.straightAngle; }
    engine2d::CCArray* getRadiusList() const { return m_movement.getRadiusList(); }
    engine2d::CCObject* getFormationInfo() const { return m_formationInfo; }
    void setFormationInfo(engine2d::CCObject* info);

protected:
    // The main player is in the formation phase of new-path mode: the track
    // movers drive the fish.
    static bool inTrackMode();
    // The node the effects that follow fish go on, or null without a scene.
    engine2d::CCNode* effectLayer();
    // The kind's set-up: the index into the per-kind lists.
    void setKindIndex(int index) { m_kindIndex = index; }
    // The death of a fish taken by a seat: animation, owner, the end callback.
    void die(int seat);
    // A shark taken by the main player sets its shark flag and reports the
    // achievements.
    void noteSharkCatch(PlayerActorBase* player);
    // The entry's first steps: worth, expectation, arc angles, calm speed.
    void prepareEntry();
    // Heads away from the target point.
    void headAwayFromTarget();
    // The burst of a caught chest fish, and its chest round's origin.
    void showChestBurst();
    engine2d::CCNode* mainLayer();
    // Opens a net of the factory at the point and puts it in play.
    void openNet(const engine2d::CCPoint& at, int level, int seat, int shellKind, float fireStamp);
    // The end of a pop-up's actions.
    void removeWhenDone(engine2d::CCNode* node);

    int m_score = 0;
    engine2d::CCPoint m_secondPoint;
    int m_hitPart = -1;
    int m_sizeClass = kSmall;
    int m_kindIndex = 0;
    int m_ownerSeat = kMainSeat;
    int m_spawnSerial = 0;
    bool m_chestFish = false;
    int m_hitPoints = 0;
    float m_chestCatchFactor = 1;
    int m_chestVariant = 0;
    int m_intPropertyA = 0;
    int m_intPropertyB = 0;
    int m_intPropertyC = 0;
    bool m_flagProperty = false;
    float m_expectation = 0.1f;
    bool m_drifting = false;
    double m_catchTag = 0;
    FishNetActorBase* m_poisonNet = nullptr; // retained

    // The scare reaction and the spiral into a swirl.
    int m_scared = 0;
    float m_scareTime = 0;
    float m_driftAngle = 0;
    float m_driftRadius = 0;
    engine2d::CCPoint m_driftCentre;

    engine2d::CCObject* m_formationInfo = nullptr; // retained
    engine2d::CCArray* m_attachedEffects = nullptr; // retained while active

    // How the fish's movement reaches the fish; made before the movement
    // that keeps a pointer to it.
    std::unique_ptr<FishMovementHost> m_movementHost;
    // All of the fish's movement state: speed and speed factor, the path
    // dictionary's pattern and radii, the entry and arc state, the track
    // being followed and the flee and return curves.
    FishMovement m_movement;

private:
    class MovementHost;
};
