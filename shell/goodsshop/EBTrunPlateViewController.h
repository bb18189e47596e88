// The wheel's controller as the shop creates it.
#pragma once

#include "shell/goodsshop/EBTrunPlateViewControllerBase.h"

class EBTrunPlateViewController : public EBTrunPlateViewControllerBase { };
