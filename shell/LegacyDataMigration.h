// The first launch of this edition takes over what older editions kept in
// XML files of the writable folder: the known settings of "UserDefault.xml"
// move into the settings store, and the text of the old save
// "PlayerEntity.xml" (or its ".bak" copy) is kept under "PlayerEntity_Wrapper".
// The settings step runs while the bool setting "IsFirst" (default true)
// holds, which it clears whatever the file held; the save step runs at
// every launch, so that a save the preferences could not take is tried
// again while its files stay.
//
// "UserDefault.xml" is also the engine's key-value store: only the migrated
// elements leave it, the store's own keys stay. A file that is too large,
// not well-formed or carries a document type (entity definitions) is never
// read: one line says so and it is moved aside, not deleted. A file is
// removed only once the preferences holding what it gave are written; when
// they cannot be (or cannot hold the save), the file stays, with one line.
#pragma once

#include <cstddef>

// Larger legacy files are refused unread: the real ones hold a few keys.
constexpr std::size_t kMaxLegacyFileBytes = 1u << 20;

void migrateLegacyData();
void migrateLegacySettings();
void migrateLegacySave();
