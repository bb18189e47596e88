// A cell of an SWTableView: a node that knows the row it shows. Cells
// scrolled out are kept for reuse; reset() is called as a cell goes to the
// free list.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"

class SWTableViewCell : public engine2d::CCNode {
public:
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    virtual void reset() { m_idx = engine2d::CC_INVALID_INDEX; }

private:
    unsigned m_idx = engine2d::CC_INVALID_INDEX;
};
