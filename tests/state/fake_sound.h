/*
 * Stands in for the sound output by logging play and stop requests and tracking which clips and
 * which music track count as sounding. Code under test talks to it through the Sound interface,
 * and a test then reads the public members or asks IsPlaying and IsMusicPlaying. Time plays no
 * part: a clip sounds until it is stopped, even one played once.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace casino::test {

// A sound output that remembers what it was asked to do and what is sounding.
class FakeSound final : public Sound {
public:
    // Stop requests leave the volume at zero and the loop at Once, so those two fields carry
    // meaning only for play requests.
    struct Call {
        std::string m_what;
        std::string m_clip;
        float m_volume = 0.0F;
        Loop m_loop = Loop::Once;
    };

    void Play(std::string_view clip, float volume, float, Loop loop) override {
        m_calls.push_back({"Play", std::string(clip), volume, loop});
        // A set holds each clip once, so a clip played twice is ended by a single Stop, although
        // the log keeps both calls.
        m_playing.emplace(clip);
    }
    // The request is logged even if the clip was not sounding.
    void Stop(std::string_view clip) override {
        m_calls.push_back({"Stop", std::string(clip), 0.0F, Loop::Once});
        m_playing.erase(std::string(clip));
    }
    bool IsPlaying(std::string_view clip) const override { return m_playing.count(std::string(clip)) > 0; }
    // Ends the clips but leaves the music running, and adds nothing to the log.
    void StopAll() override { m_playing.clear(); }
    void PlayMusic(std::string_view clip, float volume, Loop loop) override {
        m_calls.push_back({"PlayMusic", std::string(clip), volume, loop});
        // There is one music track at a time; a new one replaces the old without a StopMusic
        // entry.
        m_music = clip;
    }
    void StopMusic() override {
        // Logged before the name is cleared, so the entry tells which track was stopped.
        m_calls.push_back({"StopMusic", m_music, 0.0F, Loop::Once});
        m_music.clear();
    }
    bool IsMusicPlaying() const override { return !m_music.empty(); }

    std::vector<Call> m_calls;
    std::set<std::string> m_playing;
    std::string m_music;
};

} // namespace casino::test
