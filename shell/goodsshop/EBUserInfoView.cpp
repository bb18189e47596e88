#include "shell/goodsshop/EBUserInfoView.h"

#include "engine2d/platform/Clipboard.h"

EBUserInfoView* EBUserInfoView::create()
{
    EBUserInfoView* view = new EBUserInfoView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

void EBUserInfoView::nothing(engine2d::CCObject* /*sender*/)
{
    if (ebLotteryResultDataModel()) {
        engine2d::Clipboard::setText(ebLotteryResultDataModel()->ticketid);
    }
}
