/*
 * Plays short clips and one piece of music through SDL_mixer. The constructor opens the device,
 * lists the folder and ties each clip to a fixed channel; the samples themselves are read at the
 * first play. A play halts the clip's channel, picks the recorded samples or a resampled copy, and
 * starts them there. The clip list is filled even when no device opens, so lookups by name still
 * work while the playing calls do nothing. The shared state owns the mixer's chunks and music,
 * which must be silent before they are freed.
 */
#include "platform/services/mixer_sound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.h"

namespace casino {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
// Pitches this close to 1 play the clip itself.
constexpr float kPitchTolerance = 0.005F;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside the range are clamped first.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * static_cast<float>(MIX_MAX_VOLUME)));
}

bool IsAudioFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return extension == ".wav" || extension == ".ogg" || extension == ".flac" || extension == ".mp3";
}

} // namespace

struct MixerSound::State {
    struct Clip {
        std::filesystem::path m_file;
        // Assigned by the constructor once the clips are known. The -1 must not reach
        // Mix_HaltChannel, which takes it to mean every channel.
        int m_channel = -1;
        // Loaded at the first Play and kept until the destructor frees it.
        Mix_Chunk* m_chunk = nullptr;
        // Keeps a broken file from being read and logged again at every Play.
        bool m_loadFailed = false;
        // The resampled copy for the last pitch asked; a clip has one channel, so only
        // one copy can sound at a time.
        float m_pitch = 1.0F;
        Mix_Chunk* m_pitched = nullptr;
        // The pitched chunk points into this buffer without copying it, so the buffer must stay
        // unchanged for as long as that chunk can sound.
        std::vector<Uint8> m_pitchedSamples;
    };

    // True once this object has started SDL's audio itself; only then does it shut the subsystem
    // down, in the fallback below or in the destructor.
    bool m_startedAudio = false;
    bool m_open = false;
    bool m_leaveDevice = false;
    std::map<std::string, Clip, std::less<>> m_clips;
    std::set<std::string, std::less<>> m_reportedMissing;
    Mix_Music* m_music = nullptr;
    std::string m_musicName;

