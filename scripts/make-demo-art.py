#!/usr/bin/env python3
"""Draws the demo's pixel art and writes it as small PNG files (standard library only).

Each sprite is a list of text rows; every character is one pixel, looked up in PALETTE ('.' is transparent).
Run it again after changing a sprite: python3 scripts/make-demo-art.py
"""
import os
import struct
import zlib

PALETTE = {
    '.': (0, 0, 0, 0),
    'k': (20, 16, 32, 255),      # outline
    'w': (240, 240, 232, 255),   # white
    'g': (150, 156, 170, 255),   # grey
    'd': (82, 88, 110, 255),     # dark grey
    'b': (60, 120, 220, 255),    # blue
    'c': (120, 210, 250, 255),   # cyan
    'r': (220, 60, 60, 255),     # red
    'o': (250, 150, 40, 255),    # orange
    'y': (250, 230, 90, 255),    # yellow
    'p': (150, 80, 200, 255),    # purple
    'n': (16, 20, 48, 255),      # night blue
    'm': (28, 34, 72, 255),      # dusk blue
    's': (200, 200, 255, 255),   # star
    'h': (120, 210, 250, 90),    # shield haze
}

SPRITES = {
    # 15 x 11, odd: the player's ship
    'ship': [
        '.......k.......',
        '......kck......',
        '......kck......',
        '.....kbcbk.....',
        '....kbbwbbk....',
        '...kbbbwbbbk...',
        '..kgbbbbbbbgk..',
        '.kggdbbbbbdggk.',
        'kggddkbbbkddggk',
        'kkk..kokok..kkk',
        '......kyk......',
    ],
    # 16 x 16, even: an enemy
    'enemy': [
        '.....kkkkkk.....',
        '...kkrrrrrrkk...',
        '..krrrrrrrrrrk..',
        '.krrwwrrrrwwrrk.',
        '.krwkkwrrwkkwrk.',
        'krrwkkwrrwkkwrrk',
        'krrrwwrrrrwwrrrk',
        'krrrrrrrrrrrrrrk',
        'krpprrrrrrrrpprk',
        'kpppprrrrrrppppk',
        '.kpppprrrrppppk.',
        '.kkpppkrrkpppkk.',
        '..kkppkkkkppkk..',
        '...kkpk..kpkk...',
        '....kk....kk....',
        '................',
    ],
    # 17 x 17, odd: a rock on a far layer
    'rock': [
        '......kkkkk......',
        '....kkdddddkk....',
        '...kddgggggddk...',
        '..kdggggdggggdk..',
        '.kdgggdddddgggdk.',
        '.kdggddgggddggdk.',
        'kdgggdgggggdgggdk',
        'kdggggggggggggddk',
        'kdgggggddggggggdk',
        'kdgggggddgggdggdk',
        'kddgggggggggdggdk',
        '.kdgggdgggggggdk.',
        '.kddggdddgggggdk.',
        '..kddgggggggddk..',
        '...kdddgggdddk...',
        '....kkdddddkk....',
        '......kkkkk......',
    ],
    # 4 x 4, even: a bullet
    'bullet': [
        '.yy.',
        'yooy',
        'yooy',
        '.yy.',
    ],
    # 3 x 3, odd: a star on the farthest layer
    'star': [
        '.s.',
        'sws',
        '.s.',
    ],
    # 9 x 9, odd: a spinning pickup
    'diamond': [
        '....k....',
        '...kck...',
        '..kcwck..',
        '.kcwcbck.',
        'kcwcbcbck',
        '.kcbcbck.',
        '..kcbck..',
        '...kck...',
        '....k....',
    ],
    # 3 x 6: a launched shot
    'shot': [
        '.w.',
        'wyw',
        'yoy',
        'yoy',
        '.o.',
        '.r.',
    ],
    # 2 x 2: a marker that shows sub-pixel motion
    'marker': [
        'cw',
        'wc',
    ],
}


def boss(eye='y', mouth='o'):
    """A 32 x 32 boss: a round hull with an eye, drawn from distances to its centre."""
    rows = []
    for y in range(32):
        row = ''
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            d2 = dx * dx + dy * dy
            if d2 > 15.5 * 15.5:
                c = '.'
            elif d2 > 14 * 14:
                c = 'k'
            elif dx * dx + (dy + 3) * (dy + 3) < 5 * 5:
                c = eye if dx * dx + (dy + 3) * (dy + 3) > 2 * 2 else 'k'
            elif abs(dy - 7) < 1.5 and abs(dx) < 9:
                c = mouth
            else:
                c = 'p' if (x + y) % 7 else 'r'
            row += c
        rows.append(row)
    return rows


def shield():
    """A 32 x 32 translucent ring."""
    rows = []
    for y in range(32):
        row = ''
        for x in range(32):
            d2 = (x - 15.5) ** 2 + (y - 15.5) ** 2
            row += 'c' if 13.5 ** 2 < d2 <= 15.5 ** 2 else ('h' if d2 <= 13.5 ** 2 and (x + y) % 4 == 0 else '.')
        rows.append(row)
    return rows


