// Whoever the loading scene hands over to once its list is loaded.
#pragma once

class LoadingDelegate {
public:
    virtual ~LoadingDelegate() = default;
    virtual void enterNextScene() = 0;
};
