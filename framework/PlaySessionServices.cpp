/*
 * Keeps the process-wide services pointer and the resource-name resolver; shared falls back to a
 * default instance whose virtual methods do nothing, so callers never get null.
 */
#include "framework/PlaySessionServices.h"

namespace {

PlaySessionServices g_doNothing;
PlaySessionServices* g_installed = nullptr;
PlaySessionServices::ResourceNameResolver g_resolver = nullptr;

} // namespace

PlaySessionServices& PlaySessionServices::shared() { return g_installed ? *g_installed : g_doNothing; }

void PlaySessionServices::install(PlaySessionServices* services) { g_installed = services; }

void PlaySessionServices::installResourceNameResolver(ResourceNameResolver resolver) { g_resolver = resolver; }

std::string PlaySessionServices::resolveResourceName(const std::string& name)
{
    return g_resolver ? g_resolver(name) : name;
}
