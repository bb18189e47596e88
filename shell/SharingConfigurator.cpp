/*
 * Reads each sharing value from the application settings under its name, with the value written
 * here as the default.
 */
#include "shell/SharingConfigurator.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/AppSettings.h"

using engine2d::AppSettings::text;

std::string SharingConfigurator::appName() { return text("SharingAppName", "Velorin HD"); }

// The store page address comes from storePageUrl, with no setting of its own looked up here.
std::string SharingConfigurator::appURL() { return storePageUrl(); }

std::string SharingConfigurator::sinaWeiboConsumerKey() { return text("SinaWeiboConsumerKey", "7158209617"); }

std::string SharingConfigurator::sinaWeiboConsumerSecret()
{
    return text("SinaWeiboConsumerSecret", "d0c894602eac9614c77254318118fab7");
}

std::string SharingConfigurator::sinaWeiboCallbackURL()
{
    // Only the host is read from the settings. The "save_request.php?" path is always joined on,
    // so it cannot be changed by a setting.
    return joinUrl(text("MakerWebHost", "http://www.velorin.invalid"), "save_request.php?");
}

std::string SharingConfigurator::twitterConsumerKey()
{
    return text("TwitterConsumerKey", "kT4pLw9ZbQe2HnY7sVx3M");
}

std::string SharingConfigurator::twitterConsumerSecret()
{
    return text("TwitterConsumerSecret", "Qm5Wz2TcK8rYfH3nLp7Vd0GsJx4BqE6uNa9CtR1oMiZ");
}

std::string SharingConfigurator::twitterCallbackURL()
{
    return text("TwitterCallbackUrl", "http://www.velorin.invalid");
}

std::string SharingConfigurator::facebookAppID() { return text("FacebookAppId", ""); }

std::string SharingConfigurator::weiboShareSecret()
{
    return text("WeiboShareSecret", "e41eb70de2908c466dc0bc481c238ffe");
}
