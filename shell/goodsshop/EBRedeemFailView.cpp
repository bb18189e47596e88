#include "shell/goodsshop/EBRedeemFailView.h"

EBRedeemFailView* EBRedeemFailView::create()
{
    EBRedeemFailView* view = new EBRedeemFailView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}
