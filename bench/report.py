#!/usr/bin/env python3
"""Puts the figures of bench/run.sh beside their targets, prints the table
and writes it to RESULTS.md with the machine it was measured on.

Usage: report.py FIGURES STARTUP KEYS_TRACE PATHS RESULTS_MD
"""
import os
import platform
import statistics
import subprocess
import sys

SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT = 79, 80


def read_figures(path):
    figures = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            try:
                figures[parts[0]] = float(parts[1])
            except ValueError:
                pass
    return figures


def read_startup(path):
    runs = {"blockwell": [], "ltris": []}
    if os.path.exists(path):
        for line in open(path):
            name, first, window, frame = line.split()
            runs[name].append((int(first) / 1000, int(window) / 1000, int(frame) / 1000))
    return runs


def key_latencies(path):
    """Each sideways key, matched to the first present after it that changed
    the picture: from the SDL key event to the end of that present, in ms."""
    keys, presents = [], []
    if not os.path.exists(path):
        return []
    for line in open(path):
        p = line.split()
        if p[0] == "key" and int(p[4]) in (SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT):
            # The event's own SDL timestamp, and how long before it was handled.
            keys.append(int(p[1]) - (int(p[3]) - int(p[2])) * 1000)
        elif p[0] == "present":
            presents.append(int(p[1]))
    out = []
    j = 0
    for k in keys:
        while j < len(presents) and presents[j] < k:
            j += 1
        if j < len(presents):
            out.append((presents[j] - k) / 1000)
    return out


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(p / 100 * (len(v) - 1) + 0.5))]


def machine():
    cpu = "unknown"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = os.getloadavg()[0]
    return os.cpu_count(), cpu, platform.release(), load


BETWEEN_RUNS = "## Between runs"


