/*
 * Builds the widgets of the shell's views from engine nodes: text labels, colour panels anchored
 * at their middle, and menu buttons whose faces are panels or a bundle picture, each with a tagged
 * caption child on top. button() and setButtonColour() both take their faces from shade(), so a
 * recoloured button keeps the same pair of tones: full colour when normal and 70 per cent when
 * pressed. caption() finds the label that addCaption() tagged, whichever way the button was made.
 * A picture that fails to load falls back to a grey panel of the size asked for, so the button
 * still has a face of that size.
 */
#include "shell/ViewWidgets.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "shell/RemindIndicator.h"

using namespace engine2d;

namespace ViewWidgets {

namespace {

// addCaption() gives the caption label this tag, and caption() looks the label up by it.
constexpr int kCaptionTag = 7301;

// Scales each channel by factor and keeps alpha fully opaque; the cast truncates, so a channel of
// 255 at 0.7 gives 178, not 179.
ccColor4B shade(const ccColor3B& colour, float factor)
{
    auto scaled = [factor](GLubyte c) { return static_cast<GLubyte>(static_cast<float>(c) * factor); };
    return { scaled(colour.r), scaled(colour.g), scaled(colour.b), 255 };
}

// Either the file's sprite, or a mid-grey panel of width by height when the sprite cannot be made.
CCNode* picture(const char* file, float width, float height)
{
    if (CCSprite* sprite = CCSprite::spriteWithFile(file)) {
        return sprite;
    }
    return panel({ 120, 120, 130, 255 }, width, height);
}

// When create fails the result is null and no caption is added.
CCMenuItemSprite* withCaption(
    CCNode* normal, CCNode* selected, CCNode* disabled, const std::string& text, CCObject* target,
    SEL_MenuHandler selector)
{
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, disabled, target, selector);
    if (item) {
        addCaption(item, text);
    }
    return item;
}

} // namespace

CCLabelTTF* label(const std::string& text, float size, const ccColor3B& colour)
{
    // The colour is set only when the label was made; a null label is returned as is.
    CCLabelTTF* made = CCLabelTTF::labelWithString(text.c_str(), kFont, size);
    if (made) {
        made->setColor(colour);
    }
    return made;
}

CCLayerColor* panel(const ccColor4B& colour, float width, float height)
{
    CCLayerColor* layer = new CCLayerColor();
    // On a failed init the new layer is released here and null comes back. Otherwise it is
    // autoreleased, so a caller must add it to a parent or retain it to keep it.
    if (!layer->initWithColor(colour, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    // With a relative anchor at the middle, setPosition places the panel's centre rather than its
    // corner.
    layer->setIsRelativeAnchorPoint(true);
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return layer;
}

CCMenuItemSprite* button(const std::string& text, float width, float height, const ccColor3B& colour,
    CCObject* target, SEL_MenuHandler selector)
{
    // Pressed is the colour at 70 per cent and disabled a fixed grey, so a disabled button looks
    // the same whatever its colour.
    return withCaption(panel(shade(colour, 1.0f), width, height), panel(shade(colour, 0.7f), width, height),
        panel({ 110, 110, 110, 255 }, width, height), text, target, selector);
}

CCMenuItemSprite* pictureButton(const char* file, const std::string& text, float width, float height,
    CCObject* target, SEL_MenuHandler selector)
{
    // Only the normal face is given; there is no pressed or disabled image.
    return withCaption(picture(file, width, height), nullptr, nullptr, text, target, selector);
}

void setButtonPicture(CCMenuItemSprite* item, const char* file)
{
    // Takes the item's current size, so a fallback panel from a missing picture matches the old
    // face. The caption child stays, because only the normal image is replaced.
    const CCSize size = item->getContentSize();
    item->setNormalImage(picture(file, size.width, size.height));
}

void setButtonColour(CCMenuItemSprite* item, const ccColor3B& colour)
{
    const CCSize size = item->getContentSize();
    // The grey disabled face is left as it was.
    item->setNormalImage(panel(shade(colour, 1.0f), size.width, size.height));
    item->setSelectedImage(panel(shade(colour, 0.7f), size.width, size.height));
}

// Null when no child has the tag or when that child is not a label.
CCLabelTTF* caption(CCMenuItemSprite* item) { return dynamic_cast<CCLabelTTF*>(item->getChildByTag(kCaptionTag)); }

CCLabelTTF* addCaption(CCMenuItemSprite* item, const std::string& text)
{
    const CCSize size = item->getContentSize();
    // The font size is 45 per cent of the button's height; a button 40 high gets an 18-point
    // caption.
    CCLabelTTF* words = label(text, size.height * 0.45f, { 255, 255, 255 });
    if (words) {
        words->setPosition(CCPoint(size.width / 2, size.height / 2));
        // Z order 1 draws the caption over the button's face.
        item->addChild(words, 1, kCaptionTag);
    }
    return words;
}

CCSprite* spriteOfImage(CCImage* image)
{
    if (!image) {
        return nullptr;
    }
    auto* texture = new CCTexture2D();
    // The reference taken by new is released whether or not the sprite was made, which leaves the
    // texture to whatever the sprite holds.
    CCSprite* sprite = texture->initWithImage(image) ? CCSprite::spriteWithTexture(texture) : nullptr;
    texture->release();
    return sprite;
}

void toast(const char* text)
{
    // Does nothing when there is no default indicator.
    if (RemindIndicator* indicator = RemindIndicator::defaultView()) {
        indicator->showWithString(text);
    }
}

CCMenu* menu()
{
    // Positioned at the origin so that item positions read in the parent's coordinates.
    CCMenu* made = CCMenu::createWithArray(nullptr);
    if (made) {
        made->setTouchEnabled(false);
        made->setPosition(CCPoint(0, 0));
    }
    return made;
}

} // namespace ViewWidgets
