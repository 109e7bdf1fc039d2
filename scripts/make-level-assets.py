#!/usr/bin/env python3
"""Writes the assets of the playable level (scenes/level1/): its pixel art, its sound effects and its music.

The level is a side-scroller, so the ship and its shot are the demo's sprites turned to face right; the rest
of the art is drawn with the demo's palette and helpers (scripts/make-demo-art.py), and the music is the
demo's tune (scripts/make-demo-music.py), so both scenes sound alike. The demo's own files are not touched.
Sound effects are 16 kHz mono 16-bit WAV, short and deterministic: the same bytes on every run.

Usage: python3 scripts/make-level-assets.py
"""
import importlib.util
import math
import os
import random
import struct
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, '..', 'scenes', 'level1')
RATE = 16000


def load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def turn_right(rows):
    """The sprite turned a quarter clockwise: what pointed up points right."""
    height = len(rows)
    return [''.join(rows[height - 1 - y][x] for y in range(height)) for x in range(len(rows[0]))]


def recolour(rows, swap):
    return [''.join(swap.get(c, c) for c in row) for row in rows]


BLAST = [
    '...y....y...',
    '....y..y....',
    '.y..oyyo..y.',
    '..yoorroy...',
    '...orwwro...',
    'yyorwwwwroyy',
    '..orwwwwro..',
    '...orwwroy..',
    '..yoorrooy..',
    '.y..oyyo..y.',
    '....y..y....',
    '...y....y...',
]


def sound(samples, path):
    frames = b''.join(struct.pack('<h', int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def shot():
    # A falling square chirp, 80 ms.
    n = RATE * 80 // 1000
    out, phase = [], 0.0
    for i in range(n):
        phase += (1800.0 - 1200.0 * i / n) / RATE
        out.append((0.25 if phase % 1.0 < 0.5 else -0.25) * (1.0 - i / n))
    return out


def hit():
    # A short low thump with a click, 120 ms.
    n = RATE * 120 // 1000
    rng = random.Random(2)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(2 * math.pi * (220.0 - 900.0 * t) * t) * 0.5
        click = (rng.random() * 2 - 1) * 0.3 if i < RATE // 100 else 0.0
        out.append((body + click) * (1.0 - i / n))
    return out


def explosion():
    # Noise through a falling one-pole low-pass, 500 ms.
    n = RATE // 2
    rng = random.Random(7)
    out, y = [], 0.0
    for i in range(n):
        k = 0.5 * (1.0 - i / n) + 0.02
        y += k * ((rng.random() * 2 - 1) - y)
        out.append(y * 0.9 * (1.0 - i / n) ** 1.5)
    return out


def main():
    art = load('make_demo_art', 'make-demo-art.py')
    music = load('make_demo_music', 'make-demo-music.py')
    os.makedirs(os.path.join(LEVEL, 'art'), exist_ok=True)
    os.makedirs(os.path.join(LEVEL, 'sounds'), exist_ok=True)
    os.makedirs(os.path.join(LEVEL, 'music'), exist_ok=True)
    s = art.SPRITES
    images = {
        'ship': turn_right(s['ship']),
        'shot': turn_right(s['shot']),
        'enemy': s['enemy'],
        'diver': recolour(s['enemy'], {'r': 'b', 'p': 'c'}),
        'gunner': recolour(s['enemy'], {'r': 'g', 'p': 'o'}),
        'bullet': s['bullet'],
        'star': s['star'],
        'rock': s['rock'],
        'blast': BLAST,
        'sky': art.background_tile(),
        'boss': art.boss(),
        'boss-angry': art.boss(eye='r', mouth='w'),
    }
    for name, rows in images.items():
        art.write_png(os.path.join(LEVEL, 'art', name + '.png'), rows)
    for name, samples in (('shot', shot()), ('hit', hit()), ('explosion', explosion())):
        sound(samples, os.path.join(LEVEL, 'sounds', name + '.wav'))
    sys.argv = [sys.argv[0], os.path.join(LEVEL, 'music', 'theme.wav')]
    music.main()


if __name__ == '__main__':
    main()
