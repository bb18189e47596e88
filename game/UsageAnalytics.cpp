/*
 * shared returns the installed sender, else a file-level instance whose empty handlers drop every
 * event.
 */
#include "game/UsageAnalytics.h"

namespace {

UsageAnalytics s_dropping;
UsageAnalytics* s_installed = nullptr;

} // namespace

UsageAnalytics& UsageAnalytics::shared()
{
    return s_installed ? *s_installed : s_dropping;
}

void UsageAnalytics::install(UsageAnalytics* sender)
{
    s_installed = sender;
}
