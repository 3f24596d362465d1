#!/usr/bin/env python3
"""Puts the figures of bench/run.sh beside their targets, prints the table
and writes it to RESULTS.md with the machine it was measured on.

Usage: report.py FIGURES STARTUP KEYS_TRACE RESULTS_MD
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

    lt_cpu = f.get("ltris_menu_cpu", float("nan"))
    rows.append(("ltris at its menu (reference)", f"{lt_cpu:.2f} % of a core" + sched("ltris_menu_cpu"), "—", "—", "1"))
    for key, label, limit in (("game_cpu", "processor time, game waiting for keys", 1.0),
                              ("menu_cpu", "processor time, options menu", 1.5),
                              ("title_cpu", "processor time, title", 1.5)):
        v = f.get(key, float("nan"))
        target = f"≤ {limit} %" + (f" and ≤ ¼ of ltris ({lt_cpu / 4:.2f} %)" if key == "game_cpu" else "")
        met = v <= limit and (key != "game_cpu" or v <= lt_cpu / 4)
        row(label, f"{v:.2f} % of a core" + sched(key), target, met, f"{v / lt_cpu:.2f}")

    # Where the server does the stretch, its share is part of the cost.
    lt_x = f.get("ltris_menu_xserver_cpu", float("nan"))
    for key, label in (("ltris_menu_xserver_cpu", "X server's processor time, ltris at its menu"),
                       ("game_xserver_cpu", "X server's processor time, game waiting for keys"),
                       ("menu_xserver_cpu", "X server's processor time, options menu"),
                       ("title_xserver_cpu", "X server's processor time, title")):
        v = f.get(key, float("nan"))
        rows.append((label, f"{v:.2f} % of a core", "(for comparison)", "—", f"{v / lt_x:.2f}"))

    pm, pp = f.get("present_whole_mean", float("nan")), f.get("present_whole_p99", float("nan"))
    sm, sp = f.get("software_present_whole_mean", float("nan")), f.get("software_present_whole_p99", float("nan"))
    row("one present, 960 x 720, every pixel changed", f"mean {pm:.3f} ms, p99 {pp:.3f} ms "
        f"(own processor time {f.get('present_whole_cpu_mean', float('nan')):.3f} ms)", "mean < 0.3 ms", pm < 0.3,
        f"{pm / sm:.2f} to the stretch by the process")
    dm, dp = f.get("present_whole_drawn_mean", float("nan")), f.get("present_whole_drawn_p99", float("nan"))
    rows.append(("the same, until the X server has drawn it", f"mean {dm:.3f} ms, p99 {dp:.3f} ms",
                 "(for comparison)", "—", "—"))
    rows.append(("the same, stretched by the process (`BLOCKWELL_SOFTWARE_PICTURE=1`)", f"mean {sm:.3f} ms, p99 {sp:.3f} ms "
                 f"(own processor time {f.get('software_present_whole_cpu_mean', float('nan')):.3f} ms)",
                 "(for comparison)", "—", "1"))
    row("one present, 960 x 720, a piece's rows changed",
        f"mean {f.get('present_piece_mean', float('nan')):.3f} ms, p99 {f.get('present_piece_p99', float('nan')):.3f} ms",
        "(for comparison)", True)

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

    hwm = f.get("game_vmhwm_kb", float("nan"))
    lt_hwm = f.get("ltris_vmhwm_kb", float("nan"))
    row("peak resident size over a whole game (VmHWM)", f"{hwm / 1024:.1f} MiB", "≤ 40 MiB", hwm <= 40 * 1024,
        f"{hwm / lt_hwm:.2f} (ltris {lt_hwm / 1024:.1f} MiB at its menu)")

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
    lines += ["", "How each figure is taken:", "",
              "- Processor time: user + system time of the process from `/proc/PID/stat` over "
              f"{os.environ.get('BENCH_SECONDS', '20')} s without keys; the game reached through the title (a key) and "
              "the menu (Enter on START), measured from 4 s after START, past the game screen's opening. That time "
              "is counted by the clock tick, so a process that wakes often and briefly is charged whole ticks now "
              "and then; the scheduler's count beside it is the exact time its threads ran (the sum of "
              "`/proc/PID/task/*/schedstat`).",
              "- X server's processor time: the same spans, user + system time of the Xvfb process (on X11 the "
              "server stretches the game's picture with XRender; ltris is measured alone on the same server).",
              "- One present: `blockwell-bench-platform present`, 2000 framebuffers through the platform's own "
              "present into the 960 x 720 window, one a VGA frame (1/70 s) apart as the game presents at most, "
              "timed around the call: the palette conversion into the 320 x 200 shared image, its upload and the "
              "server's stretch, sent. The present does not wait for the server to draw (as a program does not wait "
              "for a graphics card); the next present makes sure the server has taken the image before writing it "
              "again, and that wait is inside its time. \"Until the X server has drawn it\" waits (`XSync`) after "
              "each present: Xvfb scales in software, so this is the server's drawing time. The own processor time "
              "is the process's alone. The stretch by the process is timed the same way (SDL's update waits for the "
              "server's copy).",
              "- Key to screen: the platform's trace (`BLOCKWELL_TRACE`); each Left/Right key event, from its SDL "
              "timestamp, to the end of the first present after it that changed the picture; with the trace on, "
              "the present waits until the server has drawn it, so this is the moment the picture is in the window.",
              "- Waits: `blockwell-bench-platform waits` with the window open (a pixel changed before each wait, "
              "so a present happens inside it); the ratio column compares with 200 plain absolute "
              "`clock_nanosleep` calls of the same length by `bench/sleep_reference.c` in the same run: the "
              "machine's own wake-up lateness.",
              "- Start-up: from the moment the watcher (`bench/xwatch.c`) starts the program to the trace's first "
              "present; and, for both games alike, to the moment the watcher, polling the X server every "
              "millisecond, first sees the program's window mapped and showing a picture that is not all black "
              "(median of five runs each).",
              "- Memory: `VmHWM` from `/proc/PID/status` after a whole game (drops until it is lost, the name "
              "entered, the table shown).",
              "- Headless speed: `blockwell-script` games (a key for the title, Enter, a limit of 10 minutes; each "
              "ends when the lost game waits at the high-score table), seeds 1, 2, … until they add up to ten "
              "virtual minutes; wall time of the whole processes, start-up included.", ""]
    text = "\n".join(lines)
    print(text)
    with open(sys.argv[4], "w") as out:
        out.write(text)


if __name__ == "__main__":
    main()
