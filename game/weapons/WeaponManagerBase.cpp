#include "game/weapons/WeaponManagerBase.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/PlaySessionServices.h"
#include "game/weapons/WeaponBase.h"

#include <string>

using namespace engine2d;

namespace {

// The cannons' frames, by their resolved name. The level-10 cannon's
// frames are in it too: no sheet of its own is ever loaded.
std::string cannonSheet() { return PlaySessionServices::shared().resolveResourceName("cannon.plist"); }

// The managers that loaded the sheet. The next scene's manager is made
// before the last one goes, and the two seats of the two-player scene have
// one each: the frames leave with the last of them.
int g_sheetUsers = 0;

} // namespace

WeaponManagerBase::~WeaponManagerBase()
{
    if (m_attachedNode) {
        m_attachedNode->removeFromParentAndCleanup(true);
    }
    setAttachedNode(nullptr);
    if (m_usesSheet && --g_sheetUsers == 0) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(cannonSheet().c_str());
    }
    // Weapons left in a layer outlive the manager: they must not call it.
    for (WeaponBase* weapon : { m_currentWeapon, m_incomingWeapon, m_storedCannon }) {
        if (weapon && weapon->getListener() == this) {
            weapon->setListener(nullptr);
        }
    }
    setCurrentWeapon(nullptr);
    setIncomingWeapon(nullptr);
    setStoredCannon(nullptr);
}

bool WeaponManagerBase::init(const CCPoint& position, float angle, PlaySession* scene)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(cannonSheet().c_str());
    if (!m_usesSheet) {
        m_usesSheet = true;
        ++g_sheetUsers;
    }
    m_position = position;
    m_angle = angle;
    m_scene = scene;
    m_switchingToSpecial = false;
    m_weaponVisible = true;
    return true;
}

void WeaponManagerBase::aimAt(const CCPoint& point)
{
    if (m_currentWeapon) {
        m_currentWeapon->aimAt(point);
    }
}

void WeaponManagerBase::fire(const CCPoint& point)
{
    if (m_currentWeapon) {
        m_currentWeapon->fire(point);
    }
}

void WeaponManagerBase::setCurrentWeapon(WeaponBase* weapon) { setRetained(m_currentWeapon, weapon); }

void WeaponManagerBase::setIncomingWeapon(WeaponBase* weapon) { setRetained(m_incomingWeapon, weapon); }

void WeaponManagerBase::setStoredCannon(WeaponBase* weapon) { setRetained(m_storedCannon, weapon); }

void WeaponManagerBase::setAttachedNode(CCNode* node) { setRetained(m_attachedNode, node); }
