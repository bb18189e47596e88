/*
 * Returns a definition holding the class defaults, autoreleased; a holder retains it
 * (ProcessSpriteBase does).
 */
#include "game/ui/ProcessDef.h"

ProcessDef* ProcessDef::create()
{
    auto* def = new ProcessDef();
    def->autorelease();
    return def;
}
