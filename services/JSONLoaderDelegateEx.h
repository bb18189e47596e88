// Bridges a JSONLoader to an engine-side JSONLoaderDelegateCPP: a parsed
// reply is written back to compact UTF-8 JSON text, an error to its
// description. Key order and spacing may differ from the server's bytes.
#pragma once

#include "services/JSONLoader.h"

class JSONLoaderDelegateCPP;

class JSONLoaderDelegateEx : public JSONLoaderDelegate {
public:
    explicit JSONLoaderDelegateEx(JSONLoaderDelegateCPP* delegate)
        : Delegate(delegate)
    {
    }

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

    JSONLoaderDelegateCPP* Delegate; // not owned
};
