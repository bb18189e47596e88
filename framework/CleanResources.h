// Objects that hold resources they can let go of before they are destroyed.
#pragma once

class CleanResources {
public:
    virtual ~CleanResources() = default;
    virtual void cleanResources() = 0;
};
