#include "shell/goodsshop/EBUserEmailInputView.h"

EBUserEmailInputView* EBUserEmailInputView::create()
{
    EBUserEmailInputView* view = new EBUserEmailInputView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}
