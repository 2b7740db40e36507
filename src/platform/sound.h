#pragma once

#include <string_view>

namespace casino {

// Plays the named clips of the assets' "Sounds" folder. Any number of different clips
// can sound at once; playing a clip that is already sounding restarts it. A name with
// no clip is logged once and plays nothing.
class Sound {
public:
    enum class Loop { Once, Forever };

    virtual ~Sound() = default;

    // volume is 0..1, pitch a playback-rate factor (1 is the clip as recorded).
    virtual void Play(std::string_view clip, float volume = 1.0F, float pitch = 1.0F, Loop loop = Loop::Once) = 0;
    virtual void Stop(std::string_view clip) = 0;
    virtual bool IsPlaying(std::string_view clip) const = 0;
    virtual void StopAll() = 0;

    // The one music channel: a new track replaces the one playing.
    virtual void PlayMusic(std::string_view clip, float volume = 1.0F, Loop loop = Loop::Forever) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
};

} // namespace casino
