"""Songs rendered from generated scores, whose every drum hit's time is known.

Each style is a drum pattern (kick, snare, hats) with a bass line, chords and a lead over a
chord progression, humanised (timing and velocity), written as a General MIDI file with mido and
rendered with fluidsynth and the FluidR3 General MIDI font. The truth of each drum class is the
times of its notes plus the synthesizer's constant latency for that sound, measured by rendering
each sound alone. Nothing is kept outside the work folder.

Packages (Debian): fluidsynth fluid-soundfont-gm python3-mido.
"""

import math
import os
import random
import struct
import subprocess
import sys
import wave



def _mido():
    try:
        import mido
    except ImportError:  # Debian's module, when python3 is another interpreter
        sys.path.append("/usr/lib/python3/dist-packages")
        import mido
    return mido

PACKAGES = ["fluidsynth", "fluid-soundfont-gm", "python3-mido"]
FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TICKS = 960  # per beat, at the file's one tempo of 120 BPM: a tick is 0.52 ms
KICK, SNARE, HAT = "kick", "snare", "hat"
# General MIDI drum notes by class. Snares include the clap and the rim; toms count with the
# snares (a tom hit is a mid onset as a snare is); hats include the ride and the crash.
DRUM_CLASS = {35: KICK, 36: KICK, 37: SNARE, 38: SNARE, 39: SNARE, 40: SNARE, 41: SNARE, 43: SNARE, 45: SNARE,
              47: SNARE, 48: SNARE, 50: SNARE, 42: HAT, 44: HAT, 46: HAT, 49: HAT, 51: HAT}

# A style: tempo (BPM, or a list of (bar, BPM) changes), steps per bar and per beat, drum rows
# (x a hit, X accented, o open hat; other characters rest), a bass row (x a note starting, -
# held), a chord row, instruments (General MIDI programs), the chords (roots as MIDI notes) and
# whether the lead plays. A row shorter than a bar repeats; "|" separates alternative bars,
# played in turn.
STYLES = {
    "dance": dict(bpm=126, steps=16, kick="x...x...x...x...", snare="....x.......x...", hat="..x...x...x...x.",
                  bass="..x-..x-..x-..x-", chords="x-------x-------", programs=(38, 81, 80)),
    "rock": dict(bpm=118, steps=16, kick="x.....x.x.......", snare="....x.......x...", hat="x.x.x.x.x.x.x.x.",
                 bass="x-x-x-x-x-x-x-x-", chords="x-------x-------", programs=(34, 30, 29)),
    "drum-and-bass": dict(bpm=172, steps=16, kick="x.........x.....", snare="....x.......x...",
                          hat="x.x.x.x.x.x.x.x.", bass="x-------x-----x-", chords="x---------------",
                          programs=(39, 89, 81)),
    "hip-hop": dict(bpm=92, steps=16, kick="x......x..x.....", snare="....x.......x...", hat="x.x.x.x.x.x.x.x.",
                    bass="x-----x-..x-----", chords="x-------x-------", programs=(33, 4, 11)),
    "ballad": dict(bpm=72, steps=16, kick="x.......x.x.....", snare="....x.......x...", hat="x.x.x.x.x.x.x.x.",
                   bass="x-------x-------", chords="x---x---x---x---", programs=(32, 0, 48)),
    "metal": dict(bpm=150, steps=16, kick="x.x.x.x.x.x.x.x.", snare="....x.......x...", hat="x...x...x...x...",
                  bass="x-x-x-x-x-x-x-x-", chords="x-x-x-x-x-x-x-x-", programs=(34, 30, 30), hat_note=51),
    "reggae": dict(bpm=76, steps=16, kick="........x.......", snare="........x.......", hat="x.x.x.x.x.x.x.x.",
                   bass="x--.x-x.....x-x.", chords="..x...x...x...x.", programs=(33, 16, 27)),
    "latin": dict(bpm=100, steps=16, kick="x..x....x..x....", snare="...x..x....x..x.", snare_note=37,
                  hat="x.xxx.xxx.xxx.xx", bass="x..-..x-x..-..x-", chords="x.x..x.x..x.x..x", programs=(32, 0, 56)),
    "no-drums": dict(bpm=100, steps=16, kick="", snare="", hat="", bass="x-----x-x---x---",
                     chords="x-------x-------", programs=(33, 0, 73)),
    "fills": dict(bpm=110, steps=16, kick="x.......x.x.....|x.......x.x.....|x.......x.x.....|x.x.x...........",
                  snare="....x.......x...|....x.......x...|....x.......x...|........xxxxxxxx",
                  hat="x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x.|x.x.x.x.........",
                  bass="x---x---x---x---", chords="x-------x-------", programs=(33, 4, 65), fills=True),
    "tempo-changes": dict(bpm=[(0, 90), (4, 120), (8, 150), (12, 104)], steps=16, kick="x.......x.x.....",
                          snare="....x.......x...", hat="x.x.x.x.x.x.x.x.", bass="x---x---x---x---",
                          chords="x-------x-------", programs=(34, 27, 61)),
    "funk": dict(bpm=104, steps=16, kick="x..x..x...x..x..", snare="....x..x.x..x...", hat="xxxxxxxxxxxxxxxx",
                 bass="x.xx..x.x..xx.x.", chords=".x.x.x.x.x.x.x.x", programs=(36, 28, 62)),
    "shuffle": dict(bpm=96, steps=12, per_beat=3, kick="x.....x.....", snare="...x.....x..", hat="x.xx.xx.xx.x",
                    bass="x.xx.xx.xx.x", chords="x-----x-----", programs=(33, 16, 66)),
    "breakdown": dict(bpm=128, steps=16, kick="x...x...x...x...|x...x...x...x...|................|................",
                      snare="....x.......x...|....x.......x...|................|................",
                      hat="..x...x...x...x.|..x...x...x...x.|................|................",
                      bass="x-------x-------", chords="x---------------", programs=(38, 90, 81)),
    "trap": dict(bpm=140, steps=16, kick="x......x..x.....", snare="........x.......", hat="xxxxxxxxxxxxxxxx",
                 bass="x-------..x-----", chords="x---------------", programs=(38, 88, 80), kick_note=35),
    "waltz": dict(bpm=160, steps=12, per_beat=4, kick="x...........", snare="....x...x...", hat="x...x...x...",
                  bass="x---........", chords="....x---x---", programs=(32, 0, 40)),
}
PROGRESSION = (45, 41, 48, 43)  # A, F, C, G (the bass plays these an octave down)
CHORD = (0, 4, 7)  # a major triad over each root; A and the lead are kept in A minor
MINOR = (0, 3, 7)
SCALE = (0, 2, 3, 5, 7, 8, 10)


