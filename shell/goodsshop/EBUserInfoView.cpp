/*
 * Builds the ticket pop-up from its layout and adds a button action that copies the ticket's code.
 */
#include "shell/goodsshop/EBUserInfoView.h"

#include "engine2d/platform/Clipboard.h"

EBUserInfoView* EBUserInfoView::create() { return fromLayout<EBUserInfoView>("EBUserInfoView", kLayoutFile); }

// This copies only when a ticket is set, and shows no toast, unlike copyToPasteboard.
void EBUserInfoView::nothing(engine2d::CCObject* /*sender*/)
{
    if (ebLotteryResultDataModel()) {
        engine2d::Clipboard::setText(ebLotteryResultDataModel()->ticketid);
    }
}
