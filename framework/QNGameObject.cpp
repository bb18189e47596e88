/*
 * Stores a game object's transform, z order, enable flag, names, retained parent and retained
 * children, and reads and writes them through a key-value coder. After decoding, each child is
 * given this object as its parent.
 */
#include "framework/QNGameObject.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "framework/CCCoder.h"

using namespace engine2d;

QNGameObject::~QNGameObject()
{
    if (m_parentObject) {
        m_parentObject->release();
    }
    if (m_children) {
        m_children->release();
    }
}

bool QNGameObject::init(const std::string& definitionName)
{
    m_definitionName = definitionName;
    // Default construction leaves the scale at (0, 0); init resets it to (1, 1).
    m_scale = CCPoint(1, 1);
    return true;
}

void QNGameObject::update(float) { }

CCPoint QNGameObject::setPosition(const CCPoint& position)
{
    m_position = position;
    return m_position;
}

void QNGameObject::setParentObject(QNGameObject* parent) { setRetained(m_parentObject, parent); }

void QNGameObject::setChildren(CCArray* children) { setRetained(m_children, children); }

namespace {

// The text of a decoded string object, or nothing when the coder had none.
bool decodeText(CCCoder* coder, const char* key, std::string& text)
{
    // A missing key and an object that is not a string both return false and leave the target
    // string untouched.
    auto* value = dynamic_cast<CCString*>(coder->decodeObjectForKey(key));
    if (!value) {
        return false;
    }
    text = value->getCString();
    return true;
}

} // namespace

bool QNGameObject::initWithCoder(CCCoder* coder)
{
    // The base reads the name and custom property first and fails on a null coder, which ends the
    // decode here.
    if (!QNObject::initWithCoder(coder)) {
        return false;
    }
    // Numeric keys take whatever the coder answers, so a key with no stored value still overwrites
    // its field.
    m_scale = coder->decodeCCPointForKey("scale");
    m_position = coder->decodeCCPointForKey("position");
    m_z = coder->decodeIntForKey("z");
    m_rotation = coder->decodeFloatForKey("rotation");
    decodeText(coder, "def", m_definitionName);
    decodeText(coder, "group", m_group);
    decodeText(coder, "bindClass", m_bindClass);
    if (auto* children = dynamic_cast<CCArray*>(coder->decodeObjectForKey("children"))) {
        setChildren(children);
    }
    m_enable = coder->decodeBoolForKey("enable");
    // Runs after the children are set, so each decoded child retains this object as its parent;
    // entries that are not game objects are skipped.
    if (m_children) {
        for (unsigned i = 0; i < m_children->count(); ++i) {
            if (auto* child = dynamic_cast<QNGameObject*>(m_children->objectAtIndex(i))) {
                child->setParentObject(this);
            }
        }
    }
    return true;
}

void QNGameObject::encodeWithCoder(CCCoder* coder)
{
    QNObject::encodeWithCoder(coder);
    if (!coder) {
        return;
    }
    coder->encodeCCPoint(m_scale, "scale");
    coder->encodeCCPoint(m_position, "position");
    coder->encodeInt(m_z, "z");
    coder->encodeFloat(m_rotation, "rotation");
    coder->encodeObject(CCString::create(m_definitionName.c_str()), "def");
    coder->encodeObject(CCString::create(m_group.c_str()), "group");
    coder->encodeObject(CCString::create(m_bindClass.c_str()), "bindClass");
    coder->encodeObject(m_children, "children");
    coder->encodeBool(m_enable, "enable");
}
