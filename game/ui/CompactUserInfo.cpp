/*
 * Builds and sets up the panel; on a failed init it is released and null is returned.
 */
#include "game/ui/CompactUserInfo.h"

CompactUserInfo* CompactUserInfo::create()
{
    auto* info = new CompactUserInfo();
    if (!info->init()) {
        info->release();
        return nullptr;
    }
    info->setup();
    info->autorelease();
    return info;
}
