// The product view as the shop lays it out: two cells a page, 667 points a
// page, the second cell of a page 332 points right of the first.
#pragma once

#include "shell/goodsshop/EBProductViewBase.h"

class EBProductView : public EBProductViewBase {
public:
    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBProductView* create();

    // The centre of the index-th cell in the strip's content, y up.
    engine2d::CCPoint cellCentre(int index) const override;
};
