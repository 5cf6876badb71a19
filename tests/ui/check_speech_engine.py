#!/usr/bin/env python3
"""The speech engine the game reads aloud through, where it is installed: espeak-ng's
Mandarin voice writes a wave for a line of the game, and a longer line lasts longer.
Exits 77 (skipped) where espeak-ng or its Mandarin voice is missing."""

import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

LINES = [
    "别回头。",
    "别回头。纸灰我已经替你挑干净了。",
    "别回头。纸灰我已经替你挑干净了。夜里有人在走廊尽头数数，数到第七下就停了。",
]


def seconds(espeak: str, text: str, out: Path) -> float:
    done = subprocess.run([espeak, "-v", "cmn", "-w", str(out), text], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip() or f"espeak-ng exited {done.returncode}")
    with wave.open(str(out)) as w:
        return w.getnframes() / w.getframerate()


def main() -> int:
    espeak = shutil.which("espeak-ng")
    if not espeak:
        print("SKIP: espeak-ng is not installed (scripts/install-deps installs it)")
        return 77
    voices = subprocess.run([espeak, "--voices=cmn"], capture_output=True, text=True).stdout
    if "cmn" not in voices:
        print("SKIP: espeak-ng has no Mandarin (cmn) voice")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        lengths = [seconds(espeak, line, Path(tmp) / f"{i}.wav") for i, line in enumerate(LINES)]
    print("seconds:", ", ".join(f"{s:.2f}" for s in lengths))
    failed = 0
    if lengths[0] <= 0.2:
        print(f"FAIL: the shortest line lasts {lengths[0]:.2f} s: nothing was said")
        failed += 1
    for (a, la), (b, lb) in zip(zip(LINES, lengths), zip(LINES[1:], lengths[1:])):
        if lb <= la:
            print(f"FAIL: {len(b)} characters last {lb:.2f} s, no longer than {len(a)} characters ({la:.2f} s)")
            failed += 1
    print(f"{len(LINES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
