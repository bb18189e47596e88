/*
 * Implements the menu items: a base item that calls its listener on activation, a three-picture
 * button, an image-file button built on it, and a toggle that keeps its sub-items in a retained
 * array and shows one of them as its child. The menu drives them through selected, unselected and
 * activate. Each subclass first updates the base flags, then changes which pictures or sub-item
 * are shown. Colour and opacity are pushed down to pictures and sub-items that implement the RGBA
 * protocol. The factories return autoreleased items, or null when initialisation fails.
 */
#include "engine2d/menu_nodes/CCMenuItem.h"

#include <cstdarg>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/sprite_nodes/CCSprite.h"

namespace engine2d {

namespace {

    // Backs CCMenuItemFont's setter and getter; one value for the whole process.
    int s_fontSize = 32;

    // Pictures and sub-items are asked for colour and opacity by a type test;
    // a node without them is passed by.
    template <typename Apply> void withRGBA(CCNode* node, Apply apply)
    {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
            apply(rgba);
        }
    }

    void setShown(CCNode* node, bool visible)
    {
        if (node) {
            node->setVisible(visible);
        }
    }

    // On a failed init the reference from new is released and null is returned; otherwise the item
    // is autoreleased, so the caller does not own it.
    template <typename Item> Item* autoreleased(Item* item, bool initialised)
    {
        if (!initialised) {
            item->release();
            return nullptr;
        }
        item->autorelease();
        return item;
    }

} // namespace

// Always succeeds. The centre anchor makes the position the item's centre in rect, which the
// menu's hit test uses.
bool CCMenuItem::initWithTarget(CCObject* listener, SEL_MenuHandler selector)
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_listener = listener;
    m_selector = selector;
    m_enabled = true;
    m_selected = false;
    return true;
}

void CCMenuItem::activate()
{
    // Both listener and selector must be set, and a disabled item ignores activation; the
    // member-function pointer is called on the listener with this item as sender.
    if (m_enabled && m_listener && m_selector) {
        (m_listener->*m_selector)(this);
    }
}

