/*
 * Slides an account panel in and out and holds the game while it is up. show() turns the engine's
 * touch dispatch off, pauses a shown play session and drops the content view from above the top
 * edge to the centre; at the end, slideInEnded() fades the background to the dim opacity. hide()
 * clears the dim, resumes the session and slides the content back up; slideOutEnded() then calls
 * panelClosed(), turns dispatch back on and removes the panel. m_isAnimating shuts out overlapping
 * slides, and m_hideWhenIn carries a hide asked for during the slide-in.
 */
#include "shell/account/TMUCPanelView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/PlaySession.h"
#include "game/ports/ShellPort.h"

using namespace engine2d;

namespace {

constexpr float kEaseRate = 2.0f;

// One switch for the whole dispatcher: show() turns it off, and only slideOutEnded() turns it back
// on.
void setGameTouches(bool on) { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on); }

} // namespace

TMUCPanelView::TMUCPanelView(std::vector<const char*> memberNames, int contentView, int background)
    : TMUCLayoutView(std::move(memberNames))
    , m_contentView(contentView)
    , m_background(background)
{
}

CCPoint TMUCPanelView::centre() const
{
    // The middle of the panel's own content size, where the content view comes to rest.
    const CCSize size = getContentSize();
    return CCPoint(size.width / 2, size.height / 2);
}

CCPoint TMUCPanelView::aboveTop() const
{
    CCNode* content = member(m_contentView);
    // The content's scaled height is added half above the top edge. On a panel 480 high with
    // content 300 high at scale 1 this gives y 630, so content anchored at its middle sits just
    // past the edge.
    const float height = content ? content->getContentSize().height * content->getScaleY() : 0;
    return CCPoint(centre().x, getContentSize().height + height / 2);
}

void TMUCPanelView::show()
{
    // A second show during either slide is dropped, not queued.
    if (m_isAnimating) {
        return;
    }
    m_isAnimating = true;
    // Clears any hide left over from an earlier cycle, so it cannot close this new showing.
    m_hideWhenIn = false;
    setGameTouches(false);
    if (CCNode* content = member(m_contentView)) {
        content->stopAllActions();
        content->setPosition(aboveTop());
        content->runAction(CCSequence::create(CCEaseOut::create(CCMoveTo::create(kSlideSeconds, centre()), kEaseRate),
            CCCallFunc::create(this, callfunc_selector(TMUCPanelView::slideInEnded)), nullptr));
    } else {
        // With no content view, the panel counts as in at once.
        slideInEnded();
    }
    if (PlaySession* session = ShellPort::shared().shownPlaySession()) {
        session->pauseForOverlay(VisibleRect::center());
    }
}

void TMUCPanelView::slideInEnded()
{
    if (auto* background = dynamic_cast<CCRGBAProtocol*>(member(m_background))) {
        // The fade starts from clear, so the dim begins only once the content has landed.
        background->setOpacity(0);
        member(m_background)->runAction(CCEaseOut::create(CCFadeTo::create(kDimSeconds, kDimOpacity), kEaseRate));
    }
    m_isAnimating = false;
    // m_isAnimating is false by now, so the hide() below goes ahead instead of being deferred
    // again.
    if (m_hideWhenIn) {
        m_hideWhenIn = false;
        hide();
    }
}

void TMUCPanelView::keyBackClicked() { hide(); }

void TMUCPanelView::hide()
{
    if (m_isAnimating) {
        // Only the slide-in ends in slideInEnded, which hides the panel then:
        // the key, an alert's OK or the panel's own may come before it is in.
        m_hideWhenIn = true;
        return;
    }
    m_isAnimating = true;
    if (CCNode* background = member(m_background)) {
        // Stops a dim fade that is still running, so it cannot bring the dim back after it is
        // cleared.
        background->stopAllActions();
        if (auto* colour = dynamic_cast<CCRGBAProtocol*>(background)) {
            colour->setOpacity(0);
        }
    }
    if (PlaySession* session = ShellPort::shared().shownPlaySession()) {
        session->resumeGame();
    }
    // The slide's last action holds the panel until it has run; a panel
    // taken away before then (the run ends) goes with its actions.
    if (CCNode* content = member(m_contentView)) {
        content->stopAllActions();
        content->runAction(CCSequence::create(CCEaseIn::create(CCMoveTo::create(kSlideSeconds, aboveTop()), kEaseRate),
            CCCallFunc::create(this, callfunc_selector(TMUCPanelView::slideOutEnded)), nullptr));
    } else {
        // With no content view, the panel closes at once, without a slide.
        slideOutEnded();
    }
}

void TMUCPanelView::slideOutEnded()
{
    // panelClosed() runs while the panel is still attached. Removal comes last, since nothing of
    // the panel is used after it.
    panelClosed();
    m_isAnimating = false;
    setGameTouches(true);
    removeFromParentAndCleanup(true);
}

bool TMUCPanelView::subviewTouchBegan(CCTouch* touch)
{
    // Every touch on a panel stays in it: the dimmed game under it hears none.
    menuTouchBegan(this, touch, blockedPart());
    // Returning true claims the touch, so its moved and ended events come to this panel.
    return true;
}
