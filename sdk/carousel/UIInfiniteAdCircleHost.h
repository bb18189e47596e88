// What the ad carousel asks of the application around it: the node laid
// over the GL view that it goes into, the texts of its keys, the
// usage-analytics events it sends, and the confirmation alert before a link
// opens. The shell installs its provider at launch; until then the
// do-nothing one answers: the running scene as the GL view, a key as its
// own text, no events, and no alert (so no link opens).
#pragma once

#include <functional>
#include <string>

namespace engine2d {
class CCNode;
}

class UIInfiniteAdCircleHost {
public:
    using AlertAnswer = std::function<void(int buttonIndex)>;

    virtual ~UIInfiniteAdCircleHost() = default;

    // The installed provider, or the do-nothing one.
    static UIInfiniteAdCircleHost& shared();
    // Null restores the do-nothing provider. The caller keeps ownership.
    static void install(UIInfiniteAdCircleHost* host);

    virtual engine2d::CCNode* glView();
    virtual std::string localizedString(const std::string& key) { return key; }
    // The usage-analytics SDK's plain event, without parameters.
    virtual void logEvent(const std::string& /*name*/) { }
    // A modal alert with a cancel button (index 0) and one other (index 1);
    // answer hears the tapped index, at most once.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& cancelButton,
        const std::string& otherButton, AlertAnswer answer);
};