    bool OpenDevice(AudioOutput output) {
        const auto openMixer = [] {
            // The final 0 allows no change of format: SDL converts for the device instead, which
            // keeps the samples in the layout that Pitched reads.
            return Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) == 0;
        };
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (output == AudioOutput::Null) {
                // SDL picks its driver while the subsystem starts, so the hint has to be set
                // before that.
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            }
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                log::Warn("sound: the audio system could not start ({}); trying the silent device", SDL_GetError());
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
                if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                    log::Error("sound: no audio at all: {}", SDL_GetError());
                    return false;
                }
            }
            m_startedAudio = true;
        }
        if (openMixer()) {
            return true;
        }
        log::Warn("sound: the audio device could not be opened ({}); playing on the silent device", Mix_GetError());
        // Changing to the dummy driver needs a restart of the subsystem, and one that was already
        // running before this object is not its own to stop.
        if (!m_startedAudio) {
            return false;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openMixer()) {
            log::Error("sound: no audio at all: {}", SDL_GetError());
            return false;
        }
        return true;
    }

    Clip* Find(std::string_view name) {
        const auto found = m_clips.find(name);
        if (found != m_clips.end()) {
            return &found->second;
        }
        // The insertion succeeds just the first time a name is seen, so a missing clip asked for
        // every frame is logged once.
        if (m_reportedMissing.insert(std::string(name)).second) {
            log::Warn("sound: there is no clip named \"{}\"", name);
        }
        return nullptr;
    }

    bool Load(Clip& clip) {
        if (clip.m_chunk != nullptr) {
            return true;
        }
        if (clip.m_loadFailed || !m_open) {
            return false;
        }
        clip.m_chunk = Mix_LoadWAV(clip.m_file.c_str());
        if (clip.m_chunk == nullptr) {
            clip.m_loadFailed = true;
            log::Error("sound: {} could not be loaded: {}", clip.m_file.string(), Mix_GetError());
            return false;
        }
        return true;
    }

    void DropPitched(Clip& clip) {
        if (clip.m_pitched != nullptr) {
            // The halt comes first because the audio thread may still be reading the samples that
            // are cleared below.
            Mix_HaltChannel(clip.m_channel);
            Mix_FreeChunk(clip.m_pitched);
            clip.m_pitched = nullptr;
            clip.m_pitchedSamples.clear();
        }
    }

    // Resamples the clip by linear interpolation; the mixer's format is fixed to signed
    // 16-bit stereo when the device opens, so that is the only layout to handle.
    Mix_Chunk* Pitched(Clip& clip, float pitch) {
        // Repeated plays at nearly the same pitch reuse the copy; any other pitch drops it and
        // builds a new one.
        if (clip.m_pitched != nullptr && std::fabs(clip.m_pitch - pitch) < kPitchTolerance) {
            return clip.m_pitched;
        }
        DropPitched(clip);
        const auto* source = reinterpret_cast<const Sint16*>(clip.m_chunk->abuf);
        const std::size_t sourceFrames = clip.m_chunk->alen / (sizeof(Sint16) * kChannels);
        if (sourceFrames < 2) {
            return clip.m_chunk;
        }
        // A higher pitch needs fewer frames: 44100 frames become 22050 at pitch 2 and 88200 at
        // pitch 0.5.
        const auto targetFrames = static_cast<std::size_t>(static_cast<double>(sourceFrames) / static_cast<double>(pitch));
        if (targetFrames < 2 || targetFrames > std::numeric_limits<Uint32>::max() / (sizeof(Sint16) * kChannels)) {
            return clip.m_chunk;
        }
        clip.m_pitchedSamples.resize(targetFrames * kChannels * sizeof(Sint16));
        auto* target = reinterpret_cast<Sint16*>(clip.m_pitchedSamples.data());
        for (std::size_t frame = 0; frame < targetFrames; ++frame) {
            const double position = static_cast<double>(frame) * static_cast<double>(pitch);
            // At pitch 1.5, frame 3 falls on 4.5, halfway between source frames 4 and 5. Near the
            // end the index stops at the last pair and the fraction at 1, so nothing past the clip
            // is read: with 4 source frames and pitch 0.5, frame 7 falls on 3.5 and repeats source
            // frame 3.
            const auto first = std::min(static_cast<std::size_t>(position), sourceFrames - 2);
            const double fraction = std::clamp(position - static_cast<double>(first), 0.0, 1.0);
            for (std::size_t channel = 0; channel < kChannels; ++channel) {
                const double from = source[first * kChannels + channel];
                const double to = source[(first + 1) * kChannels + channel];
                target[frame * kChannels + channel] = static_cast<Sint16>(std::lround(from + (to - from) * fraction));
            }
        }
        clip.m_pitched = Mix_QuickLoad_RAW(clip.m_pitchedSamples.data(),
                                           static_cast<Uint32>(clip.m_pitchedSamples.size()));
        clip.m_pitch = pitch;
        return clip.m_pitched != nullptr ? clip.m_pitched : clip.m_chunk;
    }
};

MixerSound::MixerSound(std::filesystem::path soundsFolder, AudioOutput output) : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.m_open = state.OpenDevice(output);
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator entry(soundsFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && IsAudioFile(entry->path())) {
            files.push_back(entry->path());
        }
    }
    if (error) {
        log::Error("sound: the clip folder {} could not be read: {}", soundsFolder.string(), error.message());
    }
    // A directory is listed in no fixed order, and try_emplace keeps the first of two files with
    // the same name. Sorting makes that choice stable: of click.ogg and click.wav, click.ogg is
    // kept.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        State::Clip clip;
        clip.m_file = file;
        state.m_clips.try_emplace(file.stem().string(), std::move(clip));
    }
    int channel = 0;
    // Channels are numbered 0, 1, 2, ... in name order. This runs after the last insertion, so a
    // dropped duplicate takes no number.
    for (auto& [name, clip] : state.m_clips) {
        clip.m_channel = channel++;
    }
    if (state.m_open) {
        Mix_AllocateChannels(std::max(channel, 1));
    }
    log::Info("sound: {} clips in {}{}", state.m_clips.size(), soundsFolder.string(),
              state.m_open ? "" : " (no audio output)");
}

