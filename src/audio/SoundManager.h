#pragma once
#include <functional>
#include <string>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/InputTouch.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace audio {

/// The run scene's audio: the music (the selected song, else the built-in one, with an optional
/// intro sequence), the jump, failure and coin effects, and pitches and music volume that follow
/// the time scale. Its music source is what the background animator analyses.
///
/// Set the clips and the three sources before the object first becomes active.
class SoundManager : public base::MonoBehaviorHelper {
public:
    /// When true and no song is selected, no music plays until the run starts.
    bool playMusicWhenPlayerClickStart = false;
    /// Menu music, repeated until the first touch (may be absent).
    engine::ClipPtr musicIntro;
    /// Transition clip, played once after the first touch (may be absent).
    engine::ClipPtr musicIntroToGame;
    /// The run's music; replaced by the loaded song.
    engine::ClipPtr musicGame;
    /// Played at each rotation step of the player.
    engine::ClipPtr soundJump;
    /// Played once when the run is lost.
    engine::ClipPtr soundFail;
    /// Played for each collected point.
    engine::ClipPtr soundCoin;
    /// Plays all music; read by the background animator.
    engine::Handle<engine::AudioSource> audioSourceMusic;
    /// Plays the jump and failure sounds.
    engine::Handle<engine::AudioSource> audioSourceFX;
    /// Plays the coin sound; its pitch carries the combo bonus.
    engine::Handle<engine::AudioSource> audioSourceFXPoint;
    /// The clip most recently given to the music source.
    engine::ClipPtr currentMusic;
    /// The last combo count received.
    float comboCount = 0.0f;

    /// The location text of a song path: "file://" followed by the path, verbatim.
    static std::string SongLocation(const std::string& songPath);

    void OnEnable() override;
    void Start() override;

private:
    bool IntroConfigured() const { return musicIntro && musicIntroToGame; }
    void _PlayMusic();
    void PlayMusic(engine::ClipPtr nextMusic);
    void PlayMusic(engine::ClipPtr nextMusic, std::function<void()> isCompleted);
    engine::Routine WaitForMusicFinished(std::function<void()> isCompleted);
    engine::Routine LoadSongCoroutine();
    void PlaySoundJump();
    void PlaySoundGameOver();
    void PlaySoundCoin();
    void SetSoundPitch();
    void SetSoundPitch(float f, bool enabled);
    float GetPitchPoint() const;
    void OnSetComboCount(std::int32_t count);
    void OnTouched(base::TouchDirection td);
    void OnAnimFailEvent(base::AnimFail g);
    void OnPlayerStartEvent();
    // Released right after each OnDisable.
    base::Subscription _blurSub, _comboSub, _touchSub, _coinSub, _failSub, _jumpSub, _startSub;
};

}  // namespace audio
