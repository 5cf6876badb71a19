#!/usr/bin/env python3
"""The game's music: a slow folk tune in D minor for a plucked string over a drone, with
a bowed string answering it and, in the second half, taking the tune itself.

usage: folk_loop.py OUT.wav
Twenty-four bars of 3/4 at 72 beats a minute: one minute, looping.
"""

import sys

import synth

BEAT = 60.0 / 72
BARS = 24
LOOP = BARS * 3 * BEAT

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """D4, Bb3, C#5 ..."""
    pitch = NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "b#":
        pitch += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def phrase(text, start_bar):
    """Bars separated by "|", notes "PITCH:BEATS", "r:BEATS" a rest -> [(beat, beats, midi)]."""
    notes = []
    beat = start_bar * 3.0
    for bar in text.split("|"):
        for token in bar.split():
            name, length = token.split(":")
            length = float(length)
            if name != "r":
                notes.append((beat, length, midi(name)))
            beat += length
    return notes


# The tune on the plucked string, bars 1-16.
TUNE = phrase(
    "D4:2 F4:1 | A4:1.5 G4:0.5 F4:1 | E4:1 D4:1 C4:1 | D4:3 |"
    "D4:2 F4:1 | A4:1.5 C5:0.5 Bb4:1 | A4:1 G4:1 E4:1 | A4:3 |"
    "D5:2 C5:1 | Bb4:1.5 A4:0.5 G4:1 | A4:1 F4:1 G4:1 | A4:3 |"
    "Bb4:2 A4:1 | G4:1.5 F4:0.5 E4:1 | F4:1 E4:1 C4:1 | D4:3", 0)

# The bowed string: a held answer under the tune, then the tune's second verse, bars 17-24.
BOW = phrase(
    "r:3 | r:3 | r:3 | r:3 |"
    "D4:6 | C4:3 | A3:3 |"
    "F4:6 | E4:6 | D4:3 | C4:3 | A3:3 | D4:3 |", 0) + phrase(
    "A4:3 | F4:1.5 G4:1.5 | A4:2 C5:1 | D5:3 | C5:1.5 Bb4:1.5 | A4:2 G4:1 | F4:1 E4:1 C4:1 | D4:3", 16)

# Under the bowed verse the plucked string turns to broken chords.
CHORDS = ["D3 A3 F4", "Bb2 F3 D4", "F2 C3 A3", "D3 A3 F4", "G2 D3 Bb3", "C3 G3 E4", "A2 E3 C4", "D3 A3 D4"]
ARPEGGIO = [(16 * 3 + bar * 3 + i, 2.5, midi(name))
            for bar, chord in enumerate(CHORDS) for i, name in enumerate(chord.split())]


def main(out):
    mix = synth.Mix(LOOP)
    mix.drone(midi("D2"), 0.16, 0.0, 4)
    mix.drone(midi("A2"), 0.09, 0.1, 6)
    for n, (beat, beats, pitch) in enumerate(TUNE):
        # Each pluck rings on past its written length, as a string does.
        ring = max(beats * BEAT + 0.9, 2.2)
        mix.add(beat * BEAT, synth.pluck(synth.hz(pitch), ring, seed=1000 + n), 0.55, -0.35)
    for n, (beat, beats, pitch) in enumerate(ARPEGGIO):
        mix.add(beat * BEAT, synth.pluck(synth.hz(pitch), beats * BEAT, seed=5000 + n, brightness=0.3), 0.36, -0.15)
    for beat, beats, pitch in BOW:
        mix.add(beat * BEAT, synth.bowed(synth.hz(pitch), beats * BEAT), 0.19, 0.35)
    mix.echo([(0.23, 0.22, 0.6), (0.41, 0.14, 0.3), (0.67, 0.08, 0.5)])
    mix.write(out)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: folk_loop.py OUT.wav")
    main(sys.argv[1])
