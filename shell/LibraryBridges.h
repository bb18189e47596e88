// How game code and the application object reach the ad library, the
// offer wall, the usage-analytics session, the more-games library and the
// account client. The ids each library is started with are settings of
// the build, one per device class (the setting's name ends in "Pad" or
// "Phone").
#pragma once

// The ad library.
// The first call starts the library with this edition's ids and makes the
// shell's ad delegate its delegate; later calls do nothing.
void setUpAdLibrary();
// Ends the library and forgets the delegate; the next set-up starts afresh.
void tearDownAdLibrary();
// Ads may show only in a game scene past the tutorial.
bool adsEnabled();
// Ad event kinds: 0 "GameStart", 1 the fixed banner, 2 "AppStarting",
// 3 "GameChestGold", 4 "GameChestExp", 5 "GameChestLaser", 6
// "GameChestToxic", 7 "GameGoldMoreThan1000", 8 "GameGoldZero"; others
// nothing. Only while ads are enabled.
void logAdEvent(int kind);
void requestFixedAdWithDelay(float seconds);
// The fixed and the event ad go, whether or not ads are enabled.
void removeAds();
// The application's way to and from the background, once the library runs.
void adLibraryDidEnterBackground();
void adLibraryWillEnterForeground();

// The offer wall. Connecting sets up its delegate and answers 1.
int connectOfferWall();
void initOfferWallDelegate();
// The answer comes to the offer wall's delegate.
void requestOfferWallPoints();
void presentOfferWall();
// Game code's offer-wall button.
void showTapjoyOffers();

// The usage-analytics session, through its handle.
void flurryStartSession();

// The more-games library: started with the edition's store id, its panel
// laid over the GL view, its install rewards paid through the application
// delegate.
void initMoreGames();
// Opens the panel (landscape); a second request while one shows is ignored.
// The back key closes it as its close button does (its alert first).
void showMoreGames();
// The game has changed scenes: the panel, which belongs to the scene it was
// opened over, goes at once with its alert.
void moreGamesSceneChanged();
// The application's way back from the background and its end.
void moreGamesWillEnterForeground();
void moreGamesWillTerminate();
// Forgets the library and its panel; the next set-up starts afresh.
void tearDownMoreGames();
