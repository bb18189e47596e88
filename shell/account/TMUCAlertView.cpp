/*
 * Builds the account alert from its layout, fills in its text by type and captions its OK button
 * once the nodes load. On OK or the back key it reports its type to its target, then leaves its
 * parent. The class is registered with the factory before each load, so the layout can name it.
 */
#include "shell/account/TMUCAlertView.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/ShellPort.h"

using namespace engine2d;

TMUCAlertView::TMUCAlertView()
    : BackKeyPanel<TMUCLayoutView>(std::vector<const char*> { "contentView", "lblAlertText", "btnOk" })
{
}

CCObject* TMUCAlertView::create()
{
    TMUCAlertView* view = new TMUCAlertView();
    view->init();
    return view;
}

void TMUCAlertView::registerClasses()
{
    CClassFactory::getInstance()->registerClass("TMUCAlertView", &TMUCAlertView::create);
}

TMUCAlertView* TMUCAlertView::createFromLayout(bool isPad)
{
    registerClasses();
    return load<TMUCAlertView>(isPad ? kTabletLayoutFile : kLayoutFile);
}

void TMUCAlertView::onNodeLoaded()
{
    TMUCLayoutView::onNodeLoaded();
    m_alertText = labelAt(kAlertText, "", kTextSize, kInk);
    captionOn(kOk, ShellPort::shared().getLocalizedString("OK"));
}

void TMUCAlertView::setAlertType(int type)
{
    m_alertType = type;
    const char* keys[] = { "UserCenter Please Check User Info", "UserCenter Email Exist", "No Network Tip",
        "UserCenter Register Success" };
    // A type outside 0 to 3 gives empty text, but the type is still stored and is what close()
    // reports.
    const std::string text = type >= 0 && type < 4 ? ShellPort::shared().getLocalizedString(keys[type]) : "";
    if (m_alertText) {
        m_alertText->setString(text.c_str());
    }
}

void TMUCAlertView::show()
{
    m_shown = true;
}

void TMUCAlertView::close()
{
    // The alert goes either way; its target may close the form with it.
    retain();
    if (m_target) {
        // The target hears about the close before the alert is removed, so it can act while the
        // alert is still attached.
        m_target->alertViewClosed(m_alertType);
    }
    removeFromParentAndCleanup(true);
    release();
}

void TMUCAlertView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // Only the OK tag closes the alert; any other item is ignored.
    if (item && item->getTag() == kOkTag) {
        close();
    }
}
