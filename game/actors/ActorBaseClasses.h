// Registers the nets, coin and big prizes and chests with the pools' class
// registry under their class names ("FishNetActor", "FishNetActor1" to
// "FishNetActor7", "FishNetActor10", "GoldPrizeActor", "BigPrizeActor",
// "ChestActor", "MaxChestActor"). Called once at start-up, before the game
// scene makes its pools.
#pragma once

void registerActorBaseClasses();