MixerSound::~MixerSound() {
    State& state = *m_state;
    // The order matters: silence first, then the chunks and the music while the mixer is still
    // open, then the device, and the audio subsystem last.
    if (state.m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, clip] : state.m_clips) {
        if (clip.m_pitched != nullptr) {
            Mix_FreeChunk(clip.m_pitched);
        }
        if (clip.m_chunk != nullptr) {
            Mix_FreeChunk(clip.m_chunk);
        }
    }
    if (state.m_music != nullptr) {
        Mix_FreeMusic(state.m_music);
    }
    if (state.m_leaveDevice) {
        // Every channel and the music are halted, so the audio thread mixes silence until
        // the process ends; it holds nothing that was freed above.
        return;
    }
    if (state.m_open) {
        Mix_CloseAudio();
    }
    if (state.m_startedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerSound::LeaveDeviceToProcessExit() { m_state->m_leaveDevice = true; }

void MixerSound::Play(std::string_view name, float volume, float pitch, Loop loop) {
    State::Clip* clip = m_state->Find(name);
    if (clip == nullptr || !m_state->Load(*clip)) {
        return;
    }
    // Written as a negation so that NaN, for which every comparison is false, is caught as well.
    if (!(pitch > 0.0F)) {
        log::Warn("sound: pitch {} of \"{}\" is not above 0; playing it as recorded", pitch, name);
        pitch = 1.0F;
    }
    // This also bounds the resampled copy: at 0.25 it has four times the clip's frames, at 4 a
    // quarter of them.
    pitch = std::clamp(pitch, 0.25F, 4.0F);
    Mix_HaltChannel(clip->m_channel);
    Mix_Chunk* chunk = std::fabs(pitch - 1.0F) < kPitchTolerance ? clip->m_chunk : m_state->Pitched(*clip, pitch);
    Mix_Volume(clip->m_channel, MixerVolume(volume));
    // The last argument counts repeats after the first run: 0 plays once, -1 loops without end.
    if (Mix_PlayChannel(clip->m_channel, chunk, loop == Loop::Forever ? -1 : 0) < 0) {
        log::Warn("sound: \"{}\" could not be played: {}", name, Mix_GetError());
    }
}

void MixerSound::Stop(std::string_view name) {
    // The map is searched directly and not through Find, so stopping an unknown clip logs nothing.
    const auto found = m_state->m_clips.find(name);
    if (found != m_state->m_clips.end() && m_state->m_open) {
        Mix_HaltChannel(found->second.m_channel);
    }
}

bool MixerSound::IsPlaying(std::string_view name) const {
    const auto found = m_state->m_clips.find(name);
    return found != m_state->m_clips.end() && m_state->m_open && Mix_Playing(found->second.m_channel) != 0;
}

void MixerSound::StopAll() {
    if (m_state->m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

void MixerSound::PlayMusic(std::string_view name, float volume, Loop loop) {
    State& state = *m_state;
    State::Clip* clip = state.Find(name);
    if (clip == nullptr || !state.m_open) {
        return;
    }
    // The same name keeps the loaded music and just starts it again. For another name, playback
    // halts before the old music is freed, and the stored name is cleared before loading, so that
    // a failed load is tried again on the next call.
    if (state.m_musicName != name) {
        Mix_HaltMusic();
        if (state.m_music != nullptr) {
            Mix_FreeMusic(state.m_music);
        }
        state.m_musicName.clear();
        state.m_music = Mix_LoadMUS(clip->m_file.c_str());
        if (state.m_music == nullptr) {
            log::Error("sound: the music {} could not be loaded: {}", clip->m_file.string(), Mix_GetError());
            return;
        }
        state.m_musicName = std::string(name);
    }
    Mix_VolumeMusic(MixerVolume(volume));
    // Unlike a channel's repeats, this counts whole plays, so 1 means once.
    if (Mix_PlayMusic(state.m_music, loop == Loop::Forever ? -1 : 1) != 0) {
        log::Warn("sound: the music \"{}\" could not be played: {}", name, Mix_GetError());
    }
}

void MixerSound::StopMusic() {
    if (m_state->m_open) {
        Mix_HaltMusic();
    }
}

bool MixerSound::IsMusicPlaying() const { return m_state->m_open && Mix_PlayingMusic() != 0; }

bool MixerSound::IsOpen() const { return m_state->m_open; }

bool MixerSound::HasClip(std::string_view name) const { return m_state->m_clips.contains(name); }

std::vector<std::string> MixerSound::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : m_state->m_clips) {
        names.push_back(name);
    }
    return names;
}

std::filesystem::path FindAssetFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) {
        return configured;
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path folder = program.parent_path();
        // Level 0 is the program's own folder, so at most five folders are tried. For /a/b/game
        // they are /a/b, /a and /, which is its own parent and ends the search.
        for (int level = 0; level <= 4 && !folder.empty(); ++level) {
            if (std::filesystem::is_directory(folder / "assets" / "Sounds", error)) {
                return folder / "assets";
            }
            if (folder == folder.parent_path()) {
                break;
            }
            folder = folder.parent_path();
        }
    }
#ifdef CASINO_BUILD_ASSET_FOLDER
    return std::filesystem::path(CASINO_BUILD_ASSET_FOLDER);
#else
    // When the link could not be read, program is empty and the result is the relative path
    // "assets".
    return program.parent_path() / "assets";
#endif
}

} // namespace casino
