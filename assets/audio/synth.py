"""A small synthesiser for the game's music: a plucked string, a bowed string and a
drone, mixed around a circle so the track's end runs straight into its start.

Standard library only, and no clocks or system randomness: the same score gives the
same bytes on every machine.
"""

import math
import struct
import wave

RATE = 44100


class Noise:
    """A fixed linear congruential generator, so the pluck's burst never changes."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def wavetable(partials, size=2048):
    """One cycle made of (harmonic, amplitude) pairs, for cheap bowed and drone tones."""
    table = [sum(a * math.sin(2 * math.pi * h * i / size) for h, a in partials) for i in range(size)]
    peak = max(abs(v) for v in table)
    return [v / peak for v in table]


BOW_TABLE = wavetable([(1, 1.0), (2, 0.55), (3, 0.38), (4, 0.22), (5, 0.16), (6, 0.09), (7, 0.06), (8, 0.03)])
DRONE_TABLE = wavetable([(1, 1.0), (2, 0.35), (3, 0.2), (4, 0.08), (6, 0.04)])


def pluck(freq, seconds, seed, brightness=0.5, decay=0.996):
    """Karplus-Strong: a burst of noise in a delay line the length of one period, softened
    on every pass. A few milliseconds of attack keep the start from snapping."""
    n = int(seconds * RATE)
    period = max(2, int(round(RATE / freq)))
    noise = Noise(seed)
    line = [noise.next() for _ in range(period)]
    # Pre-soften the burst: a darker, more wooden string.
    for _ in range(3):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    out = [0.0] * n
    blend = brightness * 0.5  # how much of the sample passes unsoftened
    i = 0
    for t in range(n):
        v = line[i]
        nxt = line[(i + 1) % period]
        line[i] = decay * ((1 - blend) * (v + nxt) * 0.5 + blend * v)
        out[t] = v
        i += 1
        if i == period:
            i = 0
    # A soft body: one pole at about 2.5 kHz takes the wire out of the noise burst.
    k = 1.0 - math.exp(-2 * math.pi * 2500.0 / RATE)
    y = 0.0
    for t in range(n):
        y += k * (out[t] - y)
        out[t] = y
    attack = int(0.004 * RATE)
    for t in range(min(attack, n)):
        out[t] *= t / attack
    release = int(0.08 * RATE)
    for t in range(max(0, n - release), n):
        out[t] *= (n - t) / release
    return out


def bowed(freq, seconds, vibrato_hz=5.2, vibrato_depth=0.006, attack=0.35, release=0.45):
    """A bowed string: a rich cycle, swelling in, with vibrato that arrives late."""
    n = int(seconds * RATE)
    size = len(BOW_TABLE)
    out = [0.0] * n
    phase = 0.0
    a_n = max(1, int(attack * RATE))
    r_n = max(1, int(min(release, seconds / 2) * RATE))
    w = 2 * math.pi * vibrato_hz / RATE
    base = freq * size / RATE
    for t in range(n):
        grow = min(1.0, t / (0.6 * RATE))
        phase += base * (1.0 + vibrato_depth * grow * math.sin(w * t))
        if phase >= size:
            phase -= size
        k = int(phase)
        frac = phase - k
        v = BOW_TABLE[k] + (BOW_TABLE[(k + 1) % size] - BOW_TABLE[k]) * frac
        env = 1.0
        if t < a_n:
            env = 0.5 - 0.5 * math.cos(math.pi * t / a_n)
        elif t >= n - r_n:
            env = 0.5 - 0.5 * math.cos(math.pi * (n - t) / r_n)
        # The bow's pressure breathes a little through a long note.
        out[t] = v * env * (0.85 + 0.15 * math.sin(2 * math.pi * 0.7 * t / RATE))
    return out


class Mix:
    """A stereo loop of fixed length; whatever runs past the end comes in at the start."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n

    def add(self, start_seconds, samples, gain, pan):
        """pan from -1 (left) to 1 (right), equal power."""
        angle = (pan + 1) * math.pi / 4
        gl, gr = gain * math.cos(angle), gain * math.sin(angle)
        left, right, n = self.left, self.right, self.n
        at = int(round(start_seconds * RATE)) % n
        for v in samples:
            left[at] += gl * v
            right[at] += gr * v
            at += 1
            if at == n:
                at = 0

    def drone(self, midi, gain, pan, breaths):
        """A held tone across the whole loop. Its pitch is nudged to a whole number of
        cycles per loop and its swell to a whole number of breaths, so it is seamless."""
        cycles = round(hz(midi) * self.n / RATE)
        size = len(DRONE_TABLE)
        step = cycles * size / self.n
        angle = (pan + 1) * math.pi / 4
        gl, gr = gain * math.cos(angle), gain * math.sin(angle)
        left, right = self.left, self.right
        phase = 0.0
        wb = 2 * math.pi * breaths / self.n
        for t in range(self.n):
            k = int(phase)
            v = DRONE_TABLE[k] + (DRONE_TABLE[(k + 1) % size] - DRONE_TABLE[k]) * (phase - k)
            v *= 0.75 + 0.25 * math.sin(wb * t)
            left[t] += gl * v
            right[t] += gr * v
            phase += step
            if phase >= size:
                phase -= size

    def echo(self, taps):
        """A few circular echoes, (seconds, gain, cross) each: a room for the strings."""
        n = self.n
        src_l, src_r = self.left[:], self.right[:]
        for seconds, gain, cross in taps:
            d = int(round(seconds * RATE)) % n
            left, right = self.left, self.right
            for t in range(n):
                j = t - d
                a, b = src_l[j], src_r[j]  # a negative index wraps round the loop
                left[t] += gain * ((1 - cross) * a + cross * b)
                right[t] += gain * ((1 - cross) * b + cross * a)

    def write(self, path, peak=0.89):
        top = max(max(abs(v) for v in self.left), max(abs(v) for v in self.right))
        scale = peak / top if top > 0 else 1.0
        frames = bytearray()
        pack = struct.Struct("<hh").pack
        for a, b in zip(self.left, self.right):
            frames += pack(int(round(a * scale * 32767)), int(round(b * scale * 32767)))
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(frames))
