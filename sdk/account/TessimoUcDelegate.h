// Who hears the account client's outcomes, on the main thread.
#pragma once

#include "sdk/account/TMUCReslut.h"

class TessimoUcDelegate {
public:
    virtual void didSuccessWithResult(const TMUCReslut& result) = 0;
    virtual void didFailWithResult(const TMUCReslut& result) = 0;

protected:
    ~TessimoUcDelegate() = default;
};
