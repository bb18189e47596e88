/*
 * Builds the won-item notice from kLayoutFile, registering its class name with the registry on
 * each call before the layout is read.
 */
#include "shell/goodsshop/EBAlertViewLottery.h"

#include "engine2d/support/CClassFactory.h"

using namespace engine2d;

CCObject* EBAlertViewLottery::create() { return make<EBAlertViewLottery>(); }

void EBAlertViewLottery::registerClasses()
{
    CClassFactory::getInstance()->registerClass("EBAlertViewLottery", &EBAlertViewLottery::create);
}

EBAlertViewLottery* EBAlertViewLottery::createFromLayout()
{
    registerClasses();
    return fromLayout<EBAlertViewLottery>(kLayoutFile);
}
