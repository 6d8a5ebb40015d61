/*
 * Turns parsed sound data into the ScriptableAudio the game plays from. The two file overloads
 * narrow down to LoadSoundData: one supplies the asset path and the made clips, the next reads the
 * file, and the last checks and copies the fields. EntriesByKind settles which entry belongs to
 * which AudioID, and NamedAssets swaps clip names for clips.
 */
#include "content/SoundDataLoader.h"

#include "content/EntriesByKind.h"
#include "content/NamedAssets.h"
#include "content/SoundClips.h"
#include "services/AudioID.h"

#include <cstddef>
#include <string>

namespace content {

namespace {

using Kel::Managers::Audio::AudioData;
using Kel::Managers::Audio::AudioIDNames;

// Beyond two octaves either way a sound is no longer itself.
constexpr float LowestPitch = 0.1f;
constexpr float HighestPitch = 4.0f;

} // namespace

std::shared_ptr<Kel::Managers::Audio::ScriptableAudio>
LoadSoundData(const DataReader& data, const SoundClipsByName& clips) {
    if (!data.IsObject())
        data.Fail("an object with the list sounds");
    const DataReader list = data["sounds"];
    if (!list.IsArray())
        list.Fail("a list of sounds");

    // Indexing by id rather than by place in the file is what lets the loop below append in
    // AudioID order.
    const EntriesByKind entries(list, "audioID", {AudioIDNames.begin(), AudioIDNames.end()},
                                "sound");
    const NamedAssets named("sound clip", clips);
    auto audio = std::make_shared<Kel::Managers::Audio::ScriptableAudio>();
    for (std::size_t id = 0; id < entries.size(); ++id) {
        const DataReader& entry = entries[id];
        AudioData sound;
        sound.audioName = entry["audioName"].String();
        // Kept as a reader of its own so that a complaint about an empty clip points at this
        // field.
        const DataReader clipField = entry["clip"];
        sound.clip = named.Find(clipField);
        // A clip without samples would play as silence without a word. One made on demand is
        // judged when it is made; making it here would cost every run without sound.
        if (sound.clip->SamplesMade() && sound.clip->SampleCount() == 0)
            clipField.Complain("the sound clip \"" + clipField.String() + "\" has no samples");
        sound.volume = entry["volume"].Float(0, 1);
        sound.minPitch = entry["minPitch"].Float(LowestPitch, HighestPitch);
        sound.maxPitch = entry["maxPitch"].Float(LowestPitch, HighestPitch);
        sound.pitchIncrementValue = entry["pitchIncrementValue"].Float(0, 1);
        sound.picthIncreaseMode = entry["picthIncreaseMode"].Bool();
        // One push per id keeps a sound's index in audioData equal to its id; skipping an entry
        // would shift those after it.
        audio->audioData.push_back(std::move(sound));
    }
    return audio;
}

std::shared_ptr<Kel::Managers::Audio::ScriptableAudio>
LoadSoundDataFile(const std::filesystem::path& file, const SoundClipsByName& clips) {
    return LoadSoundData(DataReader::Load(file), clips);
}

std::shared_ptr<Kel::Managers::Audio::ScriptableAudio> LoadSoundDataFile() {
    // The temporary clip map lives until the whole call has returned, so it outlasts the load.
    return LoadSoundDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "sounds.json",
                             MakeSoundClips());
}

} // namespace content
