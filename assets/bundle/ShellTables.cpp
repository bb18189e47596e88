/*
 * Writes three property lists: the application's key-to-English text table, the sharing kit's
 * table, and the bundle information. Each table is a PlistDictionary filled pair by pair through
 * setEntry and serialized with plistXml. In the text tables the left of each pair is the key and
 * the right is the text shown. Several keys differ from their texts, and "cancel" and "Cancel"
 * both give "Cancel", so neither can be derived from the other.
 */
#include "assets/bundle/Bundle.h"

#include "assets/writers/PlistWriter.h"

#include <utility>

namespace assets {

namespace {

    // The application's own texts, in English: the shell's alerts and
    // overlays, the online services and the account panels, and the texts
    // of the game that its own table leaves to the application. A format
    // keeps the conversions its caller formats with.
    const std::pair<const char*, const char*> kApplicationTexts[] = {
        { "play again", "Play again" },
        { "You have got", "You have got" },
        { "coins when you offline!", "coins while you were away!" },
        { "Reward Coins From Ad", "You got %d coins!" },
        { "Add songs to play", "Add songs to your Music folder to play them here." },
        { "Connect Error", "Connect Error" },
        { "Can't connect to gamecenter!", "Can't connect to the game centre!" },
        { "Loading", "Loading..." },
        { "GameTitle", "Velorin" },
        { "Support", "Support" },
        { "Please leave your suggestions and advice to us.", "Please leave us your suggestions and advice." },
        { "The following information is valuable for us to confirm the problem. Please keep in on.",
            "The information below helps us find the problem. Please keep it in the mail." },
        { "Please Enter Redeen Code", "Please enter your redeem code" },
        { "Cancel", "Cancel" },
        { "cancel", "Cancel" },
        { "OK", "OK" },
        { "Confirm", "Confirm" },
        { "No Network Tip", "No network connection. Please try again later." },
        { "Redeem Failed", "The code could not be redeemed." },
        { "Redeem Successful", "Redeemed! You got %d coins." },
        { "Redeem Code Used", "This code has already been used." },
        { "Redeem Time Out", "The server did not answer in time." },
        { "Redeem Retry", "Try again" },
        { "EB Email Lottery Limit", "Please enter your e-mail address to claim the prize." },
        { "EB Email Redeem Limit", "Please enter your e-mail address to redeem." },
        { "EB Email Subject", "Your prize from Velorin" },
        { "EB Email Meaasge Body", "Your ticket: %s" },
        { "User Data Recover Confirm Message", "Replace the saved game on this device with the account's copy?" },
        { "User Data Recover Title", "Restore saved game" },
        { "User Data Recover Sucess", "Your saved game has been restored." },
        { "User Data Recover Account Error", "The account could not be read." },
        { "User Data Recover Unknow Error", "The saved game could not be restored." },
        { "UserCenter Email", "E-mail" },
        { "UserCenter Password", "Password" },
        { "UserCenter Repassword", "Password again" },
        { "UserCenter Please Check User Info", "Please check your account details." },
        { "UserCenter Email Exist", "This e-mail address is already registered." },
        { "UserCenter Register Success", "Your account is ready." },
        { "UserCenter Invalid Email", "Please enter a valid e-mail address." },
        { "UserCenter Alert Invalid Password", "The password must have 6 to 16 characters." },
        { "UserCenter Alert Invalid Repassword", "The two passwords differ." },
        { "UserCenter Alert Email Exist", "This e-mail address is already registered." },
        { "UserCenter Please Enter Email", "Please enter your e-mail address" },
        { "UserCenter Please Enter Password", "Please enter your password" },
        { "UserCenter Please Enter Repassword", "Please enter your password again" },
        { "User Center Reward Text", "Register an account and get a reward!" },
        { "UserCenter Submit", "Submit" },
        { "UserCenter Cancel", "Cancel" },
        { "UserCenter UserInfo Title", "Account" },
        { "Tips", "Tips" },
        { "sure to Jump Out?", "Leave the game for this page?" },
    };

    // The sharing kit's own texts.
    const std::pair<const char*, const char*> kSharingTexts[] = {
        { "Share To Sina Sucessfull", "Shared to Sina Weibo!" },
        { "Close", "Close" },
    };

} // namespace

void writeShellTables(Output& out)
{
    PlistDictionary table;
    // Entries are added in the array's order.
    for (const auto& [key, text] : kApplicationTexts) {
        setEntry(table, key, text);
    }
    // Serialized as XML under the file name Localizable.plist.
    out.write("Localizable.plist", plistXml(table));

    PlistDictionary sharing;
    for (const auto& [key, text] : kSharingTexts) {
        setEntry(sharing, key, text);
    }
    // Kept in a table apart from the application's, so the sharing kit's "Close" does not sit
    // alongside the other texts.
    out.write("SharingLocalizable.plist", plistXml(sharing));

    PlistDictionary info;
    // The name shown under the application icon, set on its own rather than taken from the
    // "GameTitle" text above.
    setEntry(info, "CFBundleDisplayName", "Velorin");
    // The short string is the user-visible version, and CFBundleVersion is the build number; here
    // the build is the short version with its dots dropped.
    setEntry(info, "CFBundleShortVersionString", "1.8.0");
    setEntry(info, "CFBundleVersion", "180");
    // The standard iOS device family codes, 1 for iPhone and 2 for iPad. They match the "-hd" and
    // "-ipadhd" image forms the bundle's art is written in.
    setEntry(info, "UIDeviceFamily", PlistArray { 1, 2 });
    out.write("Info.plist", plistXml(info));
}

} // namespace assets
