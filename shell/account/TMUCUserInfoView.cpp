/*
 * Shows the signed-in account's e-mail address and id, read from the saved settings when the
 * layout is loaded, and hides itself on OK. createFromLayout registers the class name and then
 * loads the phone or tablet layout; onNodeLoaded fills the labels, and the two text getters read
 * them back.
 */
#include "shell/account/TMUCUserInfoView.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "online/account/TMUserCenterController.h"

using namespace engine2d;

// The names go in the order of Member, so each name's index is its enum value; the content view
// and background are then named by their members.
TMUCUserInfoView::TMUCUserInfoView()
    : TMUCPanelView({ "contentView", "background", "lblEmail", "lblId", "lblIdField", "lblEmailField", "lblTitle",
                        "btnOk" },
          kContentView, kBackground)
{
}

CCObject* TMUCUserInfoView::create()
{
    TMUCUserInfoView* view = new TMUCUserInfoView();
    view->init();
    return view;
}

void TMUCUserInfoView::registerClasses()
{
    CClassFactory::getInstance()->registerClass("TMUCUserInfoView", &TMUCUserInfoView::create);
}

TMUCUserInfoView* TMUCUserInfoView::createFromLayout(bool isPad)
{
    registerClasses();
    return load<TMUCUserInfoView>(isPad ? kTabletLayoutFile : kLayoutFile);
}

void TMUCUserInfoView::onNodeLoaded()
{
    // The base runs first so the layout's members are in place before labels are put on them.
    TMUCLayoutView::onNodeLoaded();
    ShellPort& shell = ShellPort::shared();
    labelAt(kLblTitle, shell.getLocalizedString("UserCenter UserInfo Title"), kTitleSize, kInk);
    labelAt(kLblEmail, shell.getLocalizedString("UserCenter Email") + ":", kTextSize, kInk);
    labelAt(kLblId, "ID:", kTextSize, kInk);
    // Both values are read only here, so a later change to the setting shows only in a newly
    // loaded panel.
    m_email = labelAt(kLblEmailField, readStringSetting(TMUserCenterController::kUserNameKey), kTextSize, kInk);
    m_id = labelAt(kLblIdField, readStringSetting(TMUserCenterController::kUserIdKey), kTextSize, kInk);
    captionOn(kBtnOk, shell.getLocalizedString("OK"));
}

// Empty when no label was made.
std::string TMUCUserInfoView::emailText() const { return m_email ? m_email->getString() : ""; }

std::string TMUCUserInfoView::idText() const { return m_id ? m_id->getString() : ""; }

void TMUCUserInfoView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // Senders that are not nodes, and any tag but kOkTag, are ignored.
    if (item && item->getTag() == kOkTag) {
        hide();
    }
}
