/*
 * Plays the run's music and effects in answer to events and keeps their pitch in step with the
 * time scale. Start either loads the selected song in a coroutine, which stores it in musicGame,
 * or uses the built-in clips. Music goes through PlayMusic: the source loops the clip itself or,
 * when both intro clips are set, a coroutine waits for the clip to end, then replays it or moves
 * on through a callback.
 */
#include "audio/SoundManager.h"

#include "audio/SelectedSong.h"
#include "base/EventManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"

using namespace base;

namespace audio {

using engine::ClipPtr;

std::string SoundManager::SongLocation(const std::string& songPath) {
    return "file://" + songPath;
}

// Subscriptions end after each OnDisable, so enabling again also restores the touch and failure
// handlers, which release themselves on first use.
void SoundManager::OnEnable() {
    _blurSub = EventManager::OnMotionBlur.Connect(this, &SoundManager::SetSoundPitch);
    _comboSub = EventManager::OnSetComboCount.Connect(this, &SoundManager::OnSetComboCount);
    _touchSub = InputTouch::OnTouched.Connect(this, &SoundManager::OnTouched);
    _coinSub = EventManager::OnGetPointEvent.Connect(this, &SoundManager::PlaySoundCoin);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &SoundManager::OnAnimFailEvent);
    _jumpSub = EventManager::OnPlayerJumpEvent.Connect(this, &SoundManager::PlaySoundJump);
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &SoundManager::OnPlayerStartEvent);
}

void SoundManager::Start() {
    for (engine::AudioSource* s : {audioSourceMusic.get(), audioSourceFX.get(), audioSourceFXPoint.get()})
        if (s) s->volume = 1.0f;
    // The player's music and effects volumes apply through the mixer's two buses.
    if (audioSourceMusic) audioSourceMusic->group = engine::AudioGroup::Music;
    for (engine::AudioSource* s : {audioSourceFX.get(), audioSourceFXPoint.get()})
        if (s) s->group = engine::AudioGroup::Effects;
    // With a selected song, music starts once loading ends, whatever playMusicWhenPlayerClickStart
    // says.
    if (SelectedSong::Path()) {
        StartCoroutine("LoadSongCoroutine", LoadSongCoroutine());
        return;
    }
    if (!playMusicWhenPlayerClickStart) _PlayMusic();
}

engine::Routine SoundManager::LoadSongCoroutine() {
    std::string path = SelectedSong::Path().value_or("");
    ClipPtr song = co_await engine::AudioLoader::StreamAsync(SongLocation(path));
    if (!song) {
        // An unreadable song would be silence: the built-in music plays on instead.
        engine::Log::Error("The selected song '" + path + "' could not be decoded; the built-in music plays instead");
        // OnPlayerStartEvent may have started the music during the load; it is then left running,
        // not restarted.
        if (!audioSourceMusic || !audioSourceMusic->isPlaying()) _PlayMusic();
        co_return;
    }
    // Stored first because _PlayMusic, and later the callback from OnTouched, read musicGame.
    musicGame = song;
    _PlayMusic();
}

void SoundManager::_PlayMusic() {
    PlayMusic(IntroConfigured() ? musicIntro : musicGame, nullptr);
}

void SoundManager::PlayMusic(ClipPtr nextMusic) {
    PlayMusic(std::move(nextMusic), nullptr);
}

void SoundManager::PlayMusic(ClipPtr nextMusic, std::function<void()> isCompleted) {
    if (!audioSourceMusic) return;
    currentMusic = nextMusic;
    audioSourceMusic->SetClip(nextMusic);
    // Without both intro clips isCompleted is dropped; OnTouched, which passes a callback, checks
    // IntroConfigured first.
    if (!IntroConfigured()) {
        audioSourceMusic->loop = true;
        audioSourceMusic->Play();
        return;
    }
    audioSourceMusic->loop = false;
    // An earlier wait polls the same source, so if left running it would also react when this clip
    // ends.
    StopAllCoroutines();
    StartCoroutine(WaitForMusicFinished(std::move(isCompleted)));
}

engine::Routine SoundManager::WaitForMusicFinished(std::function<void()> isCompleted) {
    if (!audioSourceMusic->isPlaying()) audioSourceMusic->Play();
    while (audioSourceMusic->isPlaying()) co_await engine::NextFrame();
    // With no callback this repeats the clip. After musicIntroToGame the callback runs next and
    // makes musicGame the current clip instead.
    if (currentMusic) PlayMusic(currentMusic);
    if (isCompleted) isCompleted();
}

void SoundManager::OnTouched(TouchDirection) {
    _touchSub.Release();
    if (!IntroConfigured()) return;
    PlayMusic(musicIntroToGame, [this] { PlayMusic(musicGame); });
}

void SoundManager::OnPlayerStartEvent() {
    _PlayMusic();
}

void SoundManager::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::start) return;
    _failSub.Release();
    PlaySoundGameOver();
}

void SoundManager::PlaySoundJump() {
    if (audioSourceFX) audioSourceFX->PlayOneShot(soundJump, 0.5f);
}

void SoundManager::PlaySoundGameOver() {
    if (audioSourceFX) audioSourceFX->PlayOneShot(soundFail, 0.5f);
}

void SoundManager::PlaySoundCoin() {
    // The pitch is refreshed here because OnSetComboCount only stores the count.
    SetSoundPitch();
    if (audioSourceFXPoint) audioSourceFXPoint->PlayOneShot(soundCoin, 0.5f);
}

void SoundManager::SetSoundPitch() {
    if (audioSourceFX) audioSourceFX->pitch = engine::Time::timeScale();
    if (audioSourceFXPoint) {
        float ts = engine::Time::timeScale();
        // A combo of 3 at time scale 1 gives 1 + 3 / 5 = 1.6; at 0.5 the bonus is left out and the
        // pitch is 0.5.
        audioSourceFXPoint->pitch = ts >= 0.98f ? ts + GetPitchPoint() : ts;
    }
    if (audioSourceMusic) audioSourceMusic->pitch = engine::Time::timeScale();
}

// The payload is ignored: music volume and pitch take the time scale in force when the event
// arrives, so 0.5 sets both to 0.5.
void SoundManager::SetSoundPitch(float, bool) {
    if (audioSourceMusic) audioSourceMusic->volume = engine::Time::timeScale();
    SetSoundPitch();
}

float SoundManager::GetPitchPoint() const {
    return comboCount / 5.0f;
}

void SoundManager::OnSetComboCount(std::int32_t count) {
    comboCount = static_cast<float>(count);
}

}  // namespace audio
