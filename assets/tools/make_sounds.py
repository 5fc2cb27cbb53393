#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Synthesises the game's sounds and encodes them as MP3.

    make_sounds.py --out build/assets --work build/assets-wav [--espeak espeak-ng] [--sox sox] [--lame lame]

The spoken words of the calls and plays come from espeak-ng's Mandarin voice, fed with tone-marked
pinyin (the voice reads pinyin with the tones we give it, where it would guess them from characters);
the effects and the background tune are built from plucked and plain tones with sox; lame encodes
everything. Only the Python standard library is used.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

RATE = "44100"

# sound/music/<name>.mp3: what is said, as tone-marked pinyin, and the characters it stands for.
WORDS = {
    "liangzhu": ("liang4 zhu3", "亮主"),  # a new trump call
    "zhibao": ("zi4 bao3", "自保"),  # a caller reinforcing their own call with the pair
    "fanzhu": ("fan3 zhu3", "反主"),  # an overcall
    "wuzhu": ("wu2 zhu3", "无主"),  # no trump
    "bi": ("bi4", "毙"),  # a follow that takes the trick
    "zhu": ("zhu3", "主"),  # a lead of trumps
    "dianpai": ("dian4 pai2", "垫牌"),  # a follow that does not take the trick
    "tuolaji": ("tuo1 la1 ji1", "拖拉机"),  # a tractor lead
    "shuaipai": ("shuai3 pai2", "甩牌"),  # a dump lead
    "fangpian": ("fang1 pian4", "方片"),  # a lead in diamonds
    "meihua": ("mei2 hua1", "梅花"),  # a lead in clubs
    "hongtao": ("hong2 tao2", "红桃"),  # a lead in hearts
    "heitao": ("hei1 tao2", "黑桃"),  # a lead in spades
}


def notes(seq, voice, gain_db, tail=None):
    """sox effect chains for a run of notes: seq is [(note or None for a rest, seconds)], played one
    after the other. Each note fades out over its length, so plucks and tones never click."""
    chains = []
    for note, secs in seq:
        if note is None:
            chains.append(["synth", f"{secs}", "sine", "0", "gain", "-200"])
        else:
            chains.append(
                ["synth", f"{secs}", voice, note, "fade", "0.004", f"{secs}", f"{secs * 0.6:.3f}",
                 "gain", f"{gain_db}"]
            )
    out = []
    for i, c in enumerate(chains):
        if i:
            out.append(":")
        out += c
    if tail:
        out += tail
    return out


# Effects: sound/<name>.mp3 from one sox command each (arguments after "sox -n <file>").
EFFECTS = {
    # a wooden tick of the countdown
    "tick": ["synth", "0.09", "pluck", "1568", "fade", "0", "0.09", "0.08", "gain", "-2"],
    # a soft button click
    "btn": ["synth", "0.06", "sine", "1200-700", "fade", "0.002", "0.06", "0.05", "gain", "-4"],
    # a card slid onto the table
    "sendcard": ["synth", "0.11", "pinknoise", "highpass", "1800", "lowpass", "7000", "fade", "0.004",
                 "0.11", "0.09", "gain", "-3"],
    # a card raised or lowered in the hand
    "chosecard": ["synth", "0.05", "pluck", "2093", "fade", "0", "0.05", "0.045", "gain", "-5"],
    # points scored: a two-note coin chime
    "scoreChange": notes([("E6", 0.08), ("B6", 0.35)], "pluck", -3),
    # the deal's result: a rising arpeggio
    "shengji": notes([("C5", 0.11), ("E5", 0.11), ("G5", 0.11), ("C6", 0.5)], "pluck", -3),
    # the match won: a short fanfare
    "win": notes([("G4", 0.13), ("C5", 0.13), ("E5", 0.13), ("G5", 0.26), ("E5", 0.13), ("G5", 0.9)],
                 "pluck", -3),
    # the match lost: falling tones
    "lose": notes([("G4", 0.3), ("E4", 0.3), ("D4", 0.3), ("C4", 0.9)], "triangle", -10),
    # an illegal play: two low buzzes
    "wrong": notes([("A2", 0.14), (None, 0.06), ("A2", 0.22)], "square", -11),
    # a failed dump: a falling two-tone buzz
    "shuapaisbai": notes([("E4", 0.16), ("B3", 0.34)], "square", -12),
}