def _row(style, name, bar):
    text = style.get(name, "")
    if not text:
        return ""
    bars = text.split("|")
    return bars[bar % len(bars)]


def _bar_seconds(style, bar):
    bpm = style["bpm"]
    if isinstance(bpm, list):
        bpm = [b for at, b in bpm if at <= bar][-1]
    beats = style["steps"] / style.get("per_beat", 4)
    return beats * 60.0 / bpm


def score(name, seconds, seed=1):
    """The notes of a style over about `seconds`: (start s, length s, channel, note, velocity)."""
    style = STYLES[name]
    rng = random.Random(seed * 1000 + sum(map(ord, name)))
    notes = []
    steps = style["steps"]
    t0, bar = 1.0, 0
    kick_note, snare_note, hat_note = style.get("kick_note", 36), style.get("snare_note", 38), style.get("hat_note", 42)

    def jitter():
        return rng.gauss(0.0, 0.005)

    def vel(base, spread=12):
        return max(30, min(127, int(base + rng.uniform(-spread, spread))))

    while t0 + _bar_seconds(style, bar) < seconds:
        step = _bar_seconds(style, bar) / steps
        root = PROGRESSION[bar % len(PROGRESSION)]
        chord = MINOR if root == 45 else CHORD
        for s in range(steps):
            at = t0 + s * step
            for row, note, base in (("kick", kick_note, 105), ("snare", snare_note, 100), ("hat", hat_note, 70)):
                text = _row(style, row, bar)
                c = text[s % len(text)] if text else "."
                if c in "xXo":
                    n = 46 if (row == "hat" and c == "o") else note
                    if row == "snare" and style.get("fills") and bar % 4 == 3 and s >= 8:
                        n = (50, 48, 47, 45, 43, 41, 41, 38)[s - 8]  # the fill runs down the toms
                    notes.append((at + jitter(), 0.1, 9, n, vel(base + (15 if c == "X" else 0))))
            if bar % 8 == 0 and s == 0 and style.get("kick"):
                notes.append((at + jitter(), 0.5, 9, 49, vel(100)))
            for row, channel in (("bass", 0), ("chords", 1)):
                text = _row(style, row, bar)
                if not text or text[s % len(text)] != "x":
                    continue
                held = 1
                while held < len(text) and s + held < steps and text[(s + held) % len(text)] == "-":
                    held += 1
                length = held * step * 0.95
                start = at + jitter()
                if channel == 0:
                    notes.append((start, length, 0, root - 12, vel(95)))
                else:
                    for k, interval in enumerate(chord):
                        notes.append((start + 0.004 * k, length, 1, root + 12 + interval, vel(72)))
            if s % 2 == 0 and rng.random() < 0.45:  # the lead: a note on some even steps
                degree = rng.randrange(len(SCALE))
                notes.append((at + jitter(), 2 * step * 0.9, 2, 69 + SCALE[degree], vel(80)))
        t0 += _bar_seconds(style, bar)
        bar += 1
    return notes


