/*
 * Drives the sound manager through the event bus, touches and frame steps, and checks what its
 * three audio sources then play. Song loading goes through the static AudioLoader, so the fixture
 * installs a table of prepared clips as its decoder, and some tests swap in the real one. A test
 * that wants a selected song names it before Build, which wires the manager up while inactive and
 * then activates it. Loads land some frames later, so those tests wait on a condition instead of
 * counting frames.
 */
#include <gtest/gtest.h>

#include <map>

#include "TempDir.h"
#include "TestWorld.h"
#include "audio/SelectedSong.h"
#include "audio/SoundManager.h"
#include "base/EventManager.h"
#include "base/InputTouch.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Decoder.h"
#include "engine/audio/StreamCursor.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"

using namespace audio;
using namespace base;

using engine::AudioSource;
using engine::ClipPtr;

namespace {
// A mono clip at 48000 Hz with a constant level of 0.1, so the frame count sets its length: 4800
// frames last 0.1 s and 48000 last 1 s.
ClipPtr Clip(const char* name, std::size_t frames) {
    return std::make_shared<engine::AudioClip>(name, 1, 48000, std::vector<float>(frames, 0.1f));
}

// Decodes known paths to prepared clips and records what it was asked for.
class TableDecoder : public engine::Decoder {
public:
    // Decoding runs on a loader worker, hence the lock; an unknown path gives a null clip with an
    // error text, which is how a test makes a load fail.
    engine::DecodeResult Decode(const std::string& path, int) const override {
        std::lock_guard lock(mutex);
        // Recorded before the lookup, so failed requests are listed too.
        asked.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return {nullptr, "unreadable"};
        return {it->second, ""};
    }
    engine::ProbeResult Probe(const std::string& path) const override {
        std::lock_guard lock(mutex);
        bool known = files.count(path) > 0;
        return {known, known ? "" : "unreadable", std::nullopt, std::nullopt, std::nullopt};
    }
    // Filled by the test without the lock, so entries belong here before Build starts a load.
    std::map<std::string, ClipPtr> files;
    mutable std::vector<std::string> asked;
    mutable std::mutex mutex;
};

class SoundManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        decoder = std::make_shared<TableDecoder>();
        engine::AudioLoader::SetDecoder(decoder);
    }
    void TearDown() override {
        // The provider and the decoder are static and would otherwise carry over into the next
        // test.
        SelectedSong::SetProvider({});
        engine::AudioLoader::SetDecoder(nullptr);
        TestWorld::TearDown();
    }
    void Select(const std::string& path) {
        // The lambda holds its own copy of the path, since it is called after this function has
        // returned.
        SelectedSong::SetProvider([path] { return std::optional<std::string>(path); });
    }
    SoundManager* Build(bool intro = false, bool waitForStart = false) {
        // Created inactive so that the manager finds its sources and clips in place when
        // SetActive(true) wakes it at the end.
        auto* go = engine::GameObject::Create("SoundManager", nullptr, false);
        music = go->AddComponent<AudioSource>();
        fx = go->AddComponent<AudioSource>();
        point = go->AddComponent<AudioSource>();
        auto* sm = go->AddComponent<SoundManager>();
        sm->audioSourceMusic = music;
        sm->audioSourceFX = fx;
        sm->audioSourceFXPoint = point;
        sm->musicGame = game;
        sm->soundJump = Clip("jump", 4800);
        sm->soundFail = Clip("fail", 4800);
        sm->soundCoin = Clip("coin", 4800);
        sm->playMusicWhenPlayerClickStart = waitForStart;
        // The two intro clips choose the mode: with them the manager goes through the intro, and
        // without them it loops the game music from the start.
        if (intro) {
            sm->musicIntro = introClip;
            sm->musicIntroToGame = toGame;
        }
        go->SetActive(true);
        return sm;
    }
    std::shared_ptr<TableDecoder> decoder;
    // Tests tell clips apart by pointer, so each role has an object of its own.
    ClipPtr game = Clip("game", 48000);
    // 4000 frames at 48000 Hz last 1/12 s, or five frames at 60 per second, which keeps the intro
    // tests short.
    ClipPtr introClip = Clip("intro", 4000);
    ClipPtr toGame = Clip("toGame", 4000);
    AudioSource* music = nullptr;
    AudioSource* fx = nullptr;
    AudioSource* point = nullptr;
};
}  // namespace

