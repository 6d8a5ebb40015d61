#pragma once

#include "content/DataReader.h"
#include "engine/audio/AudioClip.h"
#include "services/ScriptableAudio.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace content {

using SoundClipsByName =
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>>;

/// The sounds from assets/sounds.json: a list "sounds" of {"audioID" (an AudioID member),
/// "audioName", "clip" (a clip name in `clips`), "volume" (0..1), "minPitch" and "maxPitch"
/// (0.1..4), "pitchIncrementValue" (0..1), "picthIncreaseMode"}. Every sound has exactly one
/// entry; entries may stand in any order and come back in AudioID order. Throws DataError
/// naming the file and the field for an unknown sound or clip, a clip without samples, a value
/// out of range, a sound listed twice and sounds left out.
std::shared_ptr<Kel::Managers::Audio::ScriptableAudio> LoadSoundData(const DataReader& data,
                                                                     const SoundClipsByName& clips);
std::shared_ptr<Kel::Managers::Audio::ScriptableAudio>
LoadSoundDataFile(const std::filesystem::path& file, const SoundClipsByName& clips);
/// The game's own file, assets/sounds.json, with the game's made clips.
std::shared_ptr<Kel::Managers::Audio::ScriptableAudio> LoadSoundDataFile();

} // namespace content
