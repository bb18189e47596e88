// The class registry: turns a class name read from a layout file into a new
// object. Every class that can appear in a layout registers a creator under
// its name at start-up (the engine's own through registerEngineClasses).
#pragma once

#include <map>
#include <string>

namespace engine2d {

class CCObject;

// Makes a new object owned by the caller (reference count 1, not
// autoreleased).
using CClassCreator = CCObject* (*)();

class CClassFactory {
public:
    // The one registry, made empty on first use.
    static CClassFactory* getInstance();
    // Destroys the registry. Registrations are not repeated: a later
    // getInstance starts empty.
    static void purge();

    // The first creator registered under a name stays; later ones are ignored.
    void registerClass(const std::string& name, CClassCreator creator);
    // The caller owns the new object; null for a name nobody registered.
    CCObject* createObject(const std::string& name) const;

private:
    CClassFactory() = default;

    std::map<std::string, CClassCreator> m_creators;
};

class CClassRegister {
public:
    CClassRegister(const std::string& name, CClassCreator creator);
};

} // namespace engine2d
