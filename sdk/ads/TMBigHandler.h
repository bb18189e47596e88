// The "tessimo://" command bridge: parses a command an ad's panel issued and
// opens a page panel at its frame, starts a video through its delegate, or
// closes what it opened.
#pragma once

#include "sdk/ads/TMBigHandlerProtocol.h"

#include "engine2d/cocoa/CCGeometry.h"

#include <string>

namespace engine2d {
class CCNode;
}

class TMBigHandler {
public:
    TMBigHandler();
    ~TMBigHandler();
    TMBigHandler(const TMBigHandler&) = delete;
    TMBigHandler& operator=(const TMBigHandler&) = delete;

    TMBigHandlerProtocol* delegate() const { return m_delegate; }
    void setDelegate(TMBigHandlerProtocol* delegate) { m_delegate = delegate; }

    // address: the command; issuingView: the panel whose link issued it.
    void createBigView(const std::string& address, engine2d::CCNode* issuingView);
    // The page's close button.
    void closeTessimoView();
    // A full-screen page follows the screen's new frame (points, top left).
    void changedFrame(const engine2d::CCRect& frame);

private:
    TMBigHandlerProtocol* m_delegate = nullptr;
};
