#!/usr/bin/env python3
"""The game's sounds and its music loop, synthesised from nothing but maths.

Every cue is a few oscillators, sweeps and envelopes written out as 16-bit
mono WAV, then encoded to Ogg Vorbis with oggenc (Debian's vorbis-tools) into
content/Sounds/. The output is committed, so building the game never needs
this script; run it after changing a sound:

    python3 tools/make_sounds.py              # rewrites content/Sounds/*.ogg
    python3 tools/make_sounds.py --wav DIR    # also keeps the WAV files in DIR
    python3 tools/make_sounds.py --check      # tells whether they are current and level

The same script always writes the same samples (the noise has a fixed seed).
Every cue is levelled to the same loudness (RMS), its peak held under
PEAK_LIMIT so the decoded file stays below -1 dBFS with the encoder's
overshoot; --check decodes the committed files (oggdec) and measures that
too: the cues' RMS within LEVEL_SPREAD_DB of each other, no peak above
-1 dBFS, no clipped sample, and music of at least MUSIC_SECONDS.
"""
import argparse
import math
import pathlib
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "Sounds"
RATE = 22050
TAU = 2 * math.pi
# Highest partial an oscillator adds, as a share of the sample rate: under
# half of it, so no partial folds back as an alias.
NYQUIST_SHARE = 0.45
# Every cue's loudness, and the peak no cue's samples pass (-4.5 dBFS, so the
# decoded file, which the encoder may overshoot, stays under -1 dBFS).
TARGET_RMS_DB = -16.0
PEAK_LIMIT = 10 ** (-4.5 / 20)
# What --check holds the committed files to.
LEVEL_SPREAD_DB = 6.0
MAX_PEAK_DB = -1.0
MUSIC_SECONDS = 60.0


def db(x):
    return 20 * math.log10(max(x, 1e-12))


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release, curve=2.0):
    """Attack then a fall to zero over the rest (exponent `curve`)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i >= n - r:
            out.append(((n - i) / r) ** curve)
        else:
            out.append(1.0)
    return out


def tone(freq_start, freq_end, seconds, shape="sine", attack=0.005, release=None, vibrato=0.0, vib_rate=0.0,
         curve=2.0):
    """One oscillator sweeping exponentially from freq_start to freq_end."""
    n = int(seconds * RATE)
    release = seconds * 0.8 if release is None else release
    env = envelope(n, attack, release, curve)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = freq_start * (freq_end / freq_start) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            # Odd partials up to the limit: a square wave with no alias.
            v = 0.0
            k = 1
            while k * f < NYQUIST_SHARE * RATE:
                v += math.sin(k * TAU * p) / k
                k += 2
            v = v * 4 / math.pi * 0.6 + 0.4 * math.sin(TAU * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "bell":
            v = math.sin(TAU * p) + 0.35 * math.sin(2 * TAU * p) + 0.15 * math.sin(3.01 * TAU * p)
        else:
            raise ValueError(shape)
        out.append(v * env[i])
    return out


def noise(seconds, start_cut, end_cut, attack, release, rng):
    """Noise through a one-pole low-pass whose cut-off sweeps (a swoosh)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, 1.5)
    y = 0.0
    out = []
    for i in range(n):
        cut = start_cut * (end_cut / start_cut) ** (i / n)
        k = 1 - math.exp(-TAU * cut / RATE)
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * env[i] * 2.5)
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, v in enumerate(p):
            out[start + i] += v
    return out


def gain(samples, g):
    return [v * g for v in samples]


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def level(samples, target_db=TARGET_RMS_DB):
    """To the common loudness, or as near as the peak limit allows."""
    g = 10 ** (target_db / 20) / max(1e-9, rms(samples))
    top = max(abs(v) for v in samples)
    g = min(g, PEAK_LIMIT / max(1e-9, top))
    return [v * g for v in samples]


def arpeggio(semitones, step, length, shape="bell", g=1.0):
    return mix(*[gain(tone(note(s), note(s), length, shape, release=length * 0.9), g) for s in semitones],
               offsets=[i * step for i in range(len(semitones))])


