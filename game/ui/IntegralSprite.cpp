/*
 * Creates a sprite from a picture file, or returns null when the file is missing or unreadable,
 * and passes each opacity change on to every direct child that takes an opacity.
 */
#include "game/ui/IntegralSprite.h"

#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCArray.h"

using namespace engine2d;

IntegralSprite* IntegralSprite::create(const char* file)
{
    auto* sprite = new IntegralSprite();
    if (!file || !sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void IntegralSprite::setOpacity(GLubyte opacity)
{
    CCSprite::setOpacity(opacity);
    CCArray* children = getChildren();
    // Only direct children are set here; a child that is itself an IntegralSprite passes the value
    // on to its own children.
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
            child->setOpacity(opacity);
        }
    }
}
