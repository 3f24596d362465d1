#!/usr/bin/env python3
"""Draws the title lettering and writes src/data/title_logo.cpp.

The letters are designed as filled shapes on the 30 x 288 grid. The outline
is the shape's edge; the title fills the inside row by row, flipping only
after a one-cell outline run, so wherever a horizontal stroke carries on
from a vertical stroke on the same row (a step in the edge) the outline gets
a one-cell gap there and a dot that closes it after the fill. The script
checks the fill of every row before it writes anything.

    python3 tools/draw-logo/draw_logo.py               picture on the terminal
    python3 tools/draw-logo/draw_logo.py --ppm         and /tmp/logo.ppm, scaled
    python3 tools/draw-logo/draw_logo.py src/data/title_logo.cpp
"""
import sys

ROWS, COLS = 30, 288


class Letter:
    def __init__(self, width):
        self.w = width
        self.g = [[0] * width for _ in range(ROWS)]

    def rect(self, x0, x1, y0, y1, v=1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.g[y][x] = v

    def slant(self, y0, y1, l0, r0, l1, r1, v=1):
        """Fills rows y0..y1 between edges running from (l0, r0) to (l1, r1)."""
        for y in range(y0, y1 + 1):
            t = 0 if y1 == y0 else (y - y0) / (y1 - y0)
            l = int(round(l0 + (l1 - l0) * t))
            r = int(round(r0 + (r1 - r0) * t))
            for x in range(max(l, 0), min(r, self.w - 1) + 1):
                self.g[y][x] = v

    def cut(self, corner, n, y_top=0, y_bot=ROWS - 1, x_left=0, x_right=None, v=0):
        """Cuts a 45-degree corner of n cells off the box given (v=1 rounds
        off the corner of a counter instead)."""
        if x_right is None:
            x_right = self.w - 1
        for i in range(n):
            for j in range(n - i):
                if corner == 'tl':
                    self.g[y_top + i][x_left + j] = v
                elif corner == 'tr':
                    self.g[y_top + i][x_right - j] = v
                elif corner == 'bl':
                    self.g[y_bot - i][x_left + j] = v
                elif corner == 'br':
                    self.g[y_bot - i][x_right - j] = v


S = 8   # vertical stroke, outline included
T = 7   # horizontal bar
P = 3   # how far a slab serif stands out from its stem
H = 4   # how tall a slab serif is


def serifs(L, x0, left=True, right=False, top=True, bottom=True):
    """Slab serifs on the stem whose left edge is x0."""
    for y0, y1, on in ((0, H - 1, top), (ROWS - H, ROWS - 1, bottom)):
        if not on:
            continue
        if left:
            L.rect(x0 - P, x0, y0, y1)
        if right:
            L.rect(x0 + S - 1, x0 + S - 1 + P, y0, y1)


def letter_b():
    L = Letter(31)
    x0 = P
    L.rect(x0, 28, 0, 15)
    L.cut('tr', 6, 0, 15, x0, 28)
    L.cut('br', 5, 0, 15, x0, 28)
    L.rect(x0, 30, 14, 29)
    L.cut('tr', 5, 14, 29, x0, 30)
    L.cut('br', 6, 14, 29, x0, 30)
    serifs(L, x0)
    # counters
    L.rect(x0 + S, 20, T, 11, 0)
    L.cut('tr', 1, T, 11, x0 + S, 20, 1)
    L.cut('br', 1, T, 11, x0 + S, 20, 1)
    L.rect(x0 + S, 22, 18, 22, 0)
    L.cut('tr', 1, 18, 22, x0 + S, 22, 1)
    L.cut('br', 1, 18, 22, x0 + S, 22, 1)
    return L


def letter_l():
    L = Letter(26)
    x0 = P
    L.rect(x0, x0 + S - 1, 0, 29)
    L.rect(x0, 25, 29 - T + 1, 29)
    serifs(L, x0, right=True, bottom=True)
    return L


def letter_o():
    L = Letter(30)
    L.rect(0, 29, 0, 29)
    for c in ('tl', 'tr', 'bl', 'br'):
        L.cut(c, 8)
    L.rect(S, 29 - S, T, 29 - T, 0)
    for c in ('tl', 'tr', 'bl', 'br'):
        L.cut(c, 2, T, 29 - T, S, 29 - S, 1)
    return L


def letter_c():
    L = Letter(29)
    L.rect(0, 28, 0, 29)
    for c in ('tl', 'tr', 'bl', 'br'):
        L.cut(c, 8)
    L.rect(S, 28, T, 29 - T, 0)
    L.cut('tl', 2, T, 29 - T, S, 28, 1)
    L.cut('bl', 2, T, 29 - T, S, 28, 1)
    # beaks on both terminals
    L.rect(21, 27, T, T + 3)
    L.cut('br', 2, T, T + 3, 21, 27)
    L.rect(21, 27, 29 - T - 3, 29 - T)
    L.cut('tr', 2, 29 - T - 3, 29 - T, 21, 27)
    return L


def letter_k():
    L = Letter(31)
    x0 = P
    L.rect(x0, x0 + S - 1, 0, 29)
    serifs(L, x0)
    # upper arm to the top right, lower arm to the bottom right
    L.slant(0, 15, 18, 30, 3, 15)
    L.slant(14, 29, 3, 15, 18, 30)
    return L


def letter_w():
    L = Letter(42)
    L.slant(0, 29, 0, 8, 6, 15)
    L.slant(5, 29, 17, 24, 11, 19)
    L.slant(5, 29, 17, 24, 22, 30)
    L.slant(0, 29, 33, 41, 26, 35)
    return L


def letter_e():
    L = Letter(27)
    x0 = P
    L.rect(x0, x0 + S - 1, 0, 29)
    L.rect(x0, 26, 0, T - 1)
    L.rect(x0, 23, 12, 17)
    L.rect(x0, 26, 29 - T + 1, 29)
    serifs(L, x0)
    return L


def build():
    letters = [letter_b(), letter_l(), letter_o(), letter_c(), letter_k(),
               letter_w(), letter_e(), letter_l(), letter_l()]
    total = sum(l.w for l in letters)
    space = (COLS - 4 - total) // (len(letters) - 1)
    left = 1 + (COLS - total - space * (len(letters) - 1)) // 2
    F = [[0] * (COLS + 2) for _ in range(ROWS)]  # columns 1..288, 0 and 289 spare
    x = left
    spans = []
    for l in letters:
        for y in range(ROWS):
            for i in range(l.w):
                if l.g[y][i]:
                    F[y][x + i] = 1
        spans.append((x, x + l.w - 1))
        x += l.w + space
    return F, spans


def filled(F, x, y):
    return 0 <= y < ROWS and 1 <= x <= COLS and F[y][x] == 1


def row_fill(cells):
    """The title's fill rule over cells[1..288]: 'O', 'I' or '.' per cell."""
    out = [None] * (COLS + 1)
    inside, previous = True, 'single'
    for c in range(1, COLS + 1):
        if cells[c]:
            out[c] = 'O'
            previous = 'single' if previous == 'bg' else 'wide'
        else:
            if previous == 'single':
                inside = not inside
            out[c] = 'I' if inside else '.'
            previous = 'bg'
    return out


def outline(F):
    O = [[0] * (COLS + 2) for _ in range(ROWS)]
    for y in range(ROWS):
        for x in range(1, COLS + 1):
            if F[y][x] and not all(filled(F, x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                O[y][x] = 1
    return O


def corner(F, x, y):
    return F[y][x] and not all(filled(F, x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def want(F, O, y):
    return [None] + ['O' if O[y][c] else ('I' if F[y][c] else '.') for c in range(1, COLS + 1)]


def row_ok(F, O, gaps, y):
    got = row_fill(O[y])
    w = want(F, O, y)
    return all(got[c] == w[c] for c in range(1, COLS + 1) if (c, y) not in gaps)


def design():
    F, spans = build()
    for y in range(ROWS):
        assert not F[y][1] and not F[y][COLS], 'the first and last columns stay clear'
    O = outline(F)
    gaps = set()
    problems = []
    for y in range(ROWS):
        c = 1
        while c <= COLS:
            if not O[y][c]:
                c += 1
                continue
            s = c
            while c <= COLS and O[y][c]:
                c += 1
            e = c - 1
            left_in, right_in = bool(F[y][s - 1]), bool(F[y][e + 1])
            if s == e:
                if left_in == right_in and corner(F, s - 1, y) and corner(F, s + 1, y):
                    # The tip of a notch: widen the run under it to its corners.
                    O[y][s - 1] = O[y][s + 1] = 1
                    c = s + 2
                elif left_in == right_in:
                    problems.append(f'one-cell run with the same side both ways at row {y}, column {s}')
            elif left_in != right_in:
                # A step in the edge: carry the vertical stroke into this row
                # and leave a gap beside it.
                if e - s + 1 < 3:
                    problems.append(f'step too short at row {y}, columns {s}..{e}')
                elif left_in:
                    assert corner(F, s - 1, y)
                    O[y][s - 1] = 1
                    O[y][s] = 0
                    gaps.add((s, y))
                else:
                    assert corner(F, e + 1, y)
                    O[y][e + 1] = 1
                    O[y][e] = 0
                    gaps.add((e, y))
                    c = e + 2
    # Close the remaining inner corners (the counters) wherever the fill
    # of the row stays right.
    for y in range(ROWS):
        for x in range(1, COLS + 1):
            if corner(F, x, y) and not O[y][x] and (x, y) not in gaps:
                O[y][x] = 1
                if not row_ok(F, O, gaps, y):
                    O[y][x] = 0
    for y in range(ROWS):
        if not row_ok(F, O, gaps, y):
            problems.append(f'row {y} fills wrongly')
    for (x, y) in gaps:
        assert O[y][x - 1] and O[y][x + 1] and not O[y][x]
    return F, O, gaps, spans, problems


def picture(F, O, gaps):
    lines = []
    for y in range(ROWS):
        got = row_fill(O[y])
        s = ''
        for c in range(1, COLS + 1):
            if (c, y) in gaps:
                s += '+'
            elif O[y][c]:
                s += '#'
            elif got[c] == 'I':
                s += ':'
            else:
                s += ' '
        lines.append(s.rstrip())
    return lines


def emit(O, gaps, path):
    dots = sorted(gaps)
    with open(path, 'w') as f:
        f.write('// clang-format off\n')
        f.write('// The title lettering, drawn by tools/draw-logo/draw_logo.py; this table\n')
        f.write('// is the master copy. The picture below shows it filled: # outline,\n')
        f.write('// : inside, + a corner gap that a dot closes after the fill.\n//\n')
        for line in picture(None, O, gaps):
            f.write('//  ' + line + '\n' if line else '//\n')
        f.write('#include "data/title_logo.h"\n\n')
        f.write('const uint8_t TitleLogo[30][289] = {\n')
        for y in range(ROWS):
            f.write('    {0, ' + ','.join(str(O[y][c]) for c in range(1, COLS + 1)) + '},\n')
        f.write('};\n\n')
        f.write('// Dot n at screen (x, y): logo column x - 10, row y - 50.\n')
        f.write('const int16_t TitleDotX[TitleDotCount + 1] = {0, ' + ', '.join(str(x + 10) for x, _ in dots) + '};\n')
        f.write('const uint8_t TitleDotY[TitleDotCount + 1] = {0, ' + ', '.join(str(y + 50) for _, y in dots) + '};\n')


def write_ppm(O, gaps, path, scale=4):
    rows = []
    for y in range(ROWS):
        got = row_fill(O[y])
        row = []
        for c in range(1, COLS + 1):
            if (c, y) in gaps:
                px = (255, 40, 40)
            elif O[y][c]:
                px = (40, 60, 200)
            elif got[c] == 'I':
                px = (230, 200 - 4 * y, 60 + 5 * y)
            else:
                px = (0, 0, 0)
            row.append(px)
        rows.append(row)
    with open(path, 'wb') as f:
        f.write(b'P6 %d %d 255\n' % (COLS * scale, ROWS * scale))
        for row in rows:
            line = b''.join(bytes(px) * scale for px in row)
            f.write(line * scale)


def main():
    F, O, gaps, spans, problems = design()
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    if '--preview' in sys.argv or not args:
        for line in picture(F, O, gaps):
            print(line)
        print(len(gaps), 'gaps; letters at', spans)
    for p in problems:
        print(p)
    if '--ppm' in sys.argv:
        write_ppm(O, gaps, '/tmp/logo.ppm')
    if args:
        assert not problems
        assert len(gaps) == 22, f'{len(gaps)} gaps, the title has room for 22 dots'
        emit(O, gaps, args[0])


main()
