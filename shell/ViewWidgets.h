// The drawing vocabulary of the views over the GL view (the goods shop,
// the music picker): labels in one font, plain coloured panels, and buttons
// that are a coloured panel or a bundle picture with a caption. Buttons sit
// in menus that never register with the engine's touch dispatch: these
// views take their touches through the GL view's own path.
#pragma once

#include <string>

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCImage;
class CCLabelTTF;
class CCLayerColor;
class CCMenu;
class CCMenuItemSprite;
class CCNode;
class CCSprite;
}

namespace ViewWidgets {

constexpr const char* kFont = "Arial Rounded MT Bold";

engine2d::CCLabelTTF* label(const std::string& text, float size, const engine2d::ccColor3B& colour);
// Anchored at its centre.
engine2d::CCLayerColor* panel(const engine2d::ccColor4B& colour, float width, float height);
engine2d::CCMenuItemSprite* button(const std::string& caption, float width, float height,
    const engine2d::ccColor3B& colour, engine2d::CCObject* target, engine2d::SEL_MenuHandler selector);
// A bundle picture with the caption over it; a missing picture gives a
// plain panel of the given size.
engine2d::CCMenuItemSprite* pictureButton(const char* picture, const std::string& caption, float width,
    float height, engine2d::CCObject* target, engine2d::SEL_MenuHandler selector);
// Swaps the picture under a picture button's caption.
void setButtonPicture(engine2d::CCMenuItemSprite* item, const char* picture);
// Recolours a button made by button().
void setButtonColour(engine2d::CCMenuItemSprite* item, const engine2d::ccColor3B& colour);
// The caption of a button made here or given one by addCaption; null for
// a button without one.
engine2d::CCLabelTTF* caption(engine2d::CCMenuItemSprite* item);
// Puts a caption in the middle of a button (a layout's, whose picture has
// no words).
engine2d::CCLabelTTF* addCaption(engine2d::CCMenuItemSprite* item, const std::string& text);
// A decoded picture as a sprite of its own texture; null when the picture
// cannot become a texture.
engine2d::CCSprite* spriteOfImage(engine2d::CCImage* image);
// The toast over the running scene with the text.
void toast(const char* text);
// An empty menu at the origin, kept out of the engine's touch dispatch.
engine2d::CCMenu* menu();

} // namespace ViewWidgets