CCRect CCMenuItem::rect() const
{
    // Example: position (100, 50), size 40x20, anchor (0.5, 0.5) gives the rectangle from (80,
    // 40), 40 wide and 20 high.
    return CCRect(m_position.x - m_contentSize.width * m_anchorPoint.x,
        m_position.y - m_contentSize.height * m_anchorPoint.y, m_contentSize.width, m_contentSize.height);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled)
{
    // With no listener the item still shows and swaps its pictures, but activation does nothing.
    return create(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(
    CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* listener, SEL_MenuHandler selector)
{
    CCMenuItemSprite* item = new CCMenuItemSprite();
    // Init runs first, and its result decides whether the item is released or autoreleased.
    return autoreleased(item, item->initWithNormalSprite(normal, selected, disabled, listener, selector));
}

CCMenuItemSprite* CCMenuItemSprite::create(
    CCNode* normal, CCNode* selected, CCObject* listener, SEL_MenuHandler selector)
{
    return create(normal, selected, nullptr, listener, selector);
}

bool CCMenuItemSprite::initWithNormalSprite(
    CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* listener, SEL_MenuHandler selector)
{
    // A button without its picture has no size and nothing to show.
    if (!CCAssert(normal, "a menu item needs a normal picture")) {
        return false;
    }
    // Sets the base state first, so the item is enabled and centre-anchored before any picture is
    // attached.
    initWithTarget(listener, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setContentSize(normal->getContentSize());
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& field, CCNode* image, int tag, bool visible)
{
    // Passing the picture already held changes nothing, so it is not removed and added again.
    if (image == field) {
        return;
    }
    if (image) {
        addChild(image, 0, tag);
        // A picture that belongs to another node stays there and is not used.
        if (image->getParent() != this) {
            return;
        }
        // A lower-left anchor places each picture by its corner rather than by its centre.
        image->setAnchorPoint(CCPoint(0, 0));
        image->setVisible(visible);
    }
    if (field) {
        // The old picture is removed with cleanup. When a null image is passed, this removal is
        // the only effect and the field becomes null.
        removeChild(field, true);
    }
    field = image;
}

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    replaceImage(m_normalImage, image, kNormalTag, true);
    // The item takes the picture's size only if the picture actually became the normal one; a
    // rejected picture leaves the size as it was.
    if (image && image == m_normalImage) {
        setContentSize(image->getContentSize());
    }
}

void CCMenuItemSprite::setSelectedImage(CCNode* image)
{
    replaceImage(m_selectedImage, image, kSelectedTag, false);
}

void CCMenuItemSprite::setDisabledImage(CCNode* image)
{
    replaceImage(m_disabledImage, image, kDisabledTag, false);
}

void CCMenuItemSprite::setColor(const ccColor3B& color)
{
    // Null pictures fail the dynamic_cast inside withRGBA and are skipped.
    for (CCNode* image : { m_normalImage, m_selectedImage, m_disabledImage }) {
        withRGBA(image, [&color](CCRGBAProtocol* rgba) { rgba->setColor(color); });
    }
}

const ccColor3B& CCMenuItemSprite::getColor()
{
    // Static, so the returned reference stays valid when the normal picture has no colour.
    static const ccColor3B black = { 0, 0, 0 };
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_normalImage);
    return rgba ? rgba->getColor() : black;
}

void CCMenuItemSprite::setOpacity(GLubyte opacity)
{
    for (CCNode* image : { m_normalImage, m_selectedImage, m_disabledImage }) {
        withRGBA(image, [opacity](CCRGBAProtocol* rgba) { rgba->setOpacity(opacity); });
    }
}

GLubyte CCMenuItemSprite::getOpacity()
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_normalImage);
    // Zero when the normal picture has no opacity.
    return rgba ? rgba->getOpacity() : 0;
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    CCMenuItem::setEnabled(enabled);
    // The selected picture is hidden in every case. Disabling an item without a disabled picture
    // leaves only the normal picture shown.
    setShown(m_selectedImage, false);
    if (enabled) {
        setShown(m_normalImage, true);
        setShown(m_disabledImage, false);
    } else if (m_disabledImage) {
        setShown(m_disabledImage, true);
        setShown(m_normalImage, false);
    } else {
        setShown(m_normalImage, true);
    }
}

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    setShown(m_disabledImage, false);
    // Without a selected picture the normal one stays shown, so a press brings no visual change.
    if (m_selectedImage) {
        setShown(m_normalImage, false);
        setShown(m_selectedImage, true);
    } else {
        setShown(m_normalImage, true);
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    // Brings back the normal picture whatever the enabled state, and hides the disabled one as
    // well.
    setShown(m_normalImage, true);
    setShown(m_selectedImage, false);
    setShown(m_disabledImage, false);
}

