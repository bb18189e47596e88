/*
 * Picks the account key pair for a phone or pad, reading each key from the application settings
 * under its own name with the default given beside it.
 */
#include "sdk/account/TMAccountKeys.h"

#include "engine2d/platform/AppSettings.h"

TMAccountKeyPair accountKeyPair(bool isPad)
{
    using engine2d::AppSettings::text;
    if (isPad) {
        return { text("AccountAppKeyPad", "C3E7A0B2-4F19-62DE-9A0C-5B3E81F7D024"),
            text("AccountSecretKeyPad", "E2611CB8F0DE8DD4B7FAB45AAEEAA62A0") };
    }
    return { text("AccountAppKeyPhone", "6D2F9E3A-B705-C1E8-4A6B-D93C07E5F182"),
        text("AccountSecretKeyPhone", "1C060E1ADFEBA9B16ABE3FFB443F64F6F") };
}