def fanfare(place):
    """Brighter and longer for a better place: 1st a full rising call."""
    root = {1: 3, 2: 3, 3: 0, 4: -2}[place]  # C5, C5, A4, G4
    if place == 1:
        line = [root, root + 4, root + 7, root + 12]
        call = arpeggio(line, 0.11, 0.35, "square", 0.5)
        chord = mix(*[tone(note(root + s), note(root + s), 0.9, "square", release=0.8) for s in (0, 4, 7, 12)])
        return mix(call, gain(chord, 0.35), offsets=[0, 0.44])
    if place == 2:
        call = arpeggio([root, root + 4, root + 7], 0.11, 0.3, "square", 0.5)
        chord = mix(*[tone(note(root + s), note(root + s), 0.6, "square", release=0.55) for s in (0, 4, 7)])
        return mix(call, gain(chord, 0.35), offsets=[0, 0.33])
    if place == 3:
        return arpeggio([root, root + 4, root + 7], 0.12, 0.35, "bell", 0.6)
    return arpeggio([root, root + 5], 0.16, 0.45, "bell", 0.6)


def music(rng):
    """Thirty-two bars at 120 beats a minute (64 s) that loop: four sections
    of bass, chords and a bouncy lead, each with its own chords and turn of
    the lead, so a race hears the loop come round once at most."""
    beat = 0.5
    C, F, G, Am, Em, D = (-9, (0, 4, 7)), (-4, (0, 4, 7)), (-2, (0, 4, 7)), (-12, (0, 3, 7)), (-5, (0, 3, 7)), \
        (-7, (0, 4, 7))
    sections = [
        ([C, F, G, D] * 2, [0, 2, 4, 2, 7, 4, 2, 4]),
        ([Am, F, C, G] * 2, [4, 2, 0, 2, 4, 5, 7, 5]),
        ([F, G, Em, Am, F, G, C, C], [7, 5, 4, 2, 4, 2, 0, 2]),
        ([C, F, G, D, C, F, G, C], [0, 4, 7, 4, 2, 4, 5, 2]),
    ]
    bars = [(chord, pattern) for chords, pattern in sections for chord in chords]
    length = int(len(bars) * 4 * beat * RATE)
    out = [0.0] * length

    def put(samples, at_seconds, g):
        start = int(at_seconds * RATE)
        for i, v in enumerate(samples):
            out[(start + i) % length] += v * g  # wraps round, so the loop joins cleanly

    scale = [0, 2, 4, 5, 7, 9, 11, 12]
    for b, ((root, chord), lead_pattern) in enumerate(bars):
        t0 = b * 4 * beat
        for k in range(4):  # bass on every beat, an octave jump on the off-beats
            put(tone(note(root - 12 + (12 if k % 2 else 0)), note(root - 12 + (12 if k % 2 else 0)), beat * 0.9,
                     "triangle", release=beat * 0.6), t0 + k * beat, 0.55)
        for k in (1, 3):  # chord stabs
            for s in chord:
                put(tone(note(root + 12 + s), note(root + 12 + s), beat * 0.45, "square", release=0.2),
                    t0 + k * beat + beat * 0.5, 0.07)
        for k in range(8):  # the lead, eighth notes, a new turn every second bar
            degree = lead_pattern[(k + (b % 2) * 3) % 8]
            s = root + 24 + scale[degree % len(scale)] - 12
            if (b * 8 + k) % 7 == 6:
                continue
            put(tone(note(s), note(s), beat * 0.45, "bell", release=0.18), t0 + k * beat / 2, 0.16)
        for k in range(8):  # a soft hi-hat
            put(noise(0.04, 6000, 3000, 0.001, 0.035, rng), t0 + k * beat / 2, 0.08 if k % 2 else 0.04)
    return out


def sounds():
    rng = random.Random(16)
    out = {
        # Quiet and short: four racers hop at once; the game varies its pitch.
        "Hop": gain(tone(260, 420, 0.09, "sine", attack=0.002, release=0.07), 0.6),
        # Two bright notes; the game raises the pitch along a run of coins.
        "Coin": mix(tone(note(14), note(14), 0.08, "bell", release=0.06),
                    tone(note(19), note(19), 0.28, "bell", release=0.26), offsets=[0, 0.06]),
        "Trampoline": tone(150, 620, 0.42, "triangle", attack=0.003, release=0.3, vibrato=0.12, vib_rate=22),
        # A whistle gliding down, with a soft wobble: a sine and its octave.
        "Fall": mix(tone(880, 160, 0.8, "sine", attack=0.01, release=0.35, vibrato=0.03, vib_rate=9, curve=1.0),
                    gain(tone(1760, 320, 0.8, "sine", attack=0.01, release=0.35, curve=1.0), 0.25)),
        # A beat of the start countdown; the game plays it higher for the start.
        "Countdown": mix(tone(note(7), note(7), 0.22, "bell", attack=0.002, release=0.2),
                         gain(tone(note(19), note(19), 0.12, "sine", attack=0.002, release=0.1), 0.3)),
        "Lose": mix(*[gain(tone(note(s), note(s - 1), d, "square", release=d * 0.4, vibrato=0.01, vib_rate=6), 0.5)
                      for s, d in ((-2, 0.3), (-3, 0.3), (-4, 0.3), (-5, 0.9))],
                    offsets=[0, 0.32, 0.64, 0.96]),
        "Panel_In": noise(0.22, 400, 5000, 0.05, 0.15, rng),
        "Panel_Out": noise(0.2, 5000, 400, 0.01, 0.17, rng),
        "Button_Tap": mix(tone(1200, 700, 0.05, "sine", attack=0.001, release=0.045),
                          gain(noise(0.02, 8000, 8000, 0.001, 0.018, rng), 0.3)),
    }
    for place in (1, 2, 3, 4):
        out[f"Finish_{place}"] = fanfare(place)
    out = {name: level(samples) for name, samples in out.items()}
    # Under the cues, which the game plays over it.
    out["Music"] = level(music(rng), TARGET_RMS_DB - 2)
    return out


