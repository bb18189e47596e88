/*
 * Lazily creates the one shared options object; setting the control type also asks QNControl for
 * the shared control of that type.
 */
#include "framework/QNOption.h"

#include "framework/QNControl.h"

namespace {

QNOption* g_sharedOption = nullptr;

} // namespace

QNOption* QNOption::sharedOption()
{
    if (!g_sharedOption) {
        g_sharedOption = new QNOption();
    }
    return g_sharedOption;
}

void QNOption::purgeSharedOption()
{
    if (g_sharedOption) {
        g_sharedOption->release();
    }
    g_sharedOption = nullptr;
}

void QNOption::setControlType(int type)
{
    m_controlType = type;
    QNControl::setSharedControl(type);
}
