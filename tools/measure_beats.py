#!/usr/bin/env python3
"""Measures how well `kestrune analyze` finds beats, with both detectors.

Generated tracks: kicks alone and kick/snare/hat patterns at 90, 120 and 174 BPM, whose onsets
are known exactly. Rendered scores (tools/beat_scores.py): sixteen styles of music with drums, a
bass line, chords and a lead, written as General MIDI and rendered with a sound-font synthesizer,
whose drum hits' times are known; for them it prints per style and detector the kick F, the
snare-as-mid F and the hat-as-high F at +-50 ms, bass beats per kick and the mean kick offset,
with chance baselines (as many events as the truth has, at random times), then the means. Real tracks: recordings given with --music (files or folders); their
references are the onsets that aubio's onset tool finds on band-filtered copies (150 Hz low-pass
for bass, 200-3000 Hz for mid, 5 kHz high-pass for high), made with the ffmpeg command.

For each track, detector and kind it prints: the F-measure at +-50 and +-70 ms (one-to-one
matching), reports per second, the mean offset of the matched reports at +-70 ms and the shift
(-150..150 ms, 5 ms steps) that gives the best F at +-70 ms, and at +-25 ms (where references
are dense, F at +-70 ms changes little over a wide range of shifts, and the narrower tolerance
shows the alignment). Nothing is written outside the
work folder (--work, a temporary folder by default).
"""

import argparse
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import beat_scores  # noqa: E402

RATE = 44100
KINDS = ("bass", "mid", "high")
BANDS = {"bass": "lowpass=f=150,lowpass=f=150", "mid": "highpass=f=200,highpass=f=200,lowpass=f=3000,lowpass=f=3000",
         "high": "highpass=f=5000,highpass=f=5000"}
MUSIC_EXT = (".ogg", ".mp3", ".flac", ".wav", ".m4a", ".opus")


# ---------------------------------------------------------------- generated tracks

def kick(out, at, gain=0.8):
    """A bass drum: a sine falling from 150 to 45 Hz, 2 ms rise, 180 ms decay, faded out over its
    last 30 ms (cut off at once, its end was a click of its own)."""
    start = int(at * RATE)
    phase = 0.0
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        f = 45.0 + 105.0 * math.exp(-t / 0.03)
        phase += 2.0 * math.pi * f / RATE
        env = min(1.0, t / 0.002, (0.3 - t) / 0.03) * math.exp(-t / 0.18)
        if start + i < len(out):
            out[start + i] += gain * env * math.sin(phase)


def snare(out, at, rng, gain=0.45):
    """A snare: noise band-limited by a one-pole pair (about 300-4000 Hz) plus a 190 Hz body."""
    start = int(at * RATE)
    lp = hp_in = hp = 0.0
    a_lp = math.exp(-2.0 * math.pi * 4000.0 / RATE)
    a_hp = math.exp(-2.0 * math.pi * 300.0 / RATE)
    for i in range(int(0.2 * RATE)):
        t = i / RATE
        n = rng.uniform(-1.0, 1.0)
        lp = (1.0 - a_lp) * n + a_lp * lp
        hp = a_hp * (hp + lp - hp_in)
        hp_in = lp
        env = min(1.0, t / 0.001) * math.exp(-t / 0.06)
        body = 0.5 * math.sin(2.0 * math.pi * 190.0 * t) * math.exp(-t / 0.04)
        if start + i < len(out):
            out[start + i] += gain * env * (2.5 * hp + body)


def hat(out, at, rng, gain=0.25):
    """A closed hi-hat: high-passed noise (above about 7 kHz), 30 ms decay."""
    start = int(at * RATE)
    prev = hp = 0.0
    a = math.exp(-2.0 * math.pi * 7000.0 / RATE)
    for i in range(int(0.08 * RATE)):
        t = i / RATE
        n = rng.uniform(-1.0, 1.0)
        hp = a * (hp + n - prev)
        prev = n
        env = min(1.0, t / 0.0005) * math.exp(-t / 0.03)
        if start + i < len(out):
            out[start + i] += gain * env * hp


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def generated_tracks(work, seconds):
    """Writes the generated tracks; returns (name, path, {kind: onsets}) for each."""
    tracks = []
    for bpm in (90, 120, 174):
        beat = 60.0 / bpm
        for pattern in ("kicks", "pattern"):
            rng = random.Random(bpm * 7 + len(pattern))
            out = [rng.uniform(-0.005, 0.005) for _ in range(int(seconds * RATE))]
            refs = {k: [] for k in KINDS}
            t, n = 0.5, 0
            while t + 0.5 < seconds:
                if pattern == "kicks" or n % 2 == 0:
                    kick(out, t)
                    refs["bass"].append(t)
                else:
                    snare(out, t, rng)
                    refs["mid"].append(t)
                if pattern == "pattern":
                    hat(out, t + beat / 2.0, rng)
                    refs["high"].append(t + beat / 2.0)
                t += beat
                n += 1
            name = "%s-%d" % (pattern, bpm)
            path = os.path.join(work, name + ".wav")
            write_wav(path, out)
            if pattern == "kicks":
                refs = {"bass": refs["bass"]}
            tracks.append((name, path, refs))
    return tracks


