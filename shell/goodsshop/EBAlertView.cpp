/*
 * Builds the purchase confirmation from kLayoutFile, registering its class name with the registry
 * on each call before reading the layout.
 */
#include "shell/goodsshop/EBAlertView.h"

#include "engine2d/support/CClassFactory.h"

using namespace engine2d;

CCObject* EBAlertView::create() { return make<EBAlertView>(); }

void EBAlertView::registerClasses() { CClassFactory::getInstance()->registerClass("EBAlertView", &EBAlertView::create); }

EBAlertView* EBAlertView::createFromLayout()
{
    registerClasses();
    return fromLayout<EBAlertView>(kLayoutFile);
}
