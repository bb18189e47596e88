// The chest round over the paused game scene. A caught chest fish leaves a
// small chest on the field; touching it pauses play, and five big chests fly
// out, each previewing a different reward row of the chest kind. After GO
// the previews slide away, the chests gather, return to their slots and are
// swapped fifteen times; then the player picks one, the prize is drawn
// again over the five chests' draw weights, the picked chest pays it and
// play resumes.
//
// The game scene offers every touch to the round first: state 0 (idle) opens
// a touched small chest, state 1 (chests presented, GO waited for,
// shuffling) swallows nothing, state 2 (shuffled) picks a touched big chest.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class PlaySession;
class QNScene;

class ChestGameLayerBase : public engine2d::CCLayer {
public:
    enum State { kIdle = 0, kPresenting = 1, kShuffled = 2 };
    static constexpr int kBigChests = 5;
    // The reward rows of a chest kind that the round draws from.
    static constexpr int kRowsDrawn = 12;
    static constexpr int kSwaps = 15;
    static constexpr float kSwapInterval = 0.12f;
    static constexpr float kSwapSeconds = 0.1f;
    // The GO menu, and the previews sliding away after GO; the previews the
    // big chests add.
    static constexpr int kGoTag = 14;
    static constexpr int kPreviewTag = 11;
    static constexpr int kGoZ = 130;
    static constexpr int kBigChestZ = 300;
    static constexpr int kBigChestAnimation = 2;
    static constexpr int kOpenedAnimation = 1;

    ChestGameLayerBase() = default;
    // Every timer of the layer stops.
    ~ChestGameLayerBase() override;

    virtual PlaySession* getGameScene() { return m_gameScene; }
    // Also starts the round afresh: shuffle count, chest kind and state 0.
    virtual void setGameScene(PlaySession* scene);
    virtual int getShuffleCount() { return m_shuffleCount; }
    virtual void setShuffleCount(int count) { m_shuffleCount = count; }
    virtual int getChestKind() { return m_chestKind; }
    virtual void setChestKind(int kind) { m_chestKind = kind; }
    virtual int getState() { return m_state; }
    virtual void setState(int state) { m_state = state; }

    // A chest fish of the kind was caught at the point: its small chest
    // drops there, clamped inside the field's margins, once the big-catch
    // banner is over.
    void setChestOrigin(int chestKind, const engine2d::CCPoint& point);
    // True when the round takes the touch.
    bool handleTouch(const engine2d::CCPoint& point);
    bool touchSmallChest(const engine2d::CCPoint& point);
    bool pickBigChest(const engine2d::CCPoint& point);

    // The steps the chests call back: the row of big chests once the small
    // one has reached the centre, the GO button once the first big chest has
    // flown out, the shuffle once the first has returned to its slot.
    void spawnBigChests();
    void addGoButton();
    void startChestShuffle();

    void onGoPressed(engine2d::CCObject* sender);
    void sendChestsToSlots(float dt);
    void shuffleStep(float dt);

private:
    QNScene* scene();
    void playOpenSound(float dt);

    PlaySession* m_gameScene = nullptr; // not retained: the scene owns the layer
    int m_shuffleCount = 0;
    int m_chestKind = 0;
    int m_state = kIdle;
};