// The coin's pitch is the time scale plus a share for the combo. A combo of 3 adds 0.6, giving 1 +
// 0.6 = 1.6 at normal speed and 0.98 + 0.6 = 1.58 at the end.
TEST_F(SoundManagerTest, CoinPitchCarriesTheComboAboveTheThreshold) {
    Build();
    Step(1);
    EventManager::DOSetComboCount(3);
    // A new combo count alone changes no pitch.
    EXPECT_FLOAT_EQ(point->pitch, 1.0f);
    EventManager::DOGetPointEvent();
    EXPECT_FLOAT_EQ(point->pitch, 1.6f);
    EXPECT_EQ(point->oneShotCount(), 1u);
    // The scale is set before the event because the handler takes the value in force when it runs.
    // The pitch becomes the bare 0.97 on all three sources, without the combo's share, and the
    // blur amount of 0.5 plays no part.
    engine::Time::SetTimeScale(0.97f);
    EventManager::DOMotionBlur(0.5f, true);
    EXPECT_FLOAT_EQ(point->pitch, 0.97f);
    EXPECT_FLOAT_EQ(fx->pitch, 0.97f);
    EXPECT_FLOAT_EQ(music->pitch, 0.97f);
    EXPECT_FLOAT_EQ(music->volume, 0.97f);
    engine::Time::SetTimeScale(0.98f);
    EventManager::DOGetPointEvent();
    EXPECT_FLOAT_EQ(point->pitch, 0.98f + 0.6f);
}

TEST_F(SoundManagerTest, SimpleModeLoopsTheGameMusicAndRestartsItAtTheRunStart) {
    Build();
    Step(1);
    EXPECT_EQ(music->clip(), game);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    Step(30);
    // Thirty frames are about 0.5 s into the 1 s clip, so the position is clearly away from zero
    // before the restart is checked.
    EXPECT_GT(music->time(), 0.4);
    EventManager::DOPlayerStartEvent();
    EXPECT_DOUBLE_EQ(music->time(), 0.0);
}

TEST_F(SoundManagerTest, EffectsPlayAsOneShotsAndTheFailureSoundOnlyOnce) {
    Build();
    Step(1);
    EventManager::DOPlayerJumpEvent();
    EventManager::DOPlayerJumpEvent();
    EXPECT_EQ(fx->oneShotCount(), 2u);
    // Stopping drops the two jump sounds from the count, so the failure sounds below are counted
    // from zero.
    fx->Stop();
    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_EQ(fx->oneShotCount(), 0u);
    // The end phase above made no sound and did not use up the single failure sound; of these two
    // starts only the first is heard.
    EventManager::DOAnimFailEvent(AnimFail::start);
    EventManager::DOAnimFailEvent(AnimFail::start);
    EXPECT_EQ(fx->oneShotCount(), 1u);
}

TEST_F(SoundManagerTest, SelectedSongLoadsFromItsFileLocationAndReplacesTheGameMusic) {
    ClipPtr song = Clip("song", 96000);
    decoder->files["/music/My Band/a song.mp3"] = song;
    Select("/music/My Band/a song.mp3");
    EXPECT_EQ(SoundManager::SongLocation("/music/My Band/a song.mp3"), "file:///music/My Band/a song.mp3");
    EXPECT_EQ(SoundManager::SongLocation("rel/x y.ogg"), "file://rel/x y.ogg");
    // No start event is raised in this test, yet the loaded song has to be playing although the
    // manager was told to wait for the start.
    auto* sm = Build(false, true);
    ASSERT_TRUE(WaitFor([&] { return music->clip() == song; }));
    EXPECT_EQ(sm->musicGame, song);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(decoder->asked, std::vector<std::string>{"/music/My Band/a song.mp3"});
    ASSERT_EQ(Traced("audio", "load").size(), 1u);
    EXPECT_EQ(Traced("audio", "load")[0]["args"][0], "file:///music/My Band/a song.mp3");
}

TEST_F(SoundManagerTest, UndecodableSongKeepsTheBuiltInMusicAndNamesTheFile) {
    // The table has no entry for this path, so the decoder answers with a null clip.
    Select("/music/broken.mp3");
    auto* sm = Build();
    ASSERT_TRUE(WaitFor([&] { return music->isPlaying(); }));
    EXPECT_EQ(music->clip(), game);
    EXPECT_EQ(sm->musicGame, game);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "/music/broken.mp3"));
}