# Background tune: eight bars in the major pentatonic, a plucked melody over a plucked bass and a
# soft held chord per bar; about 19 s, looped by the game.
EIGHTH = 0.3
MELODY = [
    "E5 G5 A5 G5 E5 D5 C5 D5", "E5 - G5 E5 D5 - C5 -", "A4 C5 D5 E5 G5 E5 D5 C5", "D5 - E5 D5 C5 - - -",
    "E5 G5 A5 C6 A5 G5 E5 G5", "A5 - G5 E5 D5 - E5 -", "C5 D5 E5 G5 E5 D5 C5 A4", "C5 - - - - - - -",
]
BASS = ["C3", "A2", "F2", "G2", "C3", "A2", "F2", "C3"]
PADS = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4"),
        ("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4")]


def tune_melody():
    seq = []
    for bar in MELODY:
        for tok in bar.split():
            if tok == "-":  # hold: lengthen the previous note or rest
                seq[-1] = (seq[-1][0], seq[-1][1] + EIGHTH)
            else:
                seq.append((tok, EIGHTH))
    return notes(seq, "pluck", -4)


def tune_bass():
    seq = []
    for root in BASS:
        seq += [(root, EIGHTH * 3), (root, EIGHTH * 3), (root, EIGHTH * 2)]
    return notes(seq, "pluck", -6)


def tune_pad():
    chains = []
    bar = EIGHTH * 8
    for i, chord in enumerate(PADS):
        if i:
            chains.append(":")
        chains += ["synth", f"{bar}"]
        for n in chord:
            chains += ["sine", n]
        chains += ["remix", "-", "fade", "0.3", f"{bar}", "0.6", "gain", "-22"]
    return chains


def run(cmd):
    proc = subprocess.run(cmd, capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(" ".join(cmd) + ": " + (proc.stderr.strip() or "failed"))


def encode(lame, wav, mp3, bitrate):
    os.makedirs(os.path.dirname(mp3), exist_ok=True)
    tmp = mp3 + ".tmp"
    run([lame, "--quiet", "-m", "m", "-b", str(bitrate), wav, tmp])
    os.replace(tmp, mp3)


def make_word(tools, work, out, name, pinyin):
    raw = os.path.join(work, name + ".raw.wav")
    wav = os.path.join(work, name + ".wav")
    run([tools.espeak, "-v", "cmn-latn-pinyin", "-s", "150", "-p", "52", "-a", "180", "-w", raw, pinyin])
    # trim the silence espeak leaves at both ends, bring it to a common loudness, resample for lame
    run([tools.sox, raw, "-r", RATE, "-c", "1", wav, "silence", "1", "0.01", "0.5%", "reverse", "silence",
         "1", "0.01", "0.5%", "reverse", "pad", "0.02", "0.08", "gain", "-n", "-1"])
    encode(tools.lame, wav, os.path.join(out, "sound", "music", name + ".mp3"), 64)


def make_effect(tools, work, out, name, effect):
    wav = os.path.join(work, name + ".wav")
    run([tools.sox, "-R", "-n", "-r", RATE, "-c", "1", wav] + effect)
    encode(tools.lame, wav, os.path.join(out, "sound", name + ".mp3"), 96)


def make_tune(tools, work, out):
    parts = []
    for part, chain in (("melody", tune_melody()), ("bass", tune_bass()), ("pad", tune_pad())):
        wav = os.path.join(work, "bg_" + part + ".wav")
        run([tools.sox, "-R", "-n", "-r", RATE, "-c", "1", wav] + chain)
        parts.append(wav)
    mix = os.path.join(work, "bgMusic.wav")
    run([tools.sox, "-m"] + parts + [mix, "gain", "-n", "-4"])
    encode(tools.lame, mix, os.path.join(out, "sound", "bgMusic.mp3"), 96)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="root of the asset tree")
    ap.add_argument("--work", required=True, help="folder for the intermediate WAV files")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--lame", default="lame")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    tools = ap.parse_args()
    for tool, package in ((tools.espeak, "espeak-ng"), (tools.sox, "sox"), (tools.lame, "lame")):
        if shutil.which(tool) is None and not os.path.isfile(tool):
            print(f"make_sounds: {tool} not found (Debian package {package})", file=sys.stderr)
            return 1
    os.makedirs(tools.work, exist_ok=True)

    jobs = [lambda: make_tune(tools, tools.work, tools.out)]
    jobs += [lambda n=n, p=p: make_word(tools, tools.work, tools.out, n, p) for n, (p, _) in WORDS.items()]
    jobs += [lambda n=n, e=e: make_effect(tools, tools.work, tools.out, n, e) for n, e in EFFECTS.items()]
    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, tools.jobs)) as pool:
        for fut in [pool.submit(j) for j in jobs]:
            try:
                fut.result()
            except RuntimeError as e:
                errors.append(str(e))
    for e in errors:
        print("make_sounds: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
