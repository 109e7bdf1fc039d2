#!/usr/bin/env python3
"""Writes the seed corpus of every harness, and the scene dictionary, from the project's own files.

Usage: make-corpus.py OUT [--shmup BUILT_RUNNER] [--ogg-seeds BUILT_TOOL]

OUT/<harness>/ gets the seeds: the demo level's scenes, input script, art, music and patterns; the scene
files, scripts and patterns written inline in tests/; and small generated WAV, PNG and settings files that
cover each format variant the readers accept. OUT/scene.dict is fuzzing/scene.dict plus every type and
field name the runner lists. Seeds are named by content hash, so reruns are stable.
"""
import argparse
import hashlib
import pathlib
import re
import struct
import subprocess
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEMO = ROOT / "scenes" / "demo"
# Seeds above a harness's input limit would be cut by the fuzzer anyway.
MAX_BYTES = {"Scene": 16384, "InputScript": 4096, "Wav": 8192, "Ogg": 16384, "Png": 16384,
             "KeyValueStore": 4096, "BulletPattern": 8192}


def put(out, harness, data):
    if isinstance(data, str):
        data = data.encode()
    if len(data) > MAX_BYTES[harness]:
        data = data[:MAX_BYTES[harness]]
    folder = out / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def raw_strings():
    """Every raw string literal written in the tests' sources."""
    pattern = re.compile(r'R"([^()\\\s]{0,16})\((.*?)\)\1"', re.S)
    for source in sorted((ROOT / "tests").rglob("*.cpp")):
        for m in pattern.finditer(source.read_text(errors="replace")):
            yield m.group(2)


INPUT_LINE = re.compile(r"^\s*\S+\s+(key|load|call)\b")


def looks_like_input_script(text):
    lines = [l for l in text.splitlines() if l.strip() and not l.lstrip().startswith("#")]
    return bool(lines) and all(INPUT_LINE.match(l) for l in lines)


def wav(channels, rate, bits, fmt, frames, extensible=False):
    """A RIFF WAVE file of a short ramp in the given sample format (fmt 1 PCM, 3 float)."""
    samples = bytearray()
    for i in range(frames * channels):
        v = ((i * 37) % 200 - 100) / 100.0
        if fmt == 3:
            samples += struct.pack("<f" if bits == 32 else "<d", v)
        elif bits == 8:
            samples += bytes([int(128 + 127 * v)])
        else:
            samples += int(v * (2 ** (bits - 1) - 1)).to_bytes(bits // 8, "little", signed=True)
    block = channels * bits // 8
    if extensible:
        sub = struct.pack("<H", fmt) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        body = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * block, block, bits, 22, bits, 0) + sub
    else:
        body = struct.pack("<HHIIHH", fmt, channels, rate, rate * block, block, bits)
    chunks = b"fmt " + struct.pack("<I", len(body)) + body
    if frames % 2:
        chunks += b"LIST" + struct.pack("<I", 4) + b"INFO"  # an extra chunk readers must skip
    chunks += b"data" + struct.pack("<I", len(samples)) + bytes(samples)
    if len(samples) % 2:
        chunks += b"\x00"
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def png(width, height, color_type, depth, palette=False):
    """A PNG of a small gradient in the given colour type and bit depth (not interlaced)."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    rows = bytearray()
    for y in range(height):
        rows.append(y % 5)  # every filter type
        bits = []
        for x in range(width):
            for c in range(channels):
                bits.append(((x * 7 + y * 13 + c * 29) % (2 ** depth if color_type != 3 else 4)))
        if depth < 8:
            packed, acc, n = bytearray(), 0, 0
            for b in bits:
                acc = (acc << depth) | b
                n += depth
                if n == 8:
                    packed.append(acc)
                    acc, n = 0, 0
            if n:
                packed.append(acc << (8 - n))
            rows += packed
        else:
            for b in bits:
                rows += b.to_bytes(depth // 8, "big")

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0))
    if color_type == 3:
        data += chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255]))
        data += chunk(b"tRNS", bytes([0, 128]))
    return data + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b"")


def scene_dictionary(shmup):
    lines = (ROOT / "fuzzing" / "scene.dict").read_text().splitlines()
    if shmup:
        listing = subprocess.run([shmup, "--list-types"], check=True, capture_output=True, text=True).stdout
        names = set(re.findall(r"^(\w+) \(", listing, re.M)) | set(re.findall(r"^  (\w+): ", listing, re.M))
        lines += ['"\\"%s\\""' % n for n in sorted(names)]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--shmup", help="built runner, for the type and field names of the scene dictionary")
    parser.add_argument("--ogg-seeds", help="built fuzz_make_ogg_seeds")
    args = parser.parse_args()
    out = args.out
    out.mkdir(parents=True, exist_ok=True)

    for f in sorted(DEMO.glob("*.json")):
        put(out, "Scene", f.read_bytes())
    put(out, "InputScript", (DEMO / "demo.input").read_bytes())
    for f in sorted(DEMO.rglob("*.png")):
        put(out, "Png", f.read_bytes())
    for f in sorted(DEMO.rglob("*.xml")):
        put(out, "BulletPattern", f.read_bytes())
    theme = (DEMO / "music" / "theme.wav").read_bytes()
    put(out, "Wav", theme[:44] + theme[44:44 + 2000])  # the header, then a cut data chunk

    for text in raw_strings():
        stripped = text.lstrip()
        if "<bulletml" in text:
            put(out, "BulletPattern", text)
        elif stripped.startswith("{") or (stripped.startswith("//") and '"objects"' in text):
            put(out, "Scene", text)
        elif looks_like_input_script(text):
            put(out, "InputScript", text)

    for channels, rate, bits, fmt, frames, ext in [(1, 8000, 8, 1, 50, False), (2, 44100, 16, 1, 40, False),
                                                   (1, 22050, 24, 1, 33, False), (2, 48000, 32, 1, 20, False),
                                                   (1, 16000, 32, 3, 25, False), (2, 8000, 64, 3, 10, False),
                                                   (2, 44100, 16, 1, 21, True), (1, 48000, 32, 3, 12, True)]:
        put(out, "Wav", wav(channels, rate, bits, fmt, frames, ext))
    for w, h, ct, depth in [(3, 2, 0, 1), (5, 3, 0, 4), (4, 4, 0, 8), (3, 3, 0, 16), (4, 2, 2, 8), (2, 2, 2, 16),
                            (6, 3, 3, 2), (4, 4, 3, 8), (3, 2, 4, 8), (2, 3, 4, 16), (4, 3, 6, 8), (2, 2, 6, 16)]:
        put(out, "Png", png(w, h, ct, depth))

    for text in ["volume=0.8\nname=Player One\n", "a\\eb=c\\nd\\\\e\r\nlast=\\r\n", "no equals sign\n\nk=\n=v\n",
                 "FotaroAudioData=FotaroRecording_2017-12-18_00.39.12/events.json\n"]:
        put(out, "KeyValueStore", text)
    put(out, "InputScript", "# comment\n\n1 key space\n2 key left shift\n3 load wave.json\n"
                            "4 call bakReplayKit.ShareIt Menu\n5 key F12\r\n")

    if args.ogg_seeds:
        folder = out / "Ogg"
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run([args.ogg_seeds, str(folder)], check=True)
    (out / "scene.dict").write_text(scene_dictionary(args.shmup))

    for harness in MAX_BYTES:
        count = len(list((out / harness).glob("*"))) if (out / harness).is_dir() else 0
        print(f"{harness}: {count} seeds")
        if count == 0:
            sys.exit(f"no seeds for {harness}")


if __name__ == "__main__":
    main()
