#include "engine2d/support/CClassFactory.h"

namespace engine2d {

namespace {

    // A plain pointer, constant-initialised, so that registrars running during
    // static initialisation in any order find it in a defined state.
    CClassFactory* s_factory = nullptr;

} // namespace

CClassFactory* CClassFactory::getInstance()
{
    if (!s_factory) {
        s_factory = new CClassFactory();
    }
    return s_factory;
}

void CClassFactory::purge()
{
    delete s_factory;
    s_factory = nullptr;
}

void CClassFactory::registerClass(const std::string& name, CClassCreator creator)
{
    m_creators.emplace(name, creator);
}

CCObject* CClassFactory::createObject(const std::string& name) const
{
    const auto found = m_creators.find(name);
    if (found == m_creators.end() || !found->second) {
        return nullptr;
    }
    return found->second();
}

CClassRegister::CClassRegister(const std::string& name, CClassCreator creator)
{
    CClassFactory::getInstance()->registerClass(name, creator);
}

} // namespace engine2d
