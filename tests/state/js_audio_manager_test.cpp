/*
 * Runs the audio manager against a fake output that records each call, so a test can compare the
 * exact sequence of plays and stops with what it expects. The manager is one static object shared
 * by the whole process: a test wires it to an output and a list of clip names, drives it through
 * static calls, then reads its state through Instance. Because switches survive a new wiring, a
 * test that needs a fresh player must call Destroy before Wire. The last test needs no player and
 * checks how clip names are read from a folder.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_sound.h"
#include "state/js_audio_manager.h"

namespace casino {
namespace {

using test::FakeSound;

class JSAudioManagerTest : public ::testing::Test {
protected:
    // Destroy comes first because wiring an existing player keeps its switches; without it, a
    // switch turned off by an earlier test would carry over into this one.
    void SetUp() override {
        JSAudioManager::Destroy();
        JSAudioManager::Wire(&m_sound, {"BackgroundMusic1", "BackgroundMusic2", "ButtonClick", "PageSlide"});
    }
    // The fake output dies with the fixture, so the manager is wired to null here, while m_sound
    // still exists, and later tests cannot reach a dead object.
    void TearDown() override {
        JSAudioManager::Destroy();
        JSAudioManager::Wire(nullptr, {});
    }

    // Flattens the record into "what clip" strings, such as "Play ButtonClick", so one comparison
    // covers kind, clip, order and count. Volume and loop are left out and are checked on m_calls
    // directly.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const FakeSound::Call& call : m_sound.m_calls) {
            calls.push_back(call.m_what + " " + call.m_clip);
        }
        return calls;
    }

    FakeSound m_sound;
};

// The index of a clip is its place in the wired list, so the fourth name, PageSlide, gets 3; an
// unknown name gives an empty optional rather than a number.
TEST_F(JSAudioManagerTest, SetUpHoldsOnePlayerPerClipInFolderOrder) {
    const JSAudioManager& player = JSAudioManager::Instance();
    EXPECT_EQ(player.AudioCount(), 4);
    EXPECT_EQ(player.IndexOf("BackgroundMusic1"), 0);
    EXPECT_EQ(player.IndexOf("PageSlide"), 3);
    EXPECT_FALSE(player.IndexOf("Nothing").has_value());
    for (const JSAudioManager::AudioSource& source : player.AudioSources()) {
        EXPECT_FLOAT_EQ(source.m_volume, 0.5F);
        EXPECT_EQ(source.m_loop, Sound::Loop::Once);
    }
    EXPECT_TRUE(player.BGMOn());
    EXPECT_TRUE(player.SoundEffectOn());
    EXPECT_EQ(player.CurrentBGM(), "");
    // Setting up plays nothing.
    EXPECT_TRUE(m_sound.m_calls.empty());
}

TEST_F(JSAudioManagerTest, EffectsRestartAndSoundTogether) {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    JSAudioManager::PlaySoundEffect("ButtonClick");
    JSAudioManager::PlaySoundEffect("PageSlide", Sound::Loop::Forever);
    // The second ButtonClick is passed on as a new Play with no Stop between, and PageSlide does
    // not stop it: effects, unlike music, do not replace one another.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Play ButtonClick", "Play ButtonClick", "Play PageSlide"}));
    EXPECT_FLOAT_EQ(m_sound.m_calls[0].m_volume, 0.5F);
    EXPECT_EQ(m_sound.m_calls[0].m_loop, Sound::Loop::Once);
    EXPECT_EQ(m_sound.m_calls[2].m_loop, Sound::Loop::Forever);
    EXPECT_TRUE(m_sound.IsPlaying("ButtonClick"));
    EXPECT_TRUE(m_sound.IsPlaying("PageSlide"));
}

TEST_F(JSAudioManagerTest, EffectSwitchBlocksNewEffectsButNotStopping) {
    JSAudioManager::PlaySoundEffect("ButtonClick", Sound::Loop::Forever);
    JSAudioManager::SetSoundEffect(AudioSwitch::Off);
    EXPECT_TRUE(m_sound.IsPlaying("ButtonClick"));  // switching off stops nothing
    JSAudioManager::PlaySoundEffect("PageSlide");
    JSAudioManager::StopSoundEffect("ButtonClick");
    // The PageSlide request made while the switch was off leaves no trace, whereas the stop still
    // goes through. Otherwise a looping effect could not be silenced after switching off.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Play ButtonClick", "Stop ButtonClick"}));
    EXPECT_FALSE(m_sound.IsPlaying("ButtonClick"));
    JSAudioManager::SetSoundEffect(AudioSwitch::On);
    JSAudioManager::PlaySoundEffect("PageSlide");
    EXPECT_TRUE(m_sound.IsPlaying("PageSlide"));
}

TEST_F(JSAudioManagerTest, MusicKeepsPlayingWhenAskedForAgain) {
    JSAudioManager::PlayBGM("BackgroundMusic1");
    JSAudioManager::PlayBGM("BackgroundMusic1");
    // The second request adds no call because the track is already the current one, so the music
    // does not jump back to its start.
    EXPECT_EQ(Calls(), std::vector<std::string>{"PlayMusic BackgroundMusic1"});
    EXPECT_EQ(m_sound.m_calls[0].m_loop, Sound::Loop::Forever);
    EXPECT_FLOAT_EQ(m_sound.m_calls[0].m_volume, 0.5F);
    EXPECT_EQ(JSAudioManager::Instance().CurrentBGM(), "BackgroundMusic1");
}

TEST_F(JSAudioManagerTest, AnotherTrackReplacesTheMusic) {
    JSAudioManager::PlayBGM("BackgroundMusic1");
    JSAudioManager::PlayBGM("BackgroundMusic2");
    // The old track is stopped before the new one starts, so the two never overlap.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayMusic BackgroundMusic1", "StopMusic BackgroundMusic1",
                                                 "PlayMusic BackgroundMusic2"}));
    EXPECT_EQ(JSAudioManager::Instance().CurrentBGM(), "BackgroundMusic2");
}

TEST_F(JSAudioManagerTest, MusicSwitchOffStopsTheMusicAndStartsNothing) {
    JSAudioManager::PlayBGM("BackgroundMusic1");
    JSAudioManager::SetBGM(AudioSwitch::Off);
    EXPECT_EQ(m_sound.m_music, "BackgroundMusic1");  // switching off stops nothing by itself
    // It is this request that ends the music: with the switch off, PlayBGM still stops the current
    // track but starts nothing, which leaves the current name empty.
    JSAudioManager::PlayBGM("BackgroundMusic2");
    EXPECT_EQ(m_sound.m_music, "");
    EXPECT_EQ(JSAudioManager::Instance().CurrentBGM(), "");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayMusic BackgroundMusic1", "StopMusic BackgroundMusic1"}));
}

TEST_F(JSAudioManagerTest, StopBGMOnlyStopsCurrentMusic) {
    // Without a current track a stop does not reach the output. The same holds for the second of
    // the two stops below, since the first one already cleared the current track.
    JSAudioManager::StopBGM();
    EXPECT_TRUE(m_sound.m_calls.empty());
    JSAudioManager::PlayBGM("BackgroundMusic2");
    JSAudioManager::StopBGM();
    JSAudioManager::StopBGM();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayMusic BackgroundMusic2", "StopMusic BackgroundMusic2"}));
    // After a stop the same track starts again.
    JSAudioManager::PlayBGM("BackgroundMusic2");
    EXPECT_EQ(m_sound.m_music, "BackgroundMusic2");
}

TEST_F(JSAudioManagerTest, NamesWithoutAClipPlayNothing) {
    JSAudioManager::PlaySoundEffect("NoSuchClip");
    JSAudioManager::StopSoundEffect("NoSuchClip");
    JSAudioManager::PlayBGM("NoSuchMusic");
    EXPECT_TRUE(m_sound.m_calls.empty());
    EXPECT_EQ(JSAudioManager::Instance().CurrentBGM(), "");
}

TEST_F(JSAudioManagerTest, WiringAnExistingPlayerKeepsItsSwitches) {
    JSAudioManager::SetSoundEffect(AudioSwitch::Off);
    JSAudioManager::PlayBGM("BackgroundMusic1");
    // Declared in the test body, so it is destroyed before TearDown runs; that is why the test
    // ends with its own Destroy while this output still exists.
    FakeSound other;
    JSAudioManager::Wire(&other, {"ButtonClick"});
    EXPECT_EQ(m_sound.m_music, "");  // the old output's music stops
    EXPECT_EQ(JSAudioManager::Instance().CurrentBGM(), "");
    EXPECT_EQ(JSAudioManager::Instance().AudioCount(), 1);
    EXPECT_FALSE(JSAudioManager::Instance().SoundEffectOn());
    // The switch was turned off before the new wiring and is still off, so it must be turned on
    // before the effect can sound.
    JSAudioManager::SetSoundEffect(AudioSwitch::On);
    JSAudioManager::PlaySoundEffect("ButtonClick");
    EXPECT_TRUE(other.IsPlaying("ButtonClick"));
    JSAudioManager::Destroy();
}

TEST(JSAudioManagerUnwired, IsSilentWithoutAnOutput) {
    JSAudioManager::Destroy();
    // A null output also drops the clip list: one name is given, yet the count below is 0.
    JSAudioManager::Wire(nullptr, {"ButtonClick"});
    JSAudioManager::PlaySoundEffect("ButtonClick");
    JSAudioManager::PlayBGM("ButtonClick");
    JSAudioManager::StopBGM();
    EXPECT_EQ(JSAudioManager::Instance().AudioCount(), 0);
    JSAudioManager::Destroy();
    JSAudioManager::Wire(nullptr, {});
}

TEST(JSAudioManagerClips, ListsTheAudioFilesOfAFolderByName) {
    // The seed and the address of this variable go into the name to keep runs that share the
    // temporary folder apart. Only the address is used, not the path still being built.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("casino-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(&folder)));
    // A folder whose name ends like a sound file, which must not be listed as a clip.
    std::filesystem::create_directories(folder / "nested.wav");
    // ButtonClick exists in two formats but must appear once, the text file must be skipped, and
    // the upper-case extension must count. The expected order is by character code, so "Run_jump"
    // comes before "poker_card".
    for (const char* file : {"poker_card.wav", "ButtonClick.ogg", "ButtonClick.wav", "notes.txt", "Run_jump.WAV"}) {
        std::ofstream(folder / file) << "x";
    }
    EXPECT_EQ(JSAudioManager::ListClips(folder.string()),
              (std::vector<std::string>{"ButtonClick", "Run_jump", "poker_card"}));
    std::filesystem::remove_all(folder);
    // A folder that does not exist gives an empty list instead of an exception.
    EXPECT_TRUE(JSAudioManager::ListClips(folder.string()).empty());
}

} // namespace
} // namespace casino
