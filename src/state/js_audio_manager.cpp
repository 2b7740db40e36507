/*
 * Maps clip names to entries of a table and passes play and stop requests to a borrowed sound
 * output. The output and the names are kept apart from the player, so one that is created late, or
 * again after Destroy, starts from the last Wire call. The static operations go through
 * Instance(), which builds the player on demand, and then through Find, which turns a name into a
 * table entry. An empty m_currentBGM means that no music is playing, and the music functions rely
 * on that.
 */
#include "state/js_audio_manager.h"

#include <algorithm>
#include <filesystem>
#include <array>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace casino {

namespace {

// Outlives the player: Destroy leaves it untouched, and only Wire replaces it. The defaults stand
// for silence, with no output and no clips.
struct AudioWiring {
    Sound* m_sound = nullptr;
    std::vector<std::string> m_clipNames;
};

AudioWiring& Wiring() {
    static AudioWiring wiring;
    return wiring;
}

std::unique_ptr<JSAudioManager>& Slot() {
    static std::unique_ptr<JSAudioManager> instance;
    return instance;
}

bool IsAudioFile(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 5> kExtensions{".wav", ".ogg", ".mp3", ".flac", ".opus"};
    std::string extension = path.extension().string();
    // Lowers ASCII letters only, independent of the locale, so "Coin.WAV" is compared as ".wav"
    // and accepted.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

} // namespace

void JSAudioManager::Wire(Sound* sound, std::vector<std::string> clipNames) {
    // The wiring is stored before the player is looked up, so Attach reads the new values and a
    // player made later gets the same ones.
    Wiring() = AudioWiring{sound, std::move(clipNames)};
    if (const std::unique_ptr<JSAudioManager>& player = Slot()) {
        player->Attach(Wiring().m_sound, Wiring().m_clipNames);
    }
}

std::vector<std::string> JSAudioManager::ListClips(std::string_view soundsFolderName) {
    const std::filesystem::path soundsFolder(soundsFolderName);
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(soundsFolder, error);
    if (error) {
        log::Warn("the sound clips in {} cannot be listed: {}", soundsFolder.string(), error.message());
        return names;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is skipped instead of
        // ending the listing.
        if (entry.is_regular_file(typeError) && IsAudioFile(entry.path())) {
            names.push_back(entry.path().stem().string());
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: "win.ogg" and
    // "win.wav" become "win", "win" and then a single "win".
    std::sort(names.begin(), names.end());
    // The same clip in two formats is one clip to the players.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

JSAudioManager& JSAudioManager::Instance() {
    std::unique_ptr<JSAudioManager>& slot = Slot();
    if (!slot) {
        const AudioWiring& wiring = Wiring();
        slot.reset(new JSAudioManager(wiring.m_sound, wiring.m_clipNames));
        log::Info("Audio Manager setup!!!");
    }
    return *slot;
}

bool JSAudioManager::Exists() { return static_cast<bool>(Slot()); }

void JSAudioManager::Destroy() { Slot().reset(); }

JSAudioManager::JSAudioManager(Sound* sound, const std::vector<std::string>& clipNames) {
    Attach(sound, clipNames);
}

// Rebuilds the clip table from nothing, leaving both switches as they are. The previous output may
// still be called here to stop its music, so it has to be alive when the wiring changes.
void JSAudioManager::Attach(Sound* sound, const std::vector<std::string>& clipNames) {
    // Music started on a previous output would otherwise play on with no way to stop it.
    if (m_sound != nullptr && !m_currentBGM.empty()) {
        m_sound->StopMusic();
    }
    m_currentBGM.clear();
    m_sound = sound;
    m_audioSources.clear();
    m_indexDic.clear();
    m_reportedMissing.clear();
    m_audioCount = 0;
    // Leaving the table empty makes Find return nullptr for every name, which keeps the play
    // functions from reaching the null output.
    if (m_sound == nullptr) {
        log::Warn("no sound output is wired: the game plays silently");
        return;
    }
    m_audioSources.reserve(clipNames.size());
    for (const std::string& clip : clipNames) {
        const auto index = static_cast<int>(m_audioSources.size());
        // A repeated name fails to insert and adds no entry, so indices stay in step with the
        // vector: "a", "a", "b" gives a the index 0 and b the index 1.
        if (m_indexDic.emplace(clip, index).second) {
            m_audioSources.push_back(AudioSource{clip, CLIP_VOLUME, Sound::Loop::Once});
        }
    }
    m_audioCount = static_cast<int>(m_audioSources.size());
}

JSAudioManager::~JSAudioManager() = default;

std::optional<int> JSAudioManager::IndexOf(std::string_view name) const {
    const auto found = m_indexDic.find(name);
    if (found == m_indexDic.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The pointer leads into m_audioSources and holds only until the next Attach clears that vector.
// Without an output no name is reported, since Attach has already logged the silence.
JSAudioManager::AudioSource* JSAudioManager::Find(std::string_view name) {
    if (const std::optional<int> index = IndexOf(name)) {
        return &m_audioSources[static_cast<std::size_t>(*index)];
    }
    // Each missing name is reported once; a game asks for its clips over and over.
    if (m_sound != nullptr && m_reportedMissing.find(name) == m_reportedMissing.end()) {
        m_reportedMissing.emplace(name);
        log::Warn("there is no sound clip named \"{}\" in {}", name, SOUND_DIRECTORY);
    }
    return nullptr;
}

void JSAudioManager::PlaySoundEffect(std::string_view name, Sound::Loop loop) {
    JSAudioManager& player = Instance();
    // Checked before the lookup, so a missing clip is not reported while effects are off.
    if (!player.m_bSoundEffect) {
        return;
    }
    if (AudioSource* const source = player.Find(name)) {
        source->m_loop = loop;
        // The output restarts a clip that is already sounding.
        player.m_sound->Play(source->m_clip, source->m_volume, 1.0F, source->m_loop);
    }
}

// Skips the switch so that a looping effect started earlier can still be ended after effects were
// turned off.
void JSAudioManager::StopSoundEffect(std::string_view name) {
    JSAudioManager& player = Instance();
    if (AudioSource* const source = player.Find(name)) {
        player.m_sound->Stop(source->m_clip);
    }
}

void JSAudioManager::PlayBGM(std::string_view name) {
    JSAudioManager& player = Instance();
    if (!player.m_currentBGM.empty() && name == player.m_currentBGM) {
        return;
    }
    // The old music ends before the new name is looked up, so an unknown name leaves silence and
    // an empty m_currentBGM.
    StopBGM();
    if (!player.m_bBGM) {
        return;
    }
    if (AudioSource* const source = player.Find(name)) {
        source->m_loop = Sound::Loop::Forever;
        player.m_sound->PlayMusic(source->m_clip, source->m_volume, Sound::Loop::Forever);
        player.m_currentBGM = source->m_clip;
    }
}

void JSAudioManager::StopBGM() {
    JSAudioManager& player = Instance();
    if (player.m_currentBGM.empty()) {
        return;
    }
    if (player.m_sound != nullptr) {
        player.m_sound->StopMusic();
    }
    player.m_currentBGM.clear();
}

void JSAudioManager::SetBGM(AudioSwitch use) { Instance().m_bBGM = use == AudioSwitch::On; }

void JSAudioManager::SetSoundEffect(AudioSwitch use) { Instance().m_bSoundEffect = use == AudioSwitch::On; }

} // namespace casino
