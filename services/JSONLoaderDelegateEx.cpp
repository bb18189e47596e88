/*
 * Forwards a JSONLoader's results to a JSONLoaderDelegateCPP as text, making no call when no
 * delegate is set.
 */
#include "services/JSONLoaderDelegateEx.h"

#include "services/JSONLoaderCPP.h"

#include <json/writer.h>

void JSONLoaderDelegateEx::JSONLoaderDidLoad(JSONLoader*, const Json::Value& result)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    // The text lives until this method returns, so the pointer given to onLoaded is valid only
    // during that call.
    std::string text = Json::writeString(writer, result);
    if (Delegate) {
        Delegate->onLoaded(text.c_str());
    }
}

void JSONLoaderDelegateEx::JSONLoaderDidFailedLoad(JSONLoader*, const engine2d::HttpError& error)
{
    std::string description = error.description;
    if (Delegate) {
        Delegate->onFailed(description.c_str());
    }
}
