// The loading scene's panel, laid out by "GUI_Loading.ccb": a progress bar
// and a loading text, both revealed from their left edge as the entries
// load, over a particle effect. Nothing of the bar or the text shows before
// the first progress.
//
// Its layout members are kept by the panel itself rather than in one slot
// per member for the whole process: a slot that outlived its panel would
// point at a freed sprite.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
class CCSprite;
}

class LoadingLayer : public engine2d::CObject {
public:
    static constexpr const char* kClassName = "LoadingLayer";
    static constexpr const char* kParticles = "lizi_loading.plist";

    // The class registry's creator: a new panel owned by the caller.
    static engine2d::CCObject* create();
    // Lets layouts name the class; registering again changes nothing.
    static void registerClass();

    ~LoadingLayer() override;

    void registerMemberSetters() override;
    // The layout is built: the sizes of the bar and the text are kept and
    // both are cut to nothing; the particles go on the panel.
    void onNodeLoaded() override;

    // Starts counting afresh; the panel is not redrawn until the next
    // progress.
    void setProgressTotal(int total);
    // Shows this many entries loaded (at most the total); with a total of 0
    // or less the bar and text show whole.
    void setProgress(int loaded);

    int getLoaded() const { return m_loaded; }
    int getTotal() const { return m_total; }
    engine2d::CCSprite* getProgressBar() const { return m_progressBar; }
    engine2d::CCSprite* getLoadingText() const { return m_loadingText; }

private:
    static void setProgressBar(engine2d::CObject* owner, engine2d::CCNode* node);
    static void setLoadingText(engine2d::CObject* owner, engine2d::CCNode* node);

    int m_loaded = 0;
    int m_total = 0;
    engine2d::CCSize m_barSize;
    engine2d::CCSize m_textSize;
    engine2d::CCSprite* m_progressBar = nullptr; // retained
    engine2d::CCSprite* m_loadingText = nullptr; // retained
};
