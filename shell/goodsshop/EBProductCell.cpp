/*
 * Builds the offer cell from its layout file, first registering the cell's class and its
 * information button's class with the class factory.
 */
#include "shell/goodsshop/EBProductCell.h"

#include "engine2d/support/CClassFactory.h"
#include "shell/goodsshop/EBEventInfoButton.h"

using namespace engine2d;

CCObject* EBProductCell::create() { return make<EBProductCell>(); }

void EBProductCell::registerClasses()
{
    CClassFactory::getInstance()->registerClass("EBProductCell", &EBProductCell::create);
    EBEventInfoButton::registerClasses();
}

EBProductCell* EBProductCell::createFromLayout()
{
    registerClasses();
    return fromLayout<EBProductCell>(kLayoutFile);
}
