#!/usr/bin/env python3
"""Reads replay files by docs/replay-format.md alone, as another program
would, and tells what each game holds: its keys, the pause (Esc), the spans
the window was put away, the special items on the well, the bombs (the
falling piece's kind at a checkpoint is not kept, so the next piece's bomb
is read from the keys' effect: the bomb counts for no kind), the levels,
its length and its footer.

    describe.py FILE...
"""
import struct
import sys

ITEMS = ["CLEAR", "UPLEVEL", "SLOWDOWN", "MORE TIME", "BOMB", "POINTS", "SPEEDUP", "STAIRCASE", "RANDOMIZE"]


def describe(path):
    data = open(path, "rb").read()
    if data[:8] != b"BWREPLAY":
        return f"{path}: not a replay"
    fmt, start_size, events, checkpoints, end_pass, footer_size = struct.unpack_from("<HHIIII", data, 8)
    at = 28 + start_size
    keys = escapes = held = clocks = 0
    held_ms = 0
    pass_no = 0
    for _ in range(events):
        kind = data[at]
        if kind == 0:
            pass_no += struct.unpack_from("<I", data, at + 1)[0]
            at += 5
            continue
        pass_no += struct.unpack_from("<H", data, at + 1)[0]
        if kind == 1:
            keys += 1
            escapes += data[at + 3] == 27
            at += 4
        elif kind == 2:
            clocks += 1
            at += 7
        elif kind == 3:
            held += 1
            held_ms += struct.unpack_from("<I", data, at + 3)[0]
            at += 7
        else:
            return f"{path}: an event of kind {kind}"
    specials = set()
    levels = set()
    tick = 0
    for _ in range(checkpoints):
        delta, score = struct.unpack_from("<Ii", data, at)
        fields = struct.unpack_from("<9h", data, at + 8)
        tick += delta
        levels.add(fields[1])
        if fields[7] >= 0:
            specials.add(fields[7])
        at += 34
    footer = data[at:at + footer_size].decode()
    figures = dict(line.split(": ", 1) for line in footer.splitlines()[1:] if ": " in line)
    names = ", ".join(ITEMS[k - 1] if 1 <= k <= 9 else str(k) for k in sorted(specials))
    return (f"{path}: format {fmt}, {tick} ticks ({tick * 55 // 60000}:{tick * 55 // 1000 % 60:02d}), "
            f"{end_pass} passes; {keys} keys ({escapes} Esc), {clocks} clock readings, "
            f"{held} times put away ({held_ms / 1000:.1f} s); levels {min(levels)}..{max(levels)}; "
            f"special items: {names or 'none'}; finished {figures.get('finished')}, score {figures.get('score')}, "
            f"lines {figures.get('lines')}, time {figures.get('time')}, name {figures.get('name') or '(none)'}")


if __name__ == "__main__":
    for p in sys.argv[1:]:
        print(describe(p))
