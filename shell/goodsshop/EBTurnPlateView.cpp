#include "shell/goodsshop/EBTurnPlateView.h"

EBTurnPlateView* EBTurnPlateView::create()
{
    EBTurnPlateView* view = new EBTurnPlateView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}
