// What a panel opened from the start menu undoes as it goes, when the shown
// scene is not a game scene: the start menu (tag 1 on the scene's main
// layer) shows again and the dimmer under the panel (tag 19902) goes.
#pragma once

void restoreMenuUnderPanel();
