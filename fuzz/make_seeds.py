#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a blank and a ranked
high-score table, a tiny four-channel module, and a few key streams."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(here, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def entry(name, score, minutes, seconds, lines, level):
    padded = (name + "]" * 7)[:7].encode()
    return bytes([7]) + padded + struct.pack("<iBBhB", score, minutes, seconds, lines, level)


blank = b"".join(entry("", 0, 0, 0, 0, 0) for _ in range(10))
ranked = b"".join(entry(n, s, 3, 7, 12, 1) for n, s in zip("ANNA BEN CY DORA ED FAY GUS HAL IDA JO".split(),
                                                        [900, 800, 700, 600, 500, 400, 300, 200, 100, 0]))
# First byte: the file's length (low byte; the next byte's low bit adds 256).
write("high_scores", "blank", bytes([170]) + blank + struct.pack("<i", 1) + b"abc\r")
write("high_scores", "ranked", bytes([170]) + ranked + struct.pack("<i", 650) + b"zz\x08q\r")
write("high_scores", "short", bytes([100]) + blank[:100])

# A module of one pattern: a short square wave played on all four channels.
title = b"seed".ljust(20, b"\0")
samples = b""
for i in range(31):
    if i == 0:
        samples += b"square".ljust(22, b"\0") + struct.pack(">HBBHH", 16, 0, 64, 0, 16)
    else:
        samples += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
orders = bytes([1, 127]) + bytes(128)
pattern = bytearray(1024)
for row in range(0, 64, 4):
    for ch in range(4):
        period = [428, 381, 339, 320][ch]
        pattern[row * 16 + ch * 4:row * 16 + ch * 4 + 4] = bytes([period >> 8, period & 255, 0x10, 0])
pattern[63 * 16:63 * 16 + 4] = bytes([0, 0, 0x0B, 0])  # jump back to order 0
wave = bytes([0x60] * 16 + [0xA0] * 16)
write("module", "tiny.mod", title + samples + orders + b"M.K." + bytes(pattern) + wave)

# Key streams: two bytes a key, a delay then a key (see fuzz_program.cpp).
write("program", "start_a_game", bytes([0x40, 0, 0x40, 0, 0x60, 4, 0x20, 5, 0x20, 6, 0x20, 2, 0xC0, 0]))
write("program", "menu_entries", bytes([0x40, 0, 0x20, 20, 0x20, 0, 0x20, 21, 0x20, 0, 0x20, 20, 0x20, 0]))
write("program", "exit", bytes([0x40, 0, 0x20, 20, 0x20, 0]))

# Replays to play back: the fixtures of real play, and the start fields that
# crashed playback when a file put them out of the game's range (each a
# regression case too). The start begins at offset 28: the seed, the clock's
# four bytes, then the i16 fields in the order of docs/replay-format.md.
fixtures = os.path.join(here, "..", "tests", "fixtures", "replays")
for name in ("drops", "level-time", "long", "ten-minutes"):
    with open(os.path.join(fixtures, name + ".bwreplay"), "rb") as f:
        write("playback", name + ".bwreplay", f.read())
with open(os.path.join(fixtures, "drops.bwreplay"), "rb") as f:
    drops = f.read()
out_of_range = {"block-style": 36, "tile-style": 38, "next-piece": 68, "piece-kind": 102, "piece-rotation": 104}
for field, offset in out_of_range.items():
    for value in (32767, -32768):
        edited = drops[:offset] + struct.pack("<h", value) + drops[offset + 2:]
        write("playback", "%s-%d" % (field, value), edited)
        path = os.path.join(here, "regressions", "playback")
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "%s-%d" % (field, value)), "wb") as f:
            f.write(edited)
