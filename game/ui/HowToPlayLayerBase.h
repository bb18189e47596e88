// The how-to-play screen: seven picture pages swiped sideways under a header
// and a few sample HUD items, with a close button. It drops in from above
// and bounces away when closed; the back key removes it at once.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCArray;
}

class CHelpLayerBase;

class HowToPlayLayerBase : public BackKeyPanel<engine2d::CCLayer> {
public:
    static constexpr int kPageCount = 7;
    static constexpr int kPagesTag = 30;
    static constexpr int kTouchPriority = -178;
    // A swipe must be longer than this to turn the page.
    static constexpr float kSwipeDistance = 40;
    static constexpr float kPageSlide = 0.2f;
    // The sample coins held and the coin before them.
    static constexpr int kSampleCoinsTag = 40;
    static constexpr int kSampleCoinMarkTag = 41;

    ~HowToPlayLayerBase() override;

    bool init() override;
    virtual void finishClose();
    // The entry the close animation ends with.
    void onCloseFinished();
    int getPage() const { return m_page; }
    void setPage(int page) { m_page = page; }

    // Shows the layer and drops it in.
    void show();
    void close(engine2d::CCObject* sender);
    void keyBackClicked() override { finishClose(); }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;

    CHelpLayerBase* getPages() const { return m_pages; }
    engine2d::CCPoint getHomePosition() const;

private:
    void buildPages();
    void addCloseButton();
    void addSampleItems();
    void addSampleCoins(int held);
    void showPreviousPage();
    void showNextPage();
    void slideToPage();

    int m_page = 0;
    engine2d::CCArray* m_pageArray = nullptr; // retained
    engine2d::CCPoint m_touchStart;
    CHelpLayerBase* m_pages = nullptr; // a child
};
