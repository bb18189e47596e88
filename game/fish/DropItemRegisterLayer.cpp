/*
 * Keeps one lazily made drop layer as a file-level pointer. Each drop call creates a DropGems or
 * DropEnergy layer and keeps it as a child only when it has something in flight. The purge ends
 * those flights and releases the layer.
 */
#include "game/fish/DropItemRegisterLayer.h"

#include "engine2d/cocoa/CCArray.h"
#include "game/fish/DropEnergy.h"
#include "game/fish/DropGems.h"

using namespace engine2d;

namespace {

DropItemRegisterLayer* s_sharedDropItemRegisterLayer = nullptr;

} // namespace

DropItemRegisterLayer* DropItemRegisterLayer::sharedDropItemRegisterLayer()
{
    if (!s_sharedDropItemRegisterLayer) {
        // The reference from new belongs to the shared pointer; purge gives it up.
        s_sharedDropItemRegisterLayer = new DropItemRegisterLayer();
        s_sharedDropItemRegisterLayer->init();
    }
    return s_sharedDropItemRegisterLayer;
}

void DropItemRegisterLayer::purgeSharedDropItemRegisterLayer()
{
    if (!s_sharedDropItemRegisterLayer) {
        return;
    }
    // Clears the children and detaches the layer before releasing it. The pointer is then nulled,
    // so the next shared call builds a fresh layer.
    s_sharedDropItemRegisterLayer->removeAllChildrenWithCleanup(true);
    s_sharedDropItemRegisterLayer->removeFromParentAndCleanup(true);
    s_sharedDropItemRegisterLayer->release();
    s_sharedDropItemRegisterLayer = nullptr;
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
