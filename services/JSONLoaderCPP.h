// The JSON loader for engine-side code that holds no platform objects.
//
// A JSONLoaderCPP is a key into a process-wide table of loaders; the user
// allocates one, calls initWithURL with itself as delegate, calls start and
// waits for onLoaded (compact JSON text) or onFailed (an error's text). Keys
// come from a counter, so no two facades ever share one. Destroying the
// facade cancels its request: neither callback runs afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

class JSONLoaderDelegateCPP {
public:
    virtual void onLoaded(const char* json) = 0;
    virtual void onFailed(const char* error) = 0;

protected:
    ~JSONLoaderDelegateCPP() = default;
};

class JSONLoaderCPP {
public:
    JSONLoaderCPP();
    ~JSONLoaderCPP();
    JSONLoaderCPP(const JSONLoaderCPP&) = delete;
    JSONLoaderCPP& operator=(const JSONLoaderCPP&) = delete;

    // A GET of the URL; replies go to the delegate, which is not owned.
    void initWithURL(const char* url, JSONLoaderDelegateCPP* delegate);
    void start();

    // Loaders in the table; for tests.
    static std::size_t loaderCount();

private:
    std::uint64_t key;
};