def banner():
    """A 96 x 16 banner: a framed strip with a row of chevrons."""
    rows = []
    for y in range(16):
        row = ''
        for x in range(96):
            if y in (0, 15) or x in (0, 95):
                c = 'k'
            elif y in (1, 14) or x in (1, 94):
                c = 'y'
            elif abs((x % 12) - 6) + abs(y - 7.5) < 5:
                c = 'w'
            else:
                c = 'r'
            row += c
        rows.append(row)
    return rows


def background_tile():
    """A 32 x 32 tile of night sky with a few stars; repeats seamlessly."""
    rows = []
    for y in range(32):
        row = ''
        for x in range(32):
            c = 'n' if (x // 8 + y // 8) % 2 == 0 else 'm'
            if (x, y) in {(3, 5), (20, 2), (11, 17), (27, 24), (6, 28), (17, 11)}:
                c = 's'
            row += c
        rows.append(row)
    return rows


def beacon(step):
    """A 12 x 12 beacon lamp on a post; `step` 0 to 5 brightens its light and widens its glow."""
    light = 'drooyw'[step]
    rows = []
    for y in range(12):
        row = ''
        for x in range(12):
            dx, dy = x - 5.5, y - 3.5
            d2 = dx * dx + dy * dy
            if y >= 8 and 4 <= x <= 7:
                c = 'k' if x in (4, 7) or y == 11 else 'g'
            elif d2 <= 2.5 * 2.5:
                c = light
            elif d2 <= 3.5 * 3.5:
                c = 'k'
            elif step >= 3 and d2 <= (3.5 + step - 2) ** 2 and (x + y + step) % 2 == 0:
                c = 'h'
            else:
                c = '.'
            row += c
        rows.append(row)
    return rows


# The beacon sheet in the JSON export of the common pixel-art editors (hash form): frames on a 3 x 2 grid
# counted from the image's top-left, durations in milliseconds, tags with a direction, a pivot slice.
BEACON_DURATIONS = [100, 100, 150, 150, 200, 300]
BEACON_TAGS = [('blink', 0, 3, 'forward'), ('glow', 0, 5, 'pingpong'), ('fade', 2, 5, 'reverse')]


def beacon_sheet(out):
    size, columns, count = 12, 3, len(BEACON_DURATIONS)
    frames = [beacon(i) for i in range(count)]
    rows = []
    for band in range(count // columns):
        for y in range(size):
            rows.append(''.join(frames[band * columns + col][y] for col in range(columns)))
    write_png(os.path.join(out, 'beacon.png'), rows)
    box = '{ "x": %d, "y": %d, "w": %d, "h": %d }'
    entries = []
    for i, duration in enumerate(BEACON_DURATIONS):
        x, y = (i % columns) * size, (i // columns) * size
        entries.append('   "beacon %d.png": {\n' % i +
                       '    "frame": ' + box % (x, y, size, size) + ',\n' +
                       '    "rotated": false,\n' +
                       '    "trimmed": false,\n' +
                       '    "spriteSourceSize": ' + box % (0, 0, size, size) + ',\n' +
                       '    "sourceSize": { "w": %d, "h": %d },\n' % (size, size) +
                       '    "duration": %d\n' % duration +
                       '   }')
    tags = ['   { "name": "%s", "from": %d, "to": %d, "direction": "%s", "color": "#000000ff" }' % t
            for t in BEACON_TAGS]
    text = ('{ "frames": {\n' + ',\n'.join(entries) + '\n },\n' +
            ' "meta": {\n' +
            '  "app": "scripts/make-demo-art.py",\n' +
            '  "version": "1.0",\n' +
            '  "image": "beacon.png",\n' +
            '  "format": "RGBA8888",\n' +
            '  "size": { "w": %d, "h": %d },\n' % (size * columns, size * (count // columns)) +
            '  "scale": "1",\n' +
            '  "frameTags": [\n' + ',\n'.join(tags) + '\n  ],\n' +
            '  "layers": [\n   { "name": "Lamp", "opacity": 255, "blendMode": "normal" }\n  ],\n' +
            '  "slices": [\n   { "name": "foot", "color": "#0000ffff", "keys": [{ "frame": 0, "bounds": ' +
            box % (0, 0, size, size) + ', "pivot": { "x": 6, "y": 12 } }] }\n  ]\n' +
            ' }\n}\n')
    with open(os.path.join(out, 'beacon.json'), 'w', newline='\n') as f:
        f.write(text)


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = b''
    for row in rows:
        assert len(row) == width, (path, row)
        raw += b'\x00' + b''.join(bytes(PALETTE[c]) for c in row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scenes', 'demo', 'art')
    os.makedirs(out, exist_ok=True)
    for name, rows in SPRITES.items():
        write_png(os.path.join(out, name + '.png'), rows)
    write_png(os.path.join(out, 'sky.png'), background_tile())
    write_png(os.path.join(out, 'boss.png'), boss())
    write_png(os.path.join(out, 'boss-angry.png'), boss(eye='r', mouth='w'))
    write_png(os.path.join(out, 'banner.png'), banner())
    write_png(os.path.join(out, 'shield.png'), shield())
    sheets = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scenes', 'sprites', 'art')
    os.makedirs(sheets, exist_ok=True)
    beacon_sheet(sheets)


if __name__ == '__main__':
    main()
