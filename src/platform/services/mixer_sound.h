#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace casino {

enum class AudioOutput { Device, Null };

// Sound on SDL2_mixer. Every clip of the folder (WAV, OGG, ...; the name is the file
// name without its extension) gets a channel of its own, so different clips sound
// together and a clip played again restarts. Pitch is made by resampling the clip.
// Music streams from the same folder on the mixer's music channel.
//
// With AudioOutput::Null (headless) the mixer runs on SDL's dummy device. When a real
// device cannot be opened the mixer falls back to the dummy one rather than failing.
class MixerSound final : public Sound {
public:
    MixerSound(std::filesystem::path soundsFolder, AudioOutput output);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    void Play(std::string_view clip, float volume = 1.0F, float pitch = 1.0F, Loop loop = Loop::Once) override;
    void Stop(std::string_view clip) override;
    bool IsPlaying(std::string_view clip) const override;
    void StopAll() override;

    void PlayMusic(std::string_view clip, float volume = 1.0F, Loop loop = Loop::Forever) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;

    bool IsOpen() const;

    // The process ends right after this object goes: the destructor then silences the
    // mixer and leaves the open device to the end of the process. Closing it would wait
    // for SDL's audio thread to drain two buffers (about 46 ms) of sound nobody hears.
    void LeaveDeviceToProcessExit();

    bool HasClip(std::string_view clip) const;
    std::vector<std::string> ClipNames() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The folder that holds "Sounds": the setting when given, else an "assets" folder next
// to the program or up to four levels above it (the build tree), else the build's own.
std::filesystem::path FindAssetFolder(const std::filesystem::path& configured);

} // namespace casino
