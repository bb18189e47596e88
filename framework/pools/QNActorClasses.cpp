/*
 * Keeps the table in a function-local static, so it exists before any start-up registration
 * reaches it.
 */
#include "framework/pools/QNActorClasses.h"

#include "engine2d/platform/Report.h"

#include <map>

namespace {

std::map<std::string, QNActorCreator>& creators()
{
    static std::map<std::string, QNActorCreator> table;
    return table;
}

} // namespace

void registerActorClass(const std::string& className, QNActorCreator creator)
{
    // emplace leaves an existing entry untouched, and a null creator is never stored.
    if (creator) {
        creators().emplace(className, creator);
    }
}

void clearActorClasses() { creators().clear(); }

QNActor* createActorOfClass(const std::string& className)
{
    auto found = creators().find(className);
    if (found == creators().end()) {
        engine2d::report("no actor class is named \"%s\"; nothing was made", className.c_str());
        return nullptr;
    }
    return found->second();
}
