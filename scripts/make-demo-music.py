#!/usr/bin/env python3
"""Writes the demo's music: a short square-wave tune with a one-bar intro and a two-bar loop.

16 kHz mono 16-bit WAV. Every note starts and ends at silence, so the loop seam is silent on both sides.
The intro is [0, 16000), the loop [16000, 48000); the half second after the loop end is a coda that the
music player never reaches (it shows that playback jumps back at the loop end). Deterministic: the same
bytes on every run.

Usage: scripts/make-demo-music.py [OUTPUT]   (default scenes/demo/music/theme.wav)
"""
import math
import os
import struct
import sys
import wave

RATE = 16000
NOTE = RATE // 4  # eighth notes at 120 beats per minute
LOOP_START = 4 * NOTE
LOOP_END = 12 * NOTE

# MIDI note numbers; 0 is a rest.
INTRO = [64, 67, 71, 76]
LOOP = [69, 72, 76, 72, 67, 71, 74, 71]
CODA = [57, 0]
BASS_INTRO = [40, 40, 40, 40]
BASS_LOOP = [45, 45, 45, 45, 43, 43, 43, 43]
BASS_CODA = [33, 0]


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def envelope(i):
    attack = RATE // 200  # 5 ms
    release = RATE // 50  # 20 ms
    if i < attack:
        return i / attack
    if i >= NOTE - release:
        return max(0.0, (NOTE - 1 - i) / release)
    return 1.0


def voice(notes, shape, level):
    out = []
    for midi in notes:
        for i in range(NOTE):
            if midi == 0:
                out.append(0.0)
                continue
            phase = (i * freq(midi) / RATE) % 1.0
            if shape == "square":
                s = 1.0 if phase < 0.5 else -1.0
            else:  # triangle
                s = 4.0 * abs(phase - 0.5) - 1.0
            out.append(s * level * envelope(i))
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "scenes", "demo", "music", "theme.wav")
    lead = voice(INTRO + LOOP + CODA, "square", 0.18)
    bass = voice(BASS_INTRO + BASS_LOOP + BASS_CODA, "triangle", 0.30)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, a + b)) * 32767))) for a, b in zip(lead, bass))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"wrote {path}: {len(lead)} frames at {RATE} Hz, loopStart {LOOP_START}, loopEnd {LOOP_END}")


if __name__ == "__main__":
    main()
