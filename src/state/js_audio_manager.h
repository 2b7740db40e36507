#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace casino {

enum class AudioSwitch { Off, On };

inline AudioSwitch AudioSwitchFrom(bool on) { return on ? AudioSwitch::On : AudioSwitch::Off; }

// Plays every sound of the lobby and the games by clip name: one player per clip of the
// "Sounds" folder, so that different clips sound together, plus two switches, background
// music and sound effects. All operations are static and reach the single player.
class JSAudioManager {
public:
    static constexpr std::string_view SOUND_DIRECTORY = "Sounds";
    static constexpr float CLIP_VOLUME = 0.5F;

    // One clip player: the clip it holds and how it plays.
    struct AudioSource {
        std::string m_clip;
        float m_volume = CLIP_VOLUME;
        Sound::Loop m_loop = Sound::Loop::Once;
    };

    // Sets the sound output and the clip names (as ListClips gives them). A player that
    // already exists takes them at once and keeps its switches; its music stops. The
    // output is borrowed and must outlive the player. Left unwired, the player has no
    // clips and the game is silent, which it logs.
    static void Wire(Sound* sound, std::vector<std::string> clipNames);

    // The clip names of a sounds folder: the file names without extension of its audio
    // files, sorted by name so that every run lists them alike. A missing or unreadable
    // folder gives no clips and a logged reason.
    static std::vector<std::string> ListClips(std::string_view soundsFolder);

    // The single player, created and set up on first use.
    static JSAudioManager& Instance();
    static bool Exists();
    // Drops the player; the next use creates a fresh one (the application on quit, tests).
    static void Destroy();

    // Plays the clip from its start while the effect switch is on; a clip that is already
    // sounding restarts.
    static void PlaySoundEffect(std::string_view name, Sound::Loop loop = Sound::Loop::Once);
    // Stops the clip, whatever the effect switch says.
    static void StopSoundEffect(std::string_view name);
    // Starts the clip as looping background music unless it is the music already playing.
    // With the music switch off, the current music stops and nothing starts.
    static void PlayBGM(std::string_view name);
    static void StopBGM();
    // Only change the switches: music or effects already playing go on.
    static void SetBGM(AudioSwitch use);
    static void SetSoundEffect(AudioSwitch use);

    bool BGMOn() const { return m_bBGM; }
    bool SoundEffectOn() const { return m_bSoundEffect; }
    const std::string& CurrentBGM() const { return m_currentBGM; }
    int AudioCount() const { return m_audioCount; }
    const std::vector<AudioSource>& AudioSources() const { return m_audioSources; }
    // The player index of a clip, or nothing when the folder has no such clip.
    std::optional<int> IndexOf(std::string_view name) const;

    ~JSAudioManager();
    JSAudioManager(const JSAudioManager&) = delete;
    JSAudioManager& operator=(const JSAudioManager&) = delete;

private:
    JSAudioManager(Sound* sound, const std::vector<std::string>& clipNames);
    void Attach(Sound* sound, const std::vector<std::string>& clipNames);
    // The player of a clip, logging the first time a name has none.
    AudioSource* Find(std::string_view name);

    Sound* m_sound = nullptr;
    std::vector<AudioSource> m_audioSources;
    int m_audioCount = 0;
    std::map<std::string, int, std::less<>> m_indexDic;
    bool m_bBGM = true;
    bool m_bSoundEffect = true;
    std::string m_currentBGM;
    std::set<std::string, std::less<>> m_reportedMissing;
};

} // namespace casino
