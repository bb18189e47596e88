// The dialog over the stage map that lists the ways to open a locked
// stage: gems (stage 3) or coins (the others), the store, and the player
// level at which every stage opens (information only). It pays nothing
// itself: each line hands over to the stage map's payment, one frame later,
// with the dialog's menu switched off until the map switches it back on.
//
// This base builds the dialog's small form; UnLockStageLayer, the one the
// stage map builds, the full-size one.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCMenu;
}

class StageSelectLayerBase;

class UnLockStageLayerBase : public BackKeyPanel<engine2d::CCLayer> {
public:
    // Where the dialog's parts go, in the dialog's space.
    struct Layout {
        engine2d::CCSize size;
        int boxColumns, boxRows;
        engine2d::CCPoint boxOffset; // from the visible centre
        engine2d::CCPoint titleOffset; // from the visible centre
        float fontSize;
        engine2d::CCPoint icon, coinIcon, gemIcon, price, lock;
        float gemIconScale;
        engine2d::CCPoint currencyLine, storeLine, levelLine;
        engine2d::CCPoint closeButton, menu;
    };
    static const Layout kSmallLayout;

    // The store's price of a stage, in yuan.
    static constexpr int kStorePriceYuan = 12;
    // The names of the units the gem and coin lines count in.
    static constexpr const char* kGemsKey = "gems";
    static constexpr const char* kCoinsKey = "coins";

    // Builds the small form; false only when the layer's own init fails.
    virtual bool initWithStage(StageSelectLayerBase* selection, int stage);
    // Closes the dialog.
    void keyBackClicked() override;

    StageSelectLayerBase* getStageSelect() const { return m_stageSelect; }
    void setStageSelect(StageSelectLayerBase* selection) { m_stageSelect = selection; }
    engine2d::CCMenu* getMenu() const { return m_menu; }
    void setMenu(engine2d::CCMenu* menu) { m_menu = menu; }

    // Tells the selection, then leaves its parent.
    void close(engine2d::CCObject* sender);

    // The lines' taps: the payment starts on the next frame.
    void onGemOption(engine2d::CCObject* sender);
    void onCoinOption(engine2d::CCObject* sender);
    void onStoreOption(engine2d::CCObject* sender);

protected:
    // Builds the dialog of the stage with the layout.
    bool build(StageSelectLayerBase* selection, int stage, const Layout& layout);

private:
    void doGemOption(float dt);
    void doCoinOption(float dt);
    void doStoreOption(float dt);
    // The menu takes no touches until the selection hands it back.
    void holdMenu();

    StageSelectLayerBase* m_stageSelect = nullptr; // not retained: the dialog is its child
    engine2d::CCMenu* m_menu = nullptr; // a child
};
