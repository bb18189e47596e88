// The shell's share to Sina Weibo: the Weibo game centre's front
// (ShareToSina) shows its login unless the player has signed in during this
// run, and posts the status with the picture once signed in. The first
// share of a run therefore only opens the login; a share after the login
// has completed posts at once. Facebook and Twitter go through the game's
// ShellBridges, as the platform's sharing.
#pragma once

#include "engine2d/platform/Sharing.h"

namespace SharingBridges {

// True: the share was handed on (its result comes later, as an alert).
bool shareToSinaWeibo(const engine2d::Sharing::ShareRecord& record);

} // namespace SharingBridges