CCMenuItemImage* CCMenuItemImage::create(
    const char* normalFile, const char* selectedFile, CCObject* listener, SEL_MenuHandler selector)
{
    return create(normalFile, selectedFile, nullptr, listener, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalFile, const char* selectedFile,
    const char* disabledFile, CCObject* listener, SEL_MenuHandler selector)
{
    // A null or empty name gives no sprite for the optional pictures. The normal file is loaded
    // whenever it is non-null, and a null result makes init fail on its normal-picture check.
    auto optional = [](const char* file) { return file && *file ? CCSprite::spriteWithFile(file) : nullptr; };
    CCNode* normal = normalFile ? CCSprite::spriteWithFile(normalFile) : nullptr;
    CCMenuItemImage* item = new CCMenuItemImage();
    return autoreleased(item,
        item->initWithNormalSprite(
            normal, optional(selectedFile), optional(disabledFile), listener, selector));
}

CCMenuItemToggle::~CCMenuItemToggle()
{
    // Releases the array retained at creation or by setSubItems.
    if (m_subItems) {
        m_subItems->release();
    }
}

CCMenuItemToggle* CCMenuItemToggle::create(
    CCObject* listener, SEL_MenuHandler selector, CCMenuItem* item, ...)
{
    CCMenuItemToggle* toggle = new CCMenuItemToggle();
    toggle->initWithTarget(listener, selector);
    // The toggle owns this array from creation, and the destructor releases it.
    toggle->m_subItems = new CCArray(4);
    va_list items;
    va_start(items, item);
    // Reads items until the null sentinel; a null first item leaves the array empty.
    for (CCMenuItem* next = item; next; next = va_arg(items, CCMenuItem*)) {
        toggle->m_subItems->addObject(next);
    }
    va_end(items);
    // No valid index can equal this value, so the same-index check in setSelectedIndex(0) does not
    // skip and the first item is shown. With no sub-items the index keeps this value and shownItem
    // returns null.
    toggle->m_selectedIndex = 0xffffffffu;
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

CCMenuItem* CCMenuItemToggle::shownItem() const
{
    // Null when there is no array or the index is out of range, including the value set in create.
    if (!m_subItems || m_selectedIndex >= m_subItems->count()) {
        return nullptr;
    }
    return dynamic_cast<CCMenuItem*>(m_subItems->objectAtIndex(m_selectedIndex));
}

void CCMenuItemToggle::setSelectedIndex(unsigned index)
{
    if (index == m_selectedIndex || !m_subItems || index >= m_subItems->count()) {
        return;
    }
    m_selectedIndex = index;
    // The previous sub-item is detached without cleanup, because it stays in the array to be shown
    // again.
    if (CCNode* current = getChildByTag(kCurrentItemTag)) {
        removeChild(current, false);
    }
    CCMenuItem* item = shownItem();
    if (!item) {
        return;
    }
    addChild(item, 0, kCurrentItemTag);
    // The toggle takes the sub-item's size and places it at its own centre: a centre-anchored
    // 60x30 sub-item sits at (30, 15) and so covers the toggle's rectangle.
    const CCSize size = item->getContentSize();
    setContentSize(size);
    item->setPosition(CCPoint(size.width / 2, size.height / 2));
}

void CCMenuItemToggle::setSubItems(CCArray* items) { setRetained(m_subItems, items); }

void CCMenuItemToggle::setOpacity(GLubyte opacity)
{
    // Stored for getOpacity, then pushed to every sub-item that has opacity, shown or not.
    m_opacity = opacity;
    for (unsigned i = 0; m_subItems && i < m_subItems->count(); ++i) {
        withRGBA(dynamic_cast<CCNode*>(m_subItems->objectAtIndex(i)),
            [opacity](CCRGBAProtocol* rgba) { rgba->setOpacity(opacity); });
    }
}

void CCMenuItemToggle::setColor(const ccColor3B& color)
{
    m_color = color;
    for (unsigned i = 0; m_subItems && i < m_subItems->count(); ++i) {
        withRGBA(dynamic_cast<CCNode*>(m_subItems->objectAtIndex(i)),
            [&color](CCRGBAProtocol* rgba) { rgba->setColor(color); });
    }
}

void CCMenuItemToggle::setEnabled(bool enabled)
{
    // Sub-items follow the toggle's enabled state, so a sprite sub-item can show its disabled
    // picture.
    CCMenuItem::setEnabled(enabled);
    for (unsigned i = 0; m_subItems && i < m_subItems->count(); ++i) {
        if (CCMenuItem* item = dynamic_cast<CCMenuItem*>(m_subItems->objectAtIndex(i))) {
            item->setEnabled(enabled);
        }
    }
}

void CCMenuItemToggle::activate()
{
    if (m_enabled && m_subItems && m_subItems->count() > 0) {
        // Advances with wraparound: with three sub-items, index 2 becomes 0.
        setSelectedIndex((m_selectedIndex + 1) % m_subItems->count());
    }
    // Called even when the toggle is disabled; the base activate then does nothing.
    CCMenuItem::activate();
}

void CCMenuItemToggle::selected()
{
    CCMenuItem::selected();
    // Passes the press on to the shown sub-item so that its selected picture appears.
    if (CCMenuItem* item = shownItem()) {
        item->selected();
    }
}

void CCMenuItemToggle::unselected()
{
    CCMenuItem::unselected();
    if (CCMenuItem* item = shownItem()) {
        item->unselected();
    }
}

// Only the size can be changed; fontName always returns the same name.
void CCMenuItemFont::setFontSize(int size) { s_fontSize = size; }
int CCMenuItemFont::fontSize() { return s_fontSize; }
const char* CCMenuItemFont::fontName() { return "Marker Felt"; }

} // namespace engine2d
