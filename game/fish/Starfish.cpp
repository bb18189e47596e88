/*
 * Sets up a pooled starfish: its sprite, animation 0 and group, not stopped or caught, heading
 * along (-0.8, -0.6), the unit vector of (-512, -384), at 600 on a tablet or 400 on a phone.
 */
#include "game/fish/Starfish.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/CCPointExtension.h"
#include "game/ActorGroups.h"

using namespace engine2d;

bool Starfish::init(const std::string& definitionName)
{
    QNActor::init(definitionName);
    if (!initWithSprite("ghaixing", "Item-GoldStar.png")) {
        return false;
    }
    setAnimationIndex(0);
    setGroup(ActorGroups::kStarfish);
    m_stopped = false;
    m_direction = ccpNormalize(CCPoint(-512, -384));
    m_speed = isPad() ? kPadSpeed : kPhoneSpeed;
    m_caught = false;
    return true;
}
