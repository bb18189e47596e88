// The special shell the player has equipped: one kind at a time for the
// whole process (0 none, 1 confusion shells, 2 enhanced shells). While a
// kind is equipped every shot uses up one shell of it; when they run out
// the kind drops back to none.
#pragma once

// The equipped kind, 0 until something is equipped.
int& sharedShellType();

// Equips a kind into the reference, showing its tip in the game scene.
// Outside play the reference becomes 0 instead. A kind outside 0 to 2 is
// refused with one line and leaves the reference as it was.
void equipShellType(int& kind, int newKind);

// The kind a shot uses (0, 1 or 2). With consume, one shell of the equipped
// kind is used up. An equipped kind without shells left is unequipped (the
// backpack's shell buttons refresh and an available free cannon is
// equipped) and the shot is an ordinary one.
int useEquippedShell(int& kind, bool consume);
