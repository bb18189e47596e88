#include "shell/goodsshop/EBEventInfoButton.h"

#include "engine2d/support/CClassFactory.h"

using namespace engine2d;

CCObject* EBEventInfoButton::create()
{
    auto* button = new EBEventInfoButton();
    button->init();
    // The layout gives it no size; the "i" fills it.
    button->setContentSize(CCSize(kSide, kSide));
    return button;
}

void EBEventInfoButton::registerClasses()
{
    CClassFactory::getInstance()->registerClass("EBEventInfoButton", &EBEventInfoButton::create);
}
