/*
 * Opens the account panels for the user-center controller through a single instance that lives for
 * the whole process. Each opener loads the phone or tablet layout, adds the panel over the GL view
 * and starts its slide-in. When a layout fails, nothing is added.
 */
#include "shell/account/AccountPanels.h"

#include "shell/GLViewSubviews.h"
#include "shell/account/TMUCRegisterView.h"
#include "shell/account/TMUCUserInfoView.h"

AccountPanels& AccountPanels::shared()
{
    static AccountPanels panels;
    return panels;
}

TMUCRegisterPanel* AccountPanels::openRegisterView(bool isPad)
{
    TMUCRegisterView* view = TMUCRegisterView::createFromLayout(isPad);
    if (!view) {
        return nullptr;
    }
    GLViewSubviews::shared()->addSubview(view);
    view->show();
    return view;
}

void AccountPanels::openUserInfoView(bool isPad)
{
    if (TMUCUserInfoView* view = TMUCUserInfoView::createFromLayout(isPad)) {
        GLViewSubviews::shared()->addSubview(view);
        view->show();
    }
}
