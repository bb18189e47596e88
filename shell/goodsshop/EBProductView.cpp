#include "shell/goodsshop/EBProductView.h"

using engine2d::CCPoint;

EBProductView* EBProductView::create() { return fromLayout<EBProductView>("EBProductView", kLayoutFile); }

CCPoint EBProductView::cellCentre(int index) const
{
    // The strip's own points, y up: the interface file puts the centres 210
    // points below the strip's top.
    return CCPoint(171.0f + 332.0f * static_cast<float>(index % 2) + kPageWidth * static_cast<float>(index / 2),
        kStripHeight - 210.0f);
}