def write_midi(path, name, notes):
    mido = _mido()
    style = STYLES[name]
    mid = mido.MidiFile(ticks_per_beat=TICKS)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    for channel, program in enumerate(style["programs"]):
        track.append(mido.Message("program_change", channel=channel, program=program, time=0))
        track.append(mido.Message("control_change", channel=channel, control=91, value=20, time=0))
    track.append(mido.Message("control_change", channel=2, control=7, value=80, time=0))
    events = []
    for start, length, channel, note, velocity in notes:
        on = max(0, round(start * 2 * TICKS))
        off = max(on + 1, round((start + length) * 2 * TICKS))
        events.append((on, 1, channel, note, velocity))
        events.append((off, 0, channel, note, 0))
    events.sort()
    now = 0
    for tick, is_on, channel, note, velocity in events:
        kind = "note_on" if is_on else "note_off"
        track.append(mido.Message(kind, channel=channel, note=note, velocity=velocity, time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=2 * TICKS))
    mid.save(path)


def render(midi, wav):
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.4", "-r", str(RATE), "-F", wav, FONT, midi], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _read_mono(path):
    with wave.open(path) as w:
        n, ch, width = w.getnframes(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(n)
    assert width == 2
    data = struct.unpack("<%dh" % (n * ch), raw)
    return [sum(data[i * ch:(i + 1) * ch]) / ch for i in range(n)]


def latency(work, note):
    """Seconds from a drum note's start to where its sound first reaches a tenth of its peak, each
    sound rendered alone at 1 s: the synthesizer's constant latency for that sound (its voice's
    start and the sample's attack)."""
    mido = _mido()
    mid, wav = os.path.join(work, "latency-%d.mid" % note), os.path.join(work, "latency-%d.wav" % note)
    mido_file = mido.MidiFile(ticks_per_beat=TICKS)
    track = mido.MidiTrack()
    mido_file.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    track.append(mido.Message("note_on", channel=9, note=note, velocity=100, time=2 * TICKS))
    track.append(mido.Message("note_off", channel=9, note=note, velocity=0, time=TICKS // 2))
    mido_file.save(mid)
    render(mid, wav)
    x = _read_mono(wav)
    os.remove(mid)
    os.remove(wav)
    peak = max(abs(v) for v in x) or 1.0
    first = next(i for i, v in enumerate(x) if abs(v) >= 0.1 * peak)
    return first / RATE - 1.0


def rendered_songs(work, seconds):
    """Renders every style; returns (name, path, {class: times}, bass-note onsets) for each."""
    os.makedirs(work, exist_ok=True)
    delays = {}
    songs = []
    for name in STYLES:
        notes = score(name, seconds)
        truth = {KICK: [], SNARE: [], HAT: []}
        bass_notes = []
        for start, _, channel, note, _ in notes:
            if channel == 9 and note in DRUM_CLASS:
                if note not in delays:
                    delays[note] = latency(work, note)
                truth[DRUM_CLASS[note]].append(round(start * 2 * TICKS) / (2 * TICKS) + delays[note])
            elif channel == 0:
                bass_notes.append(start)
        for times in truth.values():
            times.sort()
        mid, wav = os.path.join(work, name + ".mid"), os.path.join(work, name + ".wav")
        write_midi(mid, name, notes)
        render(mid, wav)
        songs.append((name, wav, truth, sorted(bass_notes)))
    return songs, delays


def chance(refs, seconds, f_measure, tol, seeds=5):
    """The F of as many events as there are references, at random times: the chance baseline."""
    if not refs or seconds <= 0:
        return 0.0
    total = 0.0
    for seed in range(seeds):
        rng = random.Random(seed)
        total += f_measure(sorted(rng.uniform(0.0, seconds) for _ in refs), refs, tol)
    return total / seeds