# ---------------------------------------------------------------- references of real tracks

def band_onsets(path, work, kind):
    """Onsets that aubio's onset tool finds on the band-filtered copy of a recording."""
    base = os.path.join(work, "%s.%s.wav" % (os.path.basename(path), kind))
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", path, "-af", BANDS[kind], "-ac", "1", "-ar", str(RATE), base],
                   check=True)
    out = subprocess.run(["aubioonset", "-i", base], check=True, capture_output=True, text=True).stdout
    os.remove(base)
    return [float(x) for x in out.split()]


def real_tracks(paths, work):
    files = []
    for p in paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files += [os.path.join(root, n) for n in sorted(names) if n.lower().endswith(MUSIC_EXT)]
        else:
            files.append(p)
    tracks = []
    cache_path = os.path.join(work, "references.json")
    cache = json.load(open(cache_path)) if os.path.exists(cache_path) else {}
    for f in sorted(files):
        key = "%s:%d" % (os.path.abspath(f), os.path.getsize(f))
        if key not in cache:
            cache[key] = {k: band_onsets(f, work, k) for k in KINDS}
            with open(cache_path, "w") as out:
                json.dump(cache, out)
        tracks.append((os.path.basename(f), f, cache[key]))
    return tracks


# Twelve freely licensed (GPL) pieces of game music that Debian ships, about 50 minutes in all.
WESNOTH_PACKAGE = "wesnoth-1.16-music"
WESNOTH_MUSIC = "/usr/share/games/wesnoth/1.16/data/core/music"
WESNOTH_SET = ("battle-epic", "battle", "breaking_the_chains", "casualties_of_war", "frantic", "heroes_rite",
               "knalgan_theme", "legends_of_the_north", "northerners", "siege_of_laurelmor", "the_city_falls",
               "loyalists")


def install(music):
    packages = ["aubio-tools", "ffmpeg"] + beat_scores.PACKAGES + ([WESNOTH_PACKAGE] if music else [])
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends"] + packages, check=True, env=env)


# ---------------------------------------------------------------- scores

def matches(found, refs, tol):
    """One-to-one matching, closest pairs first: returns the (found - ref) of each pair."""
    pairs = []
    j0 = 0
    for i, f in enumerate(found):
        while j0 < len(refs) and refs[j0] < f - tol:
            j0 += 1
        j = j0
        while j < len(refs) and refs[j] <= f + tol:
            pairs.append((abs(f - refs[j]), i, j))
            j += 1
    pairs.sort()
    used_f, used_r, diffs = set(), set(), []
    for d, i, j in pairs:
        if i in used_f or j in used_r:
            continue
        used_f.add(i)
        used_r.add(j)
        diffs.append(found[i] - refs[j])
    return diffs


def f_measure(found, refs, tol):
    if not found or not refs:
        return 0.0
    m = len(matches(found, refs, tol))
    return 2.0 * m / (len(found) + len(refs))


def first_offset(found, refs, tol=0.07):
    """Mean time from each reference to the first report within tol of it (ms)."""
    firsts = []
    for r in refs:
        near = [f for f in found if abs(f - r) <= tol]
        if near:
            firsts.append(min(near) - r)
    return 1000.0 * sum(firsts) / len(firsts) if firsts else float("nan")


def best_shift(found, refs, tol=0.07):
    best = (f_measure(found, refs, tol), 0)
    for ms in range(-150, 155, 5):
        f = f_measure([t - ms / 1000.0 for t in found], refs, tol)
        if f > best[0] + 1e-9 or (abs(f - best[0]) <= 1e-9 and abs(ms) < abs(best[1])):
            best = (f, ms)
    return best[1]


