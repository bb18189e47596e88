// A full-window layer that turns touches into button presses. It claims a
// touch that begins on an enabled, visible item, keeps the item under the
// finger selected, and activates the item the finger is lifted on. Menus take
// single touches at priority -128 and swallow the ones they claim, so they
// are asked before the layers below and hide their presses from them.
//
// The menu sits at the window's centre and ignores its anchor for placing,
// so an item at (0, 0) shows at the centre; the menu never arranges its items.
#pragma once

#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

namespace engine2d {

class CCArray;
class CCMenuItem;

class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    enum State { kCCMenuStateWaiting = 0, kCCMenuStateTrackingTouch = 1 };

    static constexpr int kCCMenuTouchPriority = -128;

    // The items up to the null, in that order (z 0, 1, 2, ...). Autoreleased.
    static CCMenu* create(CCMenuItem* item, ...) __attribute__((sentinel));
    static CCMenu* createWithItem(CCMenuItem* item);
    // A null array makes an empty menu.
    static CCMenu* createWithArray(CCArray* items);

    virtual bool initWithArray(CCArray* items);

    // The menu's own colour and opacity, passed to every item that has them.
    const ccColor3B& getColor() override { return m_color; }
    void setColor(const ccColor3B& color) override;
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override;
    // A disabled menu claims no touches.
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    void setIsOpacityModifyRGB(bool /*value*/) override { }
    bool getIsOpacityModifyRGB() override { return false; }

    // Leaving the scene while a button is held releases it without a press.
    void onExit() override;

    // Only menu items are taken.
    using CCLayer::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // An item removed while a finger holds it is forgotten.
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool ccTouchBegan(CCTouch* touch, void* event) override;
    void ccTouchMoved(CCTouch* touch, void* event) override;
    void ccTouchEnded(CCTouch* touch, void* event) override;
    void ccTouchCancelled(CCTouch* touch, void* event) override;
    void registerWithTouchDispatcher() override;

    State getState() const { return m_state; }
    // The item under the tracked finger; not retained.
    CCMenuItem* getSelectedItem() const { return m_selectedItem; }

protected:
    // The first enabled, visible item (in drawing order) under the touch.
    CCMenuItem* itemForTouch(CCTouch* touch);

private:
    ccColor3B m_color = { 0, 0, 0 };
    GLubyte m_opacity = 0;
    bool m_enabled = false;
    State m_state = kCCMenuStateWaiting;
    CCMenuItem* m_selectedItem = nullptr;
};

} // namespace engine2d
