// The game controller the application builds at launch.
#pragma once

#include "game/scenes/GameCtrlBase.h"

class GameCtrl : public GameCtrlBase { };
