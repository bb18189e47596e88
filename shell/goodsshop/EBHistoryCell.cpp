/*
 * Builds the item cell from its layout file, first registering the cell's class and its
 * information button's class with the class factory.
 */
#include "shell/goodsshop/EBHistoryCell.h"

#include "engine2d/support/CClassFactory.h"
#include "shell/goodsshop/EBEventInfoButton.h"

using namespace engine2d;

CCObject* EBHistoryCell::create() { return make<EBHistoryCell>(); }

void EBHistoryCell::registerClasses()
{
    CClassFactory::getInstance()->registerClass("EBHistoryCell", &EBHistoryCell::create);
    EBEventInfoButton::registerClasses();
}

EBHistoryCell* EBHistoryCell::createFromLayout()
{
    registerClasses();
    return fromLayout<EBHistoryCell>(kLayoutFile);
}
