// The sprite-frame sheets of a big chest's reward effects (the flying book
// and the chest light). A reward loads them; the coins that end a payout
// let them go again. Only sheets actually loaded are let go, so the coins
// of ordinary catches read no sheet description when they leave play.
#pragma once

namespace RewardEffectSheets {

// Loads the frames of the sheet (resolved like every resource name) into
// the shared sprite-frame cache.
void load(const char* plist);
// Removes the frames of every sheet loaded since the last call.
void unload();

} // namespace RewardEffectSheets
