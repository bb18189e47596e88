// The main menu the game controller shows.
#pragma once

#include "game/scenes/MainMenuSceneBase.h"

class MainMenuScene : public MainMenuSceneBase { };
