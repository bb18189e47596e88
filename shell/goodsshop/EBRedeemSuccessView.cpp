#include "shell/goodsshop/EBRedeemSuccessView.h"

EBRedeemSuccessView* EBRedeemSuccessView::create()
{
    EBRedeemSuccessView* view = new EBRedeemSuccessView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}
