# Writes the high-score table a docs/screens script comes with: its
# SCRIPT.table lists one game a line (name score minutes:seconds lines
# level), which go into a 170-byte his.dat as the game keeps it.
#
# Usage: python3 scripts/lib/screen_table.py SCRIPT.table his.dat
import struct
import sys

rows = [l.split() for l in open(sys.argv[1]) if l.strip() and not l.startswith("#")]
with open(sys.argv[2], "wb") as out:
    for name, score, clock, lines, level in rows:
        minutes, seconds = map(int, clock.split(":"))
        out.write(bytes([len(name)]) + (name + "]" * 7)[:7].encode()
                  + struct.pack("<iBBhB", int(score), minutes, seconds, int(lines), int(level)))
