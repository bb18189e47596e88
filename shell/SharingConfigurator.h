// The sharing configuration: the application's name and address and the
// services' keys, secrets and callback addresses. Each value is a setting
// (engine2d/platform/AppSettings.h) under the name given, with the game's
// own value as its default, so a release can change its keys without a
// build and none is fixed in the program alone.
#pragma once

#include <string>

class SharingConfigurator {
public:
    static std::string appName(); // "SharingAppName"
    // The edition's store page.
    static std::string appURL();
    static std::string sinaWeiboConsumerKey(); // "SinaWeiboConsumerKey"
    static std::string sinaWeiboConsumerSecret(); // "SinaWeiboConsumerSecret"
    // The maker's web host ("MakerWebHost") with "save_request.php?".
    static std::string sinaWeiboCallbackURL();
    static std::string twitterConsumerKey(); // "TwitterConsumerKey"
    static std::string twitterConsumerSecret(); // "TwitterConsumerSecret"
    static std::string twitterCallbackURL(); // "TwitterCallbackUrl"
    static std::string facebookAppID(); // "FacebookAppId"
    // The secret a status upload to the Weibo game platform carries
    // ("WeiboShareSecret").
    static std::string weiboShareSecret();
};
