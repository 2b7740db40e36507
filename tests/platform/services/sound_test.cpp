/*
 * Checks the sound clips on disk and the player that mixes them, using the Null audio output
 * throughout. One test decodes each clip listed in sound_clips::kAll and measures its samples. The
 * fixture tests drive a single MixerSound through clip and music calls and read the effect back
 * with IsPlaying and IsMusicPlaying. The remaining ones cover a missing sound folder and the
 * choice of the asset folder.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/services/mixer_sound.h"
#include "platform/services/sound_clips.h"

namespace casino {
namespace {

const std::filesystem::path kSounds = CASINO_SOUNDS_FOLDER;

TEST(SoundClips, EveryNameHasAGeneratedDistinctCleanClip) {
    MixerSound sound(kSounds, AudioOutput::Null);
    std::set<std::size_t> fingerprints;
    for (const std::string_view name : sound_clips::kAll) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(sound.HasClip(name));
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        const auto file = kSounds / (std::string(name) + ".wav");
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
        // Has to hold before the buffer is read as Sint16 below.
        ASSERT_EQ(spec.format, AUDIO_S16LSB);
        // SDL gives the length in bytes, and a sample takes two.
        const std::size_t count = length / 2U;
        // A fiftieth of the sample rate is 20 ms of one channel, for example 882 samples at 44100
        // Hz.
        EXPECT_GT(count, static_cast<std::size_t>(spec.freq) / 50U) << "a clip lasts at least 20 ms";
        const auto* samples = reinterpret_cast<const Sint16*>(buffer);
        int peak = 0;
        for (std::size_t index = 0; index < count; ++index) {
            // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(samples[index])));
        }
        EXPECT_LT(peak, 32000) << "the clip must not clip";
        EXPECT_GT(peak, 3000) << "the clip must be audible";
        EXPECT_LT(std::abs(static_cast<int>(samples[0])), 200) << "the clip must start without a click";
        EXPECT_LT(std::abs(static_cast<int>(samples[count - 1])), 200) << "the clip must end without a click";
        // Hashes the whole sample data, so two clips with the same content leave one entry and the
        // set ends up smaller than the list of names.
        fingerprints.insert(std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(buffer), length)));
        SDL_FreeWAV(buffer);
    }
    EXPECT_EQ(fingerprints.size(), sound_clips::kAll.size()) << "every clip must be its own";
}

class MixerSoundTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no clip or music carries over from
    // one to the next.
    MixerSound m_sound{kSounds, AudioOutput::Null};
};

TEST_F(MixerSoundTest, DifferentClipsSoundTogetherAndStopOneByOne) {
    ASSERT_TRUE(m_sound.IsOpen());
    // Looping keeps the clips from running out by themselves, so only Stop or StopAll can make the
    // checks below turn false.
    m_sound.Play("SpinWheel", 0.5F, 1.0F, Sound::Loop::Forever);
    m_sound.Play("stadium_4", 0.5F, 1.3F, Sound::Loop::Forever);
    EXPECT_TRUE(m_sound.IsPlaying("SpinWheel"));
    EXPECT_TRUE(m_sound.IsPlaying("stadium_4"));
    // Playing again restarts the clip on its own channel; the other goes on.
    m_sound.Play("SpinWheel", 0.2F, 0.8F, Sound::Loop::Forever);
    EXPECT_TRUE(m_sound.IsPlaying("SpinWheel"));
    EXPECT_TRUE(m_sound.IsPlaying("stadium_4"));
    m_sound.Stop("SpinWheel");
    EXPECT_FALSE(m_sound.IsPlaying("SpinWheel"));
    EXPECT_TRUE(m_sound.IsPlaying("stadium_4"));
    m_sound.StopAll();
    EXPECT_FALSE(m_sound.IsPlaying("stadium_4"));
}

TEST_F(MixerSoundTest, MusicHasItsOwnChannel) {
    m_sound.Play("ButtonClick");
    m_sound.PlayMusic("BackgroundMusic1", 0.5F);
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    // Starts without a StopMusic in between; the one stop below must then silence the music
    // altogether.
    m_sound.PlayMusic("BackgroundMusic2", 0.5F);
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    m_sound.StopMusic();
    EXPECT_FALSE(m_sound.IsMusicPlaying());
}

TEST_F(MixerSoundTest, UnknownNamesAndOddValuesPlayNothingAndDoNotFail) {
    m_sound.Play("no_such_clip");
    // Repeated so that a name already found to be unknown is handled as well as a new one.
    m_sound.Play("no_such_clip");
    EXPECT_FALSE(m_sound.IsPlaying("no_such_clip"));
    m_sound.PlayMusic("no_such_music");
    EXPECT_FALSE(m_sound.IsMusicPlaying());
    m_sound.Stop("no_such_clip");
    // No state is checked after these three calls; they only have to return. NaN has a call of its
    // own because each ordered comparison with it is false, so it can slip through a simple range
    // check.
    m_sound.Play("chip", 7.0F, 0.0F);
    m_sound.Play("collect", -1.0F, 100.0F);
    m_sound.Play("win", 0.5F, std::numeric_limits<float>::quiet_NaN());
}

TEST(MixerSoundFolder, AMissingFolderGivesASilentPlayer) {
    // Construction itself must succeed without the folder; the player then just has no clips.
    MixerSound sound("/nonexistent/Sounds", AudioOutput::Null);
    EXPECT_TRUE(sound.ClipNames().empty());
    sound.Play("ButtonClick");
    EXPECT_FALSE(sound.IsPlaying("ButtonClick"));
}

TEST(MixerSoundFolder, TheAssetSettingWins) {
    EXPECT_EQ(FindAssetFolder("/opt/assets"), std::filesystem::path("/opt/assets"));
    // With no setting given, the folder found must really contain the Sounds directory, whereas a
    // given path is returned unchanged.
    EXPECT_TRUE(std::filesystem::is_directory(FindAssetFolder({}) / "Sounds"));
}

} // namespace
} // namespace casino