def analyze(binary, path, mode, offset):
    start = time.monotonic()
    out = subprocess.run([binary, "analyze", "--beats", mode, "--offset", str(offset), path], check=True,
                         capture_output=True, text=True).stdout
    elapsed = time.monotonic() - start
    beats = {k: [] for k in KINDS}
    seconds = 0.0
    for line in out.splitlines():
        rec = json.loads(line)
        if "type" in rec:
            beats[rec["type"]].append(rec["t"])
        else:
            seconds = rec["seconds"]
    return beats, seconds, elapsed


SCORE_COLUMNS = ("kick", "snare/mid", "hat/high", "bass/kick", "kick ms")


def score_rows(binary, work, seconds, offset):
    """Renders the scores, analyses each with both detectors; returns one row per style and detector."""
    songs, delays = beat_scores.rendered_songs(os.path.join(work, "scores"), seconds)
    print("synthesizer latency per drum note (ms): " +
          " ".join("%d:%.1f" % (n, 1000.0 * d) for n, d in sorted(delays.items())))
    rows = []
    for name, path, truth, bass_notes in songs:
        for mode in ("classic", "tight"):
            beats, length, elapsed = analyze(binary, path, mode, offset)
            kicks = truth[beat_scores.KICK]
            diffs = matches(beats["bass"], kicks, 0.05)
            row = {"set": "score", "track": name, "mode": mode, "seconds": length, "analyze_seconds": elapsed,
                   "kick": f_measure(beats["bass"], kicks, 0.05) if kicks else None,
                   "snare/mid": f_measure(beats["mid"], truth[beat_scores.SNARE], 0.05)
                   if truth[beat_scores.SNARE] else None,
                   "hat/high": f_measure(beats["high"], truth[beat_scores.HAT], 0.05)
                   if truth[beat_scores.HAT] else None,
                   "bass/kick": len(beats["bass"]) / len(kicks) if kicks else None,
                   "kick ms": 1000.0 * sum(diffs) / len(diffs) if diffs else None,
                   "bass_per_second": len(beats["bass"]) / length if length else 0.0,
                   "bass_notes_per_second": len(bass_notes) / length if length else 0.0,
                   "chance": {k: beat_scores.chance(truth[c], length, f_measure, 0.05)
                              for k, c in (("kick", beat_scores.KICK), ("snare/mid", beat_scores.SNARE),
                                           ("hat/high", beat_scores.HAT))}}
            rows.append(row)
    return rows