def write_wav(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def decoded(path):
    """The samples of an Ogg file as oggdec decodes it, in -1..1."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = pathlib.Path(tmp) / "out.wav"
        subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(path)], check=True)
        with wave.open(str(wav), "rb") as w:
            frames = w.readframes(w.getnframes())
            rate = w.getframerate()
    count = len(frames) // 2
    return [v / 32768 for v in struct.unpack(f"<{count}h", frames)], rate


def measure(paths):
    """Each file's RMS and peak in dBFS, clipped samples and seconds; the faults found."""
    faults, levels = [], {}
    for path in paths:
        samples, rate = decoded(path)
        name = path.stem
        peak = max(abs(v) for v in samples)
        clipped = sum(1 for v in samples if abs(v) >= 32767 / 32768)
        seconds = len(samples) / rate
        levels[name] = db(rms(samples))
        print(f"  {name}: RMS {levels[name]:.1f} dBFS, peak {db(peak):.1f} dBFS, {seconds:.1f} s")
        if db(peak) > MAX_PEAK_DB:
            faults.append(f"{name}: peak {db(peak):.2f} dBFS above {MAX_PEAK_DB}")
        if clipped:
            faults.append(f"{name}: {clipped} clipped samples")
        if name == "Music" and seconds < MUSIC_SECONDS:
            faults.append(f"Music: {seconds:.1f} s, under {MUSIC_SECONDS:.0f} s")
    cues = {n: v for n, v in levels.items() if n != "Music"}
    if cues:
        spread = max(cues.values()) - min(cues.values())
        print(f"  cues' RMS spread {spread:.1f} dB")
        if spread > LEVEL_SPREAD_DB:
            faults.append(f"cues' RMS spread {spread:.1f} dB, over {LEVEL_SPREAD_DB} dB")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wav", help="also keep the WAV files in this folder")
    parser.add_argument("--check", action="store_true",
                        help="fail if the files differ from the script or miss their levels")
    args = parser.parse_args()
    for tool in ("oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is missing (apt-get install vorbis-tools)")
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in sounds().items():
            wav = pathlib.Path(args.wav or tmp) / f"{name}.wav"
            wav.parent.mkdir(parents=True, exist_ok=True)
            write_wav(wav, samples)
            quality = "1" if name == "Music" else "2"
            target = OUT / f"{name}.ogg"
            made = pathlib.Path(tmp) / f"{name}.ogg" if args.check else target
            subprocess.run(["oggenc", "--quiet", "-q", quality, "--serial", "16", "-o", str(made), str(wav)],
                           check=True)
            if args.check:
                if not target.exists() or target.read_bytes() != made.read_bytes():
                    stale.append(str(target.relative_to(ROOT)))
            else:
                print(f"{name}: {len(samples) / RATE:.2f} s, {target.stat().st_size} bytes")
        names = set(sounds_names())
        extra = [p for p in OUT.glob("*.ogg") if p.stem not in names]
    if args.check and stale:
        print("sounds out of date (run python3 tools/make_sounds.py):", *stale, sep="\n  ")
        return 1
    faults = measure(sorted(OUT.glob("*.ogg")))
    faults += [f"{p.name}: no cue of this script makes it" for p in extra]
    if faults:
        print("sound levels:", *faults, sep="\n  ")
        return 1
    print("sounds are current and level" if args.check else "sounds are level")
    return 0


def sounds_names():
    return ["Hop", "Coin", "Trampoline", "Fall", "Countdown", "Lose", "Panel_In", "Panel_Out", "Button_Tap",
            "Finish_1", "Finish_2", "Finish_3", "Finish_4", "Music"]


if __name__ == "__main__":
    sys.exit(main())
