#!/usr/bin/env python3
"""Checks the built music track: a 16-bit stereo wave file of about a minute that loops
without a click, and that its generator makes again byte for byte.

usage: check_music.py TRACK.wav [GENERATOR.py]
With GENERATOR, the track is made once more into a temporary folder and compared.
Exit 0 when all is well, 1 otherwise. Standard library only.
"""

import os
import struct
import subprocess
import sys
import tempfile

RATE = 44100
SECONDS = (50.0, 70.0)


def chunks(data):
    at = 12
    while at + 8 <= len(data):
        cid, length = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        yield cid, data[at + 8:at + 8 + length]
        at += 8 + length + (length & 1)


def check(path):
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return ["not a RIFF/WAVE file"]
    if struct.unpack_from("<I", data, 4)[0] != len(data) - 8:
        problems.append("RIFF size does not match the file")
    parts = dict(chunks(data))
    fmt, pcm = parts.get(b"fmt "), parts.get(b"data")
    if fmt is None or pcm is None:
        return problems + ["no fmt or data chunk"]
    tag, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", fmt)
    if (tag, channels, rate, bits, align) != (1, 2, RATE, 16, 4):
        problems.append("format is tag %d, %d channels, %d Hz, %d bits; want PCM stereo %d Hz 16 bits"
                        % (tag, channels, rate, bits, RATE))
        return problems
    frames = len(pcm) // 4
    seconds = frames / RATE
    if not SECONDS[0] <= seconds <= SECONDS[1]:
        problems.append("%.1f s long; want %g-%g s" % (seconds, *SECONDS))
    samples = struct.unpack("<%dh" % (frames * 2), pcm[:frames * 4])
    for ch, name in ((0, "left"), (1, "right")):
        x = samples[ch::2]
        peak = max(abs(v) for v in x)
        if peak >= 32767:
            problems.append("%s channel clips" % name)
        rms = (sum(v * v for v in x) / len(x)) ** 0.5
        if rms < 0.02 * 32768:
            problems.append("%s channel is nearly silent (rms %.0f)" % (name, rms))
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
        # From the last sample back to the first must be a step like any other in the track.
        seam = abs(x[0] - x[-1])
        typical = steps[int(len(steps) * 0.999)]
        if seam > typical:
            problems.append("%s channel jumps by %d at the loop point (99.9%% of steps are within %d)"
                            % (name, seam, typical))
        if steps[-1] > 0.25 * 32768:
            problems.append("%s channel has a click: a step of %d" % (name, steps[-1]))
    return problems


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    track = argv[1]
    problems = check(track)
    if len(argv) == 3:
        with tempfile.TemporaryDirectory() as tmp:
            again = os.path.join(tmp, "again.wav")
            env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
            subprocess.run([sys.executable, argv[2], again], check=True, env=env)
            with open(track, "rb") as a, open(again, "rb") as b:
                if a.read() != b.read():
                    problems.append("the generator made different bytes the second time")
    for p in problems:
        print("%s: %s" % (track, p))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
