/*
 * Builds the shop's controller: on a failed init it is released and null is returned, otherwise it
 * comes back autoreleased.
 */
#include "shell/goodsshop/EBProductViewController.h"

EBProductViewController* EBProductViewController::create()
{
    EBProductViewController* controller = new EBProductViewController();
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}