def main():
    f = read_figures(sys.argv[1])
    startup = read_startup(sys.argv[2])
    latencies = key_latencies(sys.argv[3])
    rows = []  # (figure, value, target, met, ratio)

    def row(name, value, target, met, ratio="—"):
        rows.append((name, value, target, "yes" if met else "**no**", ratio))

    def sched(key):
        v = f.get(key.replace("_cpu", "_sched_cpu"), float("nan"))
        return f" (scheduler's count {v:.2f} %)"

    paths = {}
    if os.path.exists(sys.argv[4]):
        for line in open(sys.argv[4]):
            p = line.split()
            if len(p) == 2:
                paths[p[0]] = p[1]
    chosen = paths.get("path", "?")

    nan = float("nan")
    lt_total = f.get("ltris_menu_total_cpu", nan)
    rows.append(("ltris + X server, ltris at its menu (reference)",
                 f"{lt_total:.2f} % of a core (ltris {f.get('ltris_menu_cpu', nan):.2f} %, "
                 f"server {f.get('ltris_menu_xserver_cpu', nan):.2f} %)", "—", "—", "1"))
    for prefix, label in (("", f"the machine's choice: {chosen}"), ("renderer_", "renderer, forced")):
        for key, place in (("game", "a game waiting for keys"), ("menu", "options menu"), ("title", "title")):
            k = prefix + key
            total, own, server = f.get(k + "_total_cpu", nan), f.get(k + "_cpu", nan), f.get(k + "_xserver_cpu", nan)
            sched = f.get(k + "_sched_cpu", nan)
            value = (f"{total:.2f} % of a core (game {own:.2f} %, scheduler's count {sched:.2f} %; "
                     f"server {server:.2f} %)")
            name = f"game + X server, {place} ({label})"
            if prefix == "" and key in ("game", "menu"):
                target = f"≤ ½ of ltris + server ({lt_total / 2:.2f} %), aim ¼ ({lt_total / 4:.2f} %)"
                row(name, value, target, total <= lt_total / 2, f"{total / lt_total:.2f}")
            else:
                rows.append((name, value, "(for comparison)", "—", f"{total / lt_total:.2f}"))

    on = [f.get(f"replays_on_{n}_total_cpu", nan) for n in (1, 2)]
    off = [f.get(f"replays_off_{n}_total_cpu", nan) for n in (1, 2)]
    rows.append(("game + X server, a game waiting for keys, kept as a replay and not (two runs each, alternating)",
                 f"kept {on[0]:.2f} % and {on[1]:.2f} %, not kept {off[0]:.2f} % and {off[1]:.2f} % of a core",
                 "recording costs nothing measurable", "—", f"{(on[0] + on[1]) / (off[0] + off[1]):.2f} kept to not"))

    for prefix, label in (("", chosen), ("renderer_", "renderer, forced")):
        for kind, what in (("whole", "every pixel changed"), ("piece", "a piece's rows changed"),
                           ("turn", "the game screen's colour cycle turned")):
            k = f"{prefix}present_{kind}"
            m, p99, cpu = f.get(k + "_mean", nan), f.get(k + "_p99", nan), f.get(k + "_cpu_mean", nan)
            server = f.get(k + "_xserver_ms", nan)
            rows.append((f"one present, 960 x 720, {what} ({label})",
                         f"wall mean {m:.3f} ms, p99 {p99:.3f} ms; processor time: game {cpu:.3f} ms + "
                         f"server {server:.3f} ms = {cpu + server:.3f} ms", "(for comparison)", "—", "—"))

    if latencies:
        p99 = percentile(latencies, 99)
        row(f"key to screen, {len(latencies)} sideways moves",
            f"p50 {statistics.median(latencies):.2f} ms, p99 {p99:.2f} ms, max {max(latencies):.2f} ms",
            "p99 < 16 ms", p99 < 16 and len(latencies) >= 190)
    else:
        row("key to screen", "no keys in the trace", "p99 < 16 ms", False)

    for ms in (1, 2, 5, 22, 45):
        p99 = f.get(f"wait{ms}_p99_over", float("nan"))
        low = f.get(f"wait{ms}_min_over", float("nan"))
        high = f.get(f"wait{ms}_max_over", float("nan"))
        bare = f.get(f"sleep{ms}_p99_over", float("nan"))
        row(f"WaitMilliseconds({ms}), 200 times", f"over: p99 {p99:.3f} ms, least {low:.3f} ms, most {high:.3f} ms",
            "p99 ≤ 1 ms over, none short", p99 <= 1 and low >= 0,
            f"{p99 / bare:.2f} to the machine's own sleep (p99 {bare:.3f} ms over)")

    for key, label, want in (("game_screen_opening", "game screen's opening", 200 * 7 + 50 * 25 + 21 * 15),
                             ("top_out_fill", "top-out fill", 19 * 45),
                             ("title_first_sweep", "title's first sweep", 24 * 22 + 24 * 15)):
        v = f.get(key, float("nan"))
        row(label, f"{v:.1f} ms ({(v / want - 1) * 100:+.2f} %)", f"{want} ms ± 3 %", abs(v / want - 1) <= 0.03)

    pace = f.get("pace_100_ticks", float("nan"))
    row("game pace, 100 ticks", f"{pace / 1000:.3f} s ({(pace / 5500 - 1) * 100:+.2f} %), "
        f"{f.get('pace_cpu_percent', float('nan')):.2f} % of a core", "5.5 s ± 2 %", abs(pace / 5500 - 1) <= 0.02)

    for kind, label in (("waits", "waiting as the title and the menu do"), ("game", "a game's paced passes")):
        without = f.get(f"no_controller_{kind}_cpu_percent", float("nan"))
        plugged = f.get(f"controller_{kind}_cpu_percent", float("nan"))
        rows.append((f"the game alone, {label}, a game controller plugged in",
                     f"{plugged:.2f} % of a core (without one {without:.2f} %)", "(for comparison)", "—", "—"))

    bw, lt = startup["blockwell"], startup["ltris"]
    if bw and lt:
        first = statistics.median(r[0] for r in bw)
        bw_frame = statistics.median(r[2] for r in bw)
        lt_frame = statistics.median(r[2] for r in lt)
        lt_window = statistics.median(r[1] for r in lt)
        rows.append(("ltris start-up (reference)", f"window {lt_window:.0f} ms, first picture {lt_frame:.0f} ms",
                     "—", "—", "1"))
        row("start-up to the first present (trace)", f"{first:.0f} ms", "≤ 250 ms", first <= 250, f"{first / lt_frame:.2f}")
        row("start-up to the first picture (watched on X, as for ltris)", f"{bw_frame:.0f} ms",
            f"≤ ltris ({lt_frame:.0f} ms)", bw_frame <= lt_frame, f"{bw_frame / lt_frame:.2f}")

    lt_hwm = f.get("ltris_vmhwm_kb", float("nan"))
    for prefix, label in (("", chosen), ("renderer_", "renderer, forced")):
        hwm = f.get(prefix + "game_vmhwm_kb", float("nan"))
        name = f"peak resident size over a whole game (VmHWM), {label}"
        ratio = f"{hwm / lt_hwm:.2f} (ltris {lt_hwm / 1024:.1f} MiB at its menu)"
        if prefix:
            # A software rasteriser the machine would not choose: its libraries are the most of it.
            rows.append((name, f"{hwm / 1024:.1f} MiB", "(for comparison)", "—", ratio))
        else:
            row(name, f"{hwm / 1024:.1f} MiB", "≤ 40 MiB", hwm <= 40 * 1024, ratio)

    speed = f.get("headless_speed", float("nan"))
    row(f"headless speed, {f.get('headless_games', 0):.0f} scripted games, {f.get('headless_virtual_s', 0):.0f} virtual s",
        f"{speed:.0f} × real time ({f.get('headless_wall_s', float('nan')):.2f} s)", "≥ 1000 ×", speed >= 1000)

    cores, cpu, kernel, load = machine()
    lines = ["# Benchmark results", "",
             "Made by `bench/run.sh` (release build in `build-bench/`, everything under one Xvfb,",
             "`SDL_AUDIODRIVER=dummy` with the music playing, Debian's `ltris` as the reference in the same run).", "",
             f"Machine: {cores} processors (`nproc`), {cpu}, Linux {kernel}; load average {load:.1f} at the end of the run.",
             "", "| figure | measured | target | met | ratio to ltris |", "|---|---|---|---|---|"]
    for name, value, target, met, ratio in rows:
        lines.append(f"| {name} | {value} | {target} | {met} | {ratio} |")
    lines += ["", "How to read it:", "",
              "- One run, one machine: every figure above was measured in the same run, ltris beside the game. "
              "Compare a figure with another of this table, or the ratio column with the ratio of another run; the "
              "absolute figures move with the machine's speed and load from one run to the next.",
              "- Processor time is the whole cost of showing the game: the game's own user + system time and the X "
              f"server's over the same {os.environ.get('BENCH_SECONDS', '20')} s, \"% of a core\". The scheduler's "
              "count beside the game's is the exact time its threads ran; the two differ where the game wakes often "
              "and briefly and the clock-tick count charges it whole ticks.",
              "- \"the machine's choice\" is the picture path the game takes here (no graphics card under Xvfb: its "
              "own stretch, the software path); the \"renderer, forced\" rows are SDL's renderer on the llvmpipe "
              "rasteriser, for comparison only.",
              "- \"met\" says whether the figure is within its target; \"(for comparison)\" rows have none. The "
              "ratio column is the figure over ltris's in the same run (for the waits, over the machine's own "
              "`clock_nanosleep` lateness).",
              "- How each figure is taken, the targets and how the figures came to be: "
              "[docs/performance.md](../docs/performance.md).", ""]
    text = "\n".join(lines)
    print(text)
    # How the figures moved between runs is written by hand below the
    # table's own text, and kept from one run to the next.
    kept = ""
    if os.path.exists(sys.argv[5]):
        old = open(sys.argv[5]).read()
        if BETWEEN_RUNS in old:
            kept = "\n" + old[old.index(BETWEEN_RUNS):]
    with open(sys.argv[5], "w") as out:
        out.write(text + kept)


if __name__ == "__main__":
    main()
