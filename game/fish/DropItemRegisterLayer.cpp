#include "game/fish/DropItemRegisterLayer.h"

#include "engine2d/cocoa/CCArray.h"
#include "game/fish/DropEnergy.h"
#include "game/fish/DropGems.h"

using namespace engine2d;

DropItemRegisterLayer* DropItemRegisterLayer::sharedDropItemRegisterLayer()
{
    static DropItemRegisterLayer* layer = [] {
        auto* made = new DropItemRegisterLayer();
        made->init();
        return made;
    }();
    return layer;
}

void DropItemRegisterLayer::dropGems(const CCPoint& point)
{
    // A drop that has nothing to fly (outside a game scene) is not kept.
    if (DropGems* drop = DropGems::create(&point); drop && drop->getChildren() && drop->getChildren()->count() > 0) {
        addChild(drop);
    }
}

void DropItemRegisterLayer::dropEnergy(const CCPoint& point)
{
    if (DropEnergy* drop = DropEnergy::create(point); drop && drop->getChildren() && drop->getChildren()->count() > 0) {
        addChild(drop);
    }
}
