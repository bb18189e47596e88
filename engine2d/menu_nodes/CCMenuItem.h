// Menu items: buttons that a menu (CCMenu) selects while a finger rests on
// them and activates when the finger is lifted on them. Activation calls the
// item's listener with the item as sender.
//
// CCMenuItemSprite shows one of three pictures (normal, selected, disabled),
// CCMenuItemImage loads them from image files, and CCMenuItemToggle cycles
// through sub-items on every activation (sound on and off).
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"

namespace engine2d {

class CCArray;

class CCMenuItem : public CCNode {
public:
    // Anchored at its centre; enabled and not selected.
    virtual bool initWithTarget(CCObject* listener, SEL_MenuHandler selector);

    virtual bool isSelected() const { return m_selected; }
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    // Calls the listener's selector with this item when enabled.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }

    // The item's rectangle in its parent's space.
    CCRect rect() const;

protected:
    bool m_selected = false;
    bool m_enabled = false;
    CCObject* m_listener = nullptr; // not retained
    SEL_MenuHandler m_selector = nullptr;
};

class CCMenuItemSprite : public CCMenuItem, public CCRGBAProtocol {
public:
    // Tags of the three pictures among the item's children.
    enum { kNormalTag = 1, kSelectedTag = 2, kDisabledTag = 3 };

    // Autoreleased; null without a normal picture. The selected and disabled
    // pictures are optional.
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled);
    static CCMenuItemSprite* create(
        CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* listener, SEL_MenuHandler selector);
    static CCMenuItemSprite* create(
        CCNode* normal, CCNode* selected, CCObject* listener, SEL_MenuHandler selector);

    // False, after the assertion report, without a normal picture.
    virtual bool initWithNormalSprite(
        CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* listener, SEL_MenuHandler selector);

    // Each picture must show colour and opacity (sprites and labels do).
    // The normal picture gives the item its size; a null selected or
    // disabled picture only takes the previous one away.
    virtual CCNode* getNormalImage() const { return m_normalImage; }
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage() const { return m_selectedImage; }
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage() const { return m_disabledImage; }
    virtual void setDisabledImage(CCNode* image);

    // Passed to every picture; read from the normal one.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override;
    void setIsOpacityModifyRGB(bool /*value*/) override { }
    bool getIsOpacityModifyRGB() override { return false; }

    // Without a disabled picture a disabled item keeps its normal picture.
    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    // Puts the picture in place of the old one under the tag.
    void replaceImage(CCNode*& field, CCNode* image, int tag, bool visible);

    CCNode* m_normalImage = nullptr; // children of the item
    CCNode* m_selectedImage = nullptr;
    CCNode* m_disabledImage = nullptr;
};

class CCMenuItemImage : public CCMenuItemSprite {
public:
    // Sprites of the image files; a selected or disabled file is optional
    // (null or empty). Null when the normal picture cannot be loaded.
    static CCMenuItemImage* create(
        const char* normalFile, const char* selectedFile, CCObject* listener, SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalFile, const char* selectedFile, const char* disabledFile,
        CCObject* listener, SEL_MenuHandler selector);
};

class CCMenuItemToggle : public CCMenuItem, public CCRGBAProtocol {
public:
    // The tag of the shown sub-item among the toggle's children.
    static constexpr int kCurrentItemTag = static_cast<int>(0xC0C05001u);

    ~CCMenuItemToggle() override;

    // The menu items up to the null, the first one shown. Autoreleased.
    static CCMenuItemToggle* create(CCObject* listener, SEL_MenuHandler selector, CCMenuItem* item, ...)
        __attribute__((sentinel));

    virtual unsigned getSelectedIndex() const { return m_selectedIndex; }
    // Shows the sub-item and takes its size; an index past the sub-items
    // changes nothing.
    virtual void setSelectedIndex(unsigned index);
    // Retained. Only the shown sub-item is a child of the toggle.
    virtual CCArray* getSubItems() const { return m_subItems; }
    virtual void setSubItems(CCArray* items);

    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override { return m_color; }
    void setColor(const ccColor3B& color) override;
    void setIsOpacityModifyRGB(bool /*value*/) override { }
    bool getIsOpacityModifyRGB() override { return false; }

    void setEnabled(bool enabled) override;
    // Shows the next sub-item (after the last, the first), then calls the
    // listener, which sees the new index. Without sub-items only the
    // listener is called.
    void activate() override;
    void selected() override;
    void unselected() override;

private:
    CCMenuItem* shownItem() const;

    GLubyte m_opacity = 0;
    ccColor3B m_color = { 0, 0, 0 };
    unsigned m_selectedIndex = 0;
    CCArray* m_subItems = nullptr;
};

// Process-wide defaults for text menu items: size 32 and "Marker Felt"
// until changed. No text menu item reads them.
class CCMenuItemFont {
public:
    static void setFontSize(int size);
    static int fontSize();
    static const char* fontName();
};

} // namespace engine2d
