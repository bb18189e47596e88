// The scene between the menus and a play scene: it loads a list of
// resources on the main thread, as many entries a frame as fit in a time
// budget (at least one), shows the progress on its panel and, 0.2 s after
// the last entry, hands over to its delegate.
//
// The budget is measured on the frame clock, so a fixed-step run loads the
// same entries in the same frames every time. An entry that does not load
// counts as loaded, with one line: what it would have made is simply absent
// later.
#pragma once

#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/scenes/ResourceEntry.h"

class LoadingDelegate;
class LoadingLayer;

class LoadingScene : public engine2d::CCScene {
public:
    static constexpr const char* kPanelLayout = "GUI_Loading.ccb";
    static constexpr double kFrameBudget = 0.05;
    static constexpr float kHandOverDelay = 0.2f;

    // Autoreleased, over its own copy of the list; null without a delegate.
    // The delegate is not retained and must outlive the scene.
    static LoadingScene* create(const std::vector<ResourceEntry>& entries, LoadingDelegate* delegate);

    // False when the scene cannot initialise or there is no delegate. A
    // panel that cannot be read leaves the scene without one (one line).
    bool initWithResources(const std::vector<ResourceEntry>& entries, LoadingDelegate* delegate);

    // Drops the textures and cached data nothing uses, then starts loading
    // from the next frame on.
    void onEnter() override;

    int getTotal() const { return m_total; }
    int getLoaded() const { return m_loaded; }
    // Null when the layout could not be read.
    LoadingLayer* getPanel() const { return m_panel; }

protected:
    // Loads the next entry by its type and counts it.
    virtual void loadOneResource();

private:
    void loadStep(float dt);
    void updateProgress();
    void finishLoading(float dt);
    // An entry that does not load is reported in one line.
    void loadTexture(const ResourceEntry& entry);
    void loadSpriteFrames(const ResourceEntry& entry);
    void loadSceneSettings(const ResourceEntry& entry);

    int m_total = 0;
    int m_loaded = 0;
    std::vector<ResourceEntry> m_entries;
    LoadingDelegate* m_delegate = nullptr;
    LoadingLayer* m_panel = nullptr; // a child
};