def print_score_table(rows):
    def cell(v, fmt):
        return ("%" + fmt) % v if v is not None else "-"
    print("%-15s %-7s %5s %9s %8s %9s %7s %9s   chance: %5s %9s %8s" %
          (("style", "beats") + SCORE_COLUMNS + ("bass/s", "kick", "snare/mid", "hat/high")))
    for r in rows:
        c = r["chance"]
        extra = " notes/s %.2f" % r["bass_notes_per_second"] if r["bass/kick"] is None else ""
        print("%-15s %-7s %5s %9s %8s %9s %7s %9.2f   chance: %5s %9s %8s%s" %
              (r["track"], r["mode"], cell(r["kick"], ".2f"), cell(r["snare/mid"], ".2f"), cell(r["hat/high"], ".2f"),
               cell(r["bass/kick"], ".2f"), cell(r["kick ms"], "+.1f"), r["bass_per_second"],
               cell(c["kick"] if r["kick"] is not None else None, ".2f"),
               cell(c["snare/mid"] if r["snare/mid"] is not None else None, ".2f"),
               cell(c["hat/high"] if r["hat/high"] is not None else None, ".2f"),
               extra))
    for mode in ("classic", "tight"):
        sel = [r for r in rows if r["mode"] == mode]
        means = []
        for col in SCORE_COLUMNS:
            vals = [r[col] for r in sel if r[col] is not None]
            means.append(sum(vals) / len(vals) if vals else float("nan"))
        kicks = [r["kick"] for r in sel if r["kick"] is not None]
        worst = min(kicks) if kicks else float("nan")
        chance = [r["chance"]["kick"] for r in sel if r["kick"] is not None]
        print("score mean %-7s kick %.2f (worst style %.2f, chance %.2f)  snare/mid %.2f  hat/high %.2f  "
              "bass/kick %.2f  kick offset %+.1f ms" % (mode, means[0], worst, sum(chance) / max(1, len(chance)),
                                                        means[1], means[2], means[3], means[4]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(here, "..", "build", "kestrune"))
    ap.add_argument("--music", nargs="*", default=[], help="recordings or folders of them")
    ap.add_argument("--work", help="folder for the generated tracks (default: a temporary one)")
    ap.add_argument("--seconds", type=float, default=30.0, help="length of each generated track")
    ap.add_argument("--offset", type=int, default=0, help="beat offset handed to analyze (ms)")
    ap.add_argument("--json", help="also write every figure to this file")
    ap.add_argument("--no-scores", action="store_true", help="leave out the rendered scores")
    ap.add_argument("--only-scores", action="store_true", help="only the rendered scores")
    ap.add_argument("--score-seconds", type=float, default=40.0, help="length of each rendered score")
    ap.add_argument("--install", action="store_true",
                    help="install aubio's tools (and, with no --music, a set of freely licensed game music)"
                         " from Debian first")
    args = ap.parse_args()
    if args.install:
        install(not args.music)
        if not args.music:
            args.music = [os.path.join(WESNOTH_MUSIC, n + ".ogg") for n in WESNOTH_SET]
    work = args.work or tempfile.mkdtemp(prefix="kestrune-beats-")
    os.makedirs(work, exist_ok=True)

    rows = []
    if not args.no_scores:
        rows += score_rows(args.bin, work, args.score_seconds, args.offset)
        print_score_table(rows)
        sys.stdout.flush()
    tracks = [] if args.only_scores else [("gen", *t) for t in generated_tracks(work, args.seconds)]
    tracks += [("real", *t) for t in real_tracks(args.music, work)]
    print("%-4s %-30s %-7s %-4s %5s %5s %6s %5s %6s %7s %6s %6s %7s %6s" %
          ("set", "track", "beats", "kind", "F50", "F70", "per/s", "refs", "/ref", "offset", "first", "shift",
           "shift25", "chance"))
    for group, name, path, refs in tracks:
        for mode in ("classic", "tight"):
            beats, seconds, elapsed = analyze(args.bin, path, mode, args.offset)
            for kind in refs:
                found, ref = beats[kind], refs[kind]
                diffs = matches(found, ref, 0.07)
                row = {"set": group, "track": name, "mode": mode, "kind": kind, "seconds": seconds,
                       "analyze_seconds": elapsed, "found": len(found), "refs": len(ref),
                       "f50": f_measure(found, ref, 0.05), "f70": f_measure(found, ref, 0.07),
                       "per_second": len(found) / seconds if seconds else 0.0,
                       "per_ref": len(found) / len(ref) if ref else 0.0,
                       "mean_offset_ms": 1000.0 * sum(diffs) / len(diffs) if diffs else float("nan"),
                       "first_offset_ms": first_offset(found, ref),
                       "best_shift_ms": best_shift(found, ref),
                       "best_shift_25_ms": best_shift(found, ref, 0.025),
                       "chance70": beat_scores.chance(ref, seconds, f_measure, 0.07)}
                rows.append(row)
                print("%-4s %-30s %-7s %-4s %5.2f %5.2f %6.2f %5d %6.2f %+7.1f %+6.1f %+6d %+7d %6.2f" %
                      (group, name[:30], mode, kind, row["f50"], row["f70"], row["per_second"], len(ref),
                       row["per_ref"], row["mean_offset_ms"], row["first_offset_ms"], row["best_shift_ms"],
                       row["best_shift_25_ms"], row["chance70"]))
        sys.stdout.flush()
    # Means over the real tracks, and the median best shift, per detector and kind.
    for mode in ("classic", "tight"):
        for kind in KINDS:
            sel = [r for r in rows if r["set"] == "real" and r["mode"] == mode and r["kind"] == kind]
            if not sel:
                continue
            shifts = sorted(r["best_shift_ms"] for r in sel)
            narrow = sorted(r["best_shift_25_ms"] for r in sel)
            print("real mean  %-7s %-4s F50 %.2f F70 %.2f (chance %.2f) per/s %.2f (reference %.2f)  median shift %+d ms, at +-25 ms %+d ms (%d tracks)" %
                  (mode, kind, sum(r["f50"] for r in sel) / len(sel), sum(r["f70"] for r in sel) / len(sel),
                   sum(r["chance70"] for r in sel) / len(sel), sum(r["per_second"] for r in sel) / len(sel),
                   sum(r["refs"] / r["seconds"] for r in sel if r["seconds"]) / len(sel), shifts[len(shifts) // 2], narrow[len(narrow) // 2],
                   len(sel)))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(rows, f, indent=1)


if __name__ == "__main__":
    main()
