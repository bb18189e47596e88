/*
 * Gives each facade a counter key into a static map whose entry owns the real JSONLoader and,
 * after initWithURL, the bridge forwarding to the user's delegate. The destructor erases the
 * entry, which destroys the loader, and with it its request, before the bridge.
 */
#include "services/JSONLoaderCPP.h"

#include "services/JSONLoader.h"
#include "services/JSONLoaderDelegateEx.h"

#include <map>
#include <memory>

namespace {

struct TableEntry {
    std::unique_ptr<JSONLoaderDelegateEx> bridge;
    std::unique_ptr<JSONLoader> loader; // declared last: destroyed first, so it never outlives the bridge
};

// Main thread only, like every loader.
std::map<std::uint64_t, TableEntry>& loaderTable()
{
    static std::map<std::uint64_t, TableEntry> table;
    return table;
}

std::uint64_t nextKey()
{
    static std::uint64_t counter = 0;
    // Pre-increment, so the first key is 1.
    return ++counter;
}

} // namespace

JSONLoaderCPP::JSONLoaderCPP()
    : key(nextKey())
{
    loaderTable()[key].loader = std::make_unique<JSONLoader>();
}

JSONLoaderCPP::~JSONLoaderCPP() { loaderTable().erase(key); }

void JSONLoaderCPP::initWithURL(const char* url, JSONLoaderDelegateCPP* delegate)
{
    auto found = loaderTable().find(key);
    if (found == loaderTable().end()) {
        return;
    }
    TableEntry& entry = found->second;
    // Calling initWithURL again replaces the bridge and points the loader's delegate at the new
    // one in the same step; a null URL becomes empty text.
    entry.bridge = std::make_unique<JSONLoaderDelegateEx>(delegate);
    entry.loader->initWithURL(url ? url : "", entry.bridge.get());
}

void JSONLoaderCPP::start()
{
    auto found = loaderTable().find(key);
    if (found != loaderTable().end()) {
        found->second.loader->start();
    }
}

std::size_t JSONLoaderCPP::loaderCount() { return loaderTable().size(); }
