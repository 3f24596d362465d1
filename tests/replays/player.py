#!/usr/bin/env python3
"""A player for blockwell's real window, for recording the replays the tests
verify: it looks at the window as a player's eye does (xdotool and
ImageMagick's import against an X server), finds the well and the falling
piece in the picture, chooses where the piece goes by the usual heuristic
(low and even, no holes, rows completed) and presses the keys a player would.

    player.py WINDOW --name NAME [--pause-after PIECES]
              [--away-after PIECES --away-seconds S] [--drops-only]
              [--no-drop] [--empty-column C] [--delay S] [--start-level L]
              [--pace S] [--stop-after S] [--empty-until ROWS]

It plays from the title: a key, the menu's START LEVEL set by Right presses,
START, then piece after piece until the game is lost, the name, the table;
then it leaves the program by closing the window. The game keeps each game as
a replay in replays/ of its folder.
"""
import argparse
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))


def shapes():
    """The game's own table of pieces: kind -> rotation (1..4) -> four (dx, dy)."""
    text = open(os.path.join(SOURCE, "src", "data", "shapes.cpp")).read()
    table = text[text.index("PieceShapeTable"):]
    table = table[:table.index("};")]
    kinds = []
    for line in table.splitlines():
        rots = re.findall(r"R\(([-\d, ]+)\)", line)
        if len(rots) != 4:
            continue
        kinds.append([[tuple(map(int, r.split(",")))[i:i + 2] for i in range(0, 8, 2)] for r in rots])
    assert len(kinds) == 8, "the table of pieces was not found"
    return kinds


SHAPES = shapes()


