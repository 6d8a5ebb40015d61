#include "content/SoundDataLoader.h"

#include "content/SoundClips.h"
#include "services/AudioID.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace content {

namespace {

using Kel::Managers::Audio::AudioData;
using Kel::Managers::Audio::AudioIDCount;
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

    const std::vector<std::string_view> ids(AudioIDNames.begin(), AudioIDNames.end());
    std::array<std::optional<AudioData>, AudioIDCount> byId;
    std::array<std::string, AudioIDCount> firstAt;
    for (const DataReader& entry : list.Array()) {
        const DataReader idField = entry["audioID"];
        const auto index = static_cast<std::size_t>(idField.Choice(ids));
        if (byId[index])
            throw DataError(data.File() + ": " + idField.Where() + ": the sound \"" +
                            std::string(ids[index]) + "\" has an entry already (at " +
                            firstAt[index] + ")");

        AudioData sound;
        sound.audioName = entry["audioName"].String();
        const DataReader clipField = entry["clip"];
        const std::string clipName = clipField.Name();
        const auto found = clips.find(clipName);
        if (found == clips.end() || !found->second || found->second->SampleCount() == 0)
            throw DataError(data.File() + ": " + clipField.Where() +
                            ": there is no sound clip named \"" + clipName + "\"");
        sound.clip = found->second;
        sound.volume = entry["volume"].Float(0, 1);
        sound.minPitch = entry["minPitch"].Float(LowestPitch, HighestPitch);
        sound.maxPitch = entry["maxPitch"].Float(LowestPitch, HighestPitch);
        sound.pitchIncrementValue = entry["pitchIncrementValue"].Float(0, 1);
        sound.picthIncreaseMode = entry["picthIncreaseMode"].Bool();
        byId[index] = std::move(sound);
        firstAt[index] = entry.Where();
    }

    std::string missing;
    for (std::size_t i = 0; i < byId.size(); ++i)
        if (!byId[i])
            missing += (missing.empty() ? "" : ", ") + std::string(ids[i]);
    if (!missing.empty())
        throw DataError(data.File() + ": " + list.Where() +
                        ": every sound needs an entry; missing: " + missing);

    auto audio = std::make_shared<Kel::Managers::Audio::ScriptableAudio>();
    for (auto& sound : byId)
        audio->audioData.push_back(std::move(*sound));
    return audio;
}

std::shared_ptr<Kel::Managers::Audio::ScriptableAudio>
LoadSoundDataFile(const std::filesystem::path& file, const SoundClipsByName& clips) {
    return LoadSoundData(DataReader::Load(file), clips);
}

std::shared_ptr<Kel::Managers::Audio::ScriptableAudio> LoadSoundDataFile() {
    return LoadSoundDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "sounds.json",
                             MakeSoundClips());
}

} // namespace content
