/*
 * Gives every framework object a name and a retained custom property, both read from and written
 * to a key-value coder.
 */
#include "framework/QNObject.h"

#include "engine2d/cocoa/CCString.h"
#include "framework/CCCoder.h"

using namespace engine2d;

QNObject::~QNObject()
{
    if (m_customProperty) {
        m_customProperty->release();
    }
}

bool QNObject::initWithCoder(CCCoder* coder)
{
    if (!coder) {
        return false;
    }
    // A key the coder has no object for leaves its field as it is.
    if (auto* name = dynamic_cast<CCString*>(coder->decodeObjectForKey("name"))) {
        m_name = name->getCString();
    }
    if (CCObject* property = coder->decodeObjectForKey("customProperty")) {
        setRetained(m_customProperty, property);
    }
    return true;
}

void QNObject::encodeWithCoder(CCCoder* coder)
{
    if (!coder) {
        return;
    }
    // The name is always written, wrapped in a new string object; the property is passed as it is,
    // null included.
    coder->encodeObject(CCString::create(m_name.c_str()), "name");
    coder->encodeObject(m_customProperty, "customProperty");
}
