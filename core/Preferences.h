#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

namespace Kel::Data {

/// The player's saved values: the store of the running game (the save file, or memory in
/// tests). Every read and write of game code goes through here.
inline engine::PreferenceStore& Preferences() {
    return engine::Runtime::Current().Preferences();
}

} // namespace Kel::Data