// The same through the real decoder: a selected file that holds no audio, or is missing, leaves
// the built-in song playing and an error naming the file; a cut-off song plays what decoded.
TEST_F(SoundManagerTest, WithTheRealDecoderAFileWithoutAudioKeepsTheBuiltInMusic) {
    // Takes the place of the table decoder from SetUp; TearDown removes whichever one is
    // installed.
    engine::AudioLoader::SetDecoder(std::make_shared<engine::ffmpeg::FfmpegDecoder>());
    TempDir dir;
    const std::string junk = dir / "notes.mp3";
    WriteText(junk, "not a song at all\n");
    const std::string cut = dir / "cut.mp3";
    const std::string song = ReadText(engine::Resources::Locate("") + "/audio/Kelpwater - Duskline.mp3");
    // The cut is made by bytes, not at a frame border, so the length checked at the end is
    // approximate: 12.1 s give or take 1.5 s.
    WriteText(cut, song.substr(0, song.size() / 10));
    for (const std::string& path : {junk, dir / "missing.flac"}) {
        Select(path);
        auto* sm = Build();
        // The decoder's own line comes from its worker, before the load has landed; the sound
        // manager's comes on the main thread once it has.
        ASSERT_TRUE(WaitFor([&] { return Logged(engine::LogLevel::Error, "'" + path + "' could not be decoded"); }))
            << path;
        Step(2);
        EXPECT_TRUE(music->isPlaying()) << path;
        EXPECT_EQ(music->clip(), game) << path;
        EXPECT_EQ(sm->musicGame, game) << path;
        // The manager goes before the next path is tried, and a frame is run for that, so that two
        // of them never answer the same events.
        Destroy(sm->gameObject());
        Step(1);
    }
    Select(cut);
    Build();
    ASSERT_TRUE(WaitFor([&] { return music->clip() && music->clip() != game; }));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->clip()->length(), 12.1, 1.5);
}

TEST_F(SoundManagerTest, IntroModePlaysIntroThenTransitionThenGameMusic) {
    Build(true);
    Step(1);
    EXPECT_EQ(music->clip(), introClip);
    EXPECT_FALSE(music->loop);
    // The intro repeats by its watcher until the first touch.
    Step(10);
    EXPECT_EQ(music->clip(), introClip);
    EXPECT_TRUE(music->isPlaying());
    // The touch switches to the transition clip inside the raise, with no frame in between. The
    // game music follows by itself once that clip has run out, well within the 20 frames allowed.
    InputTouch::OnTouched.Raise(TouchDirection::left);
    EXPECT_EQ(music->clip(), toGame);
    ASSERT_TRUE(StepUntil([&] { return music->clip() == game; }, 20));
    EXPECT_TRUE(music->isPlaying());
    // A second touch changes nothing; the run start brings the intro back.
    InputTouch::OnTouched.Raise(TouchDirection::right);
    EXPECT_EQ(music->clip(), game);
    EventManager::DOPlayerStartEvent();
    EXPECT_EQ(music->clip(), introClip);
}

// A selected song is streamed: it plays as soon as its first second has decoded, holds no more
// than that whole, and loops on past its end as the built-in music does.
TEST_F(SoundManagerTest, ASelectedSongStreamsAndLoops) {
    engine::AudioLoader::SetDecoder(std::make_shared<engine::ffmpeg::FfmpegDecoder>());
    // Stepped frames pass faster than real time, so the cursor has to wait for the decoder or
    // playback could overtake it.
    engine::StreamCursor::SetWaitForDecoding(true);
    Select(engine::Resources::Locate("") + "/audio/Kelpwater - Duskline.mp3");
    Build();
    ASSERT_TRUE(WaitFor([&] { return music->clip() && music->clip() != game; }));
    const ClipPtr song = music->clip();
    EXPECT_TRUE(song->streamed());
    // The bound is the stream head in stereo floats: two channels of 4 bytes, or 8 bytes for each
    // head frame.
    EXPECT_LE(song->memoryBytes(), 2 * sizeof(float) * engine::kStreamHeadFrames);
    EXPECT_TRUE(music->isPlaying());
    // Playing 3 s beyond the length wraps round to about 3 s into the song; the bounds of 1.5 and
    // 4.5 allow 1.5 s either way.
    StepSeconds(song->length() + 3.0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), 1.5);
    EXPECT_LT(music->time(), 4.5);
    engine::StreamCursor::SetWaitForDecoding(false);
}