class Window:
    def __init__(self, wid):
        self.wid = wid

    def key(self, *names):
        subprocess.run(["xdotool", "key", "--window", self.wid, *names], check=False)

    def picture(self):
        """The window's picture as rows of (r, g, b), and its size."""
        out = subprocess.run(["import", "-silent", "-window", self.wid, "-depth", "8", "ppm:-"],
                             capture_output=True, timeout=10).stdout
        parts = out.split(maxsplit=4)
        w, h = int(parts[1]), int(parts[2])
        return parts[4], w, h

    def game_pixels(self):
        """The 320 x 200 game pixels, sampled at their centres in the 4:3 picture."""
        data, ww, wh = self.picture()
        if ww * 3 >= wh * 4:
            h = wh
            w = min(ww, (wh * 4 + 1) // 3)
        else:
            w = ww
            h = min(wh, (ww * 3 + 2) // 4)
        x0, y0 = (ww - w) // 2, (wh - h) // 2

        def at(x, y):
            wx = x0 + ((2 * x + 1) * w) // 640
            wy = y0 + ((2 * y + 1) * h) // 400
            i = (wy * ww + wx) * 3
            return data[i], data[i + 1], data[i + 2]
        return at


def cells(at):
    """The well's cells as the picture shows them: (column 1..10, row 0..18) not black."""
    full = set()
    for c in range(1, 11):
        for r in range(19):
            if at(10 * c + 93, 10 * r + 3) != (0, 0, 0):
                full.add((c, r))
    return full


def counters(at):
    """The piece counters beside the well: one goes up at every landing but a
    bomb's."""
    # Inside the seven black boxes only: the background around them moves.
    rows = [y for top in (88, 104, 118, 131, 146, 163, 180) for y in range(top, top + 8)]
    return tuple(at(x, y) for y in rows for x in range(48, 77))


def in_a_game(at):
    """The well's walls are there (colour 10, light green in the default palette)."""
    return all(at(95, y) == at(95, 100) and at(95, 100) != (0, 0, 0) for y in (20, 100, 180)) and \
        at(205, 100) == at(95, 100)


def piece_cells(kind, rot, col, row):
    """The cells of a piece whose box stands at column offset col (X / 10) and row (Y / 10)."""
    return {(col + dx + 1, row + dy) for dx, dy in SHAPES[kind][rot - 1]}


def find_piece(falling):
    # The cells of one piece, whatever its kind, rotation and place.
    """The kind, rotation and place of the falling piece's cells; None when they are no piece."""
    n = len(falling)
    for kind in range(8):
        for rot in range(1, 5):
            offsets = SHAPES[kind][rot - 1]
            if len(set(offsets)) != n:
                continue
            c0, r0 = min(falling)
            for dx, dy in offsets:
                col, row = c0 - dx - 1, r0 - dy
                if piece_cells(kind, rot, col, row) == falling:
                    return kind, rot, col, row
    return None


def lands(well, kind, rot, col):
    """Where the piece comes to rest dropped from the top at col, or None."""
    row = 0
    cells_now = piece_cells(kind, rot, col, row)
    if any(c < 1 or c > 10 or (c, r) in well for c, r in cells_now):
        return None
    while True:
        below = {(c, r + 1) for c, r in cells_now}
        if any(r > 18 or (c, r) in well for c, r in below):
            return cells_now
        cells_now = below


def score(well):
    heights = []
    holes = 0
    for c in range(1, 11):
        top = next((r for r in range(19) if (c, r) in well), 19)
        heights.append(19 - top)
        holes += sum(1 for r in range(top, 19) if (c, r) not in well)
    bumps = sum(abs(a - b) for a, b in zip(heights, heights[1:]))
    return -0.51 * sum(heights) - 0.36 * holes - 0.18 * bumps


def height(well):
    """How high the stack stands, in rows."""
    return 19 - min((r for _, r in well), default=19)


def clear(well):
    full = [r for r in range(19) if all((c, r) in well for c in range(1, 11))]
    if not full:
        return well, 0
    kept = set()
    for c, r in well:
        if r in full:
            continue
        kept.add((c, r + sum(1 for f in full if f > r)))
    return kept, len(full)


def plan(well, kind, drops_only, empty_column=0):
    """The rotation and column offset of the best place for the piece (none
    in empty_column, so that no row is ever completed)."""
    if drops_only:
        return 1, None
    best = None
    for rot in range(1, 5):
        for col in range(-3, 11):
            rest = lands(well, kind, rot, col)
            if rest is None or any(c == empty_column for c, _ in rest):
                continue
            after, lines = clear(well | rest)
            value = score(after) + 0.76 * lines
            if best is None or value > best[0]:
                best = (value, rot, col)
    return (best[1], best[2]) if best else (1, None)


def wait_for(window, test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        at = window.game_pixels()
        if test(at):
            return at
        time.sleep(0.05)
    return None


def groups(everything):
    """The cells in groups of neighbours (left, right, up, down)."""
    left = set(everything)
    out = []
    while left:
        todo = [left.pop()]
        group = set(todo)
        while todo:
            c, r = todo.pop()
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n in left:
                    left.discard(n)
                    group.add(n)
                    todo.append(n)
        out.append(group)
    return out


def falling(everything, kind=None):
    """The falling piece as the picture shows it: the highest group of cells
    that is one piece (of the given kind) with room below it, and the well
    without it; (None, everything) when there is none. A piece touching the
    stack has landed or is about to, and is taken for the well."""
    best = None
    for group in groups(everything):
        found = find_piece(group)
        if not found or (kind is not None and found[0] != kind):
            continue
        # A lone cell is a bomb only as it comes in: lower down it is one of
        # the well's own, left standing by RANDOMIZE or a cleared row.
        if len(group) == 1 and kind is None and min(r for _, r in group) > 2:
            continue
        if all((c, r + 1) not in everything - group and r < 18 for c, r in group if (c, r + 1) not in group):
            top = min(r for _, r in group)
            if best is None or top < best[0]:
                best = (top, found, group)
    if best is None:
        return None, everything
    return best[1], everything - best[2]


def play(window, args):
    # The title, then the menu: START LEVEL (the pointer's third entry down) raised.
    time.sleep(2)
    window.key("space")
    time.sleep(1.5)
    if args.start_level:
        for _ in range(3):
            window.key("Down")
            time.sleep(0.15)
        for _ in range(args.start_level):
            window.key("Right")
            time.sleep(0.15)
        for _ in range(3):
            window.key("Up")
            time.sleep(0.15)
    window.key("Return")
    if not wait_for(window, in_a_game, 10):
        sys.exit("player: the game screen did not come")
    time.sleep(3.2)  # the screen's opening
    started = time.time()
    pieces = 0
    while True:
        # The next piece, wherever it has fallen to by now.
        found = None
        end = time.time() + 30
        while time.time() < end:
            at = window.game_pixels()
            if not in_a_game(at):
                break
            found, well = falling(cells(at))
            if found:
                break
            if os.environ.get("PLAYER_DEBUG"):
                print(f"{time.time() - started:7.2f} no piece in {sorted(cells(at))}", file=sys.stderr)
            time.sleep(0.03)
        if not found:
            break
        seen = time.time()
        if os.environ.get("PLAYER_DEBUG"):
            print(f"{seen - started:7.2f} piece {found}", file=sys.stderr)
        # Past --stop-after the player gives up: each piece falls where it
        # enters, and the well soon fills.
        given_up = args.stop_after and seen - started > args.stop_after
        if args.delay:
            # A slower player: the piece falls meanwhile.
            time.sleep(args.delay)
            moved, rest = falling(cells(window.game_pixels()), found[0])
            if moved:
                found, well = moved, rest
        kind, rot, col, row = found
        keep_empty = args.empty_column
        if keep_empty and args.empty_until and height(well) >= args.empty_until:
            keep_empty = 0
        target_rot, target_col = plan(well, kind, args.drops_only, keep_empty)
        if given_up:
            target_rot, target_col = rot, None
        counted = counters(window.game_pixels())
        for _ in range((target_rot - rot) % 4):
            window.key("Up")
        # Closed loop: the piece as it stands now, moved one column at a time.
        for _ in range(14):
            everything = cells(window.game_pixels())
            # The well is as it was when the piece came until it lands; a
            # piece beside the stack is no group of its own.
            now = find_piece(everything - well)
            if not now or now[0] != kind:
                now, _ = falling(everything, kind)
            if not now or target_col is None or now[2] == target_col:
                break
            window.key("Right" if now[2] < target_col else "Left")
        pieces += 1
        if os.environ.get("PLAYER_DEBUG"):
            print(f"{time.time() - started:7.2f}   wanted rot {target_rot} col {target_col}, got {now}", file=sys.stderr)
        if args.pause_after and pieces == args.pause_after:
            window.key("Escape")
            time.sleep(3)
            window.key("x")
        if args.away_after and pieces == args.away_after:
            subprocess.run(["xdotool", "windowminimize", window.wid], check=False)
            time.sleep(args.away_seconds)
            subprocess.run(["xdotool", "windowactivate", "--sync", window.wid], check=False)
            time.sleep(0.5)
        landed = False
        # An unhurried player drops a piece only once --pace seconds have
        # gone since it came, unless it has landed by itself meanwhile.
        while args.pace and time.time() < seen + args.pace:
            at = window.game_pixels()
            if not in_a_game(at) or counters(at) != counted:
                landed = True
                break
            time.sleep(0.05)
        if not args.no_drop and not given_up and not landed:
            window.key("2")
        # The piece lands where it was dropped (or where it fell): a counter
        # goes up (a bomb counts for none).
        end = time.time() + (2 if not args.no_drop and not given_up else 40)
        while time.time() < end:
            at = window.game_pixels()
            if not in_a_game(at) or counters(at) != counted:
                break
            time.sleep(0.02)

    # The lost game: the curtain, then the name entry (when the score earns a
    # place), the table.
    time.sleep(3)
    # Keys pressed as the game was lost may have reached the name entry as
    # letters: they go first.
    window.key(*["BackSpace"] * 7, *list(args.name))
    window.key("Return")
    time.sleep(2)
    window.key("Return")
    time.sleep(1)
    return pieces


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("window")
    parser.add_argument("--name", default="BOT")
    parser.add_argument("--start-level", type=int, default=0)
    parser.add_argument("--pause-after", type=int, default=0)
    parser.add_argument("--away-after", type=int, default=0)
    parser.add_argument("--away-seconds", type=float, default=5)
    parser.add_argument("--drops-only", action="store_true")
    parser.add_argument("--no-drop", action="store_true", help="steer, then let the piece fall by itself")
    parser.add_argument("--delay", type=float, default=0, help="seconds to look at each piece before moving it")
    parser.add_argument("--pace", type=float, default=0, help="seconds from a piece's coming to its drop")
    parser.add_argument("--stop-after", type=float, default=0, help="seconds of play after which no piece is steered")
    parser.add_argument("--empty-until", type=int, default=0,
                        help="keep --empty-column empty only until the stack stands this many rows high")
    parser.add_argument("--empty-column", type=int, default=0, help="never fill this column: no row completes")
    args = parser.parse_args()
    pieces = play(Window(args.window), args)
    print(f"player: {pieces} pieces")


if __name__ == "__main__":
    main()
