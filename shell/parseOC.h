// The snapshot's way to the photo album, and the text fields' filter and
// end-of-editing callback.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCString;
}

using SEL_StringCallback = void (engine2d::CCObject::*)(engine2d::CCString*);
#define stringcallback_selector(_SELECTOR) static_cast<SEL_StringCallback>(&_SELECTOR)

class parseOC {
public:
    // The one instance, made on first use.
    static parseOC* shared();

    // Copies the snapshot (Documents/CorrinSnapshot.jpg) into the Pictures
    // folder; false (with a line) when there is none or it cannot be copied.
    bool savetoPhoto();

    // The object and member function told a text field's final text; not
    // retained.
    void setTarget(engine2d::CCObject* target, SEL_StringCallback selector);
    // A field's editing ended: the target hears its text when both are set.
    void textFieldDidEndEditing(const std::string& text);
    // The number fields' filter: a replacement is allowed when it is empty
    // (a deletion) or reads whole as a decimal integer (digits with an
    // optional sign).
    static bool shouldChangeCharacters(const std::string& replacement);

private:
    parseOC() = default;

    engine2d::CCObject* m_target = nullptr;
    SEL_StringCallback m_selector = nullptr;
};

// Saves the snapshot to the album (Pictures folder).
void savePhotoToAlbum();
