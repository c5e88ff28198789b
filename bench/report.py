#!/usr/bin/env python3
"""The benchmark report: one table of the figures we hold ourselves to, each beside its goal.

Run by scripts/bench after the build. It times the real program (start-up in a window and
offscreen, headless boots, the bot over every shipped normal level, peak memory) and reads
the Google Benchmark programs' JSON (steps, level builds, the interface at rest).
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
CIRRUS = os.path.join(BUILD, "cirrus")
# The bot lives in cirrus-dev: given --autoplay, cirrus would only load itself to hand the
# command line over (a second program start, about 20 ms, that the boot figure leaves out).
CIRRUS_DEV = os.path.join(BUILD, "cirrus-dev")
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")


def run(args, timeout=300, wrap=None):
    """Runs a command; returns (wall seconds, peak RSS in MB, combined output)."""
    cmd = ["/usr/bin/time", "-f", "RSS_KB=%M"] + args
    if wrap:
        cmd = wrap + cmd
    start = time.monotonic()
    out = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=timeout)
    wall = time.monotonic() - start
    text = out.stdout + out.stderr
    rss = re.findall(r"RSS_KB=(\d+)", text)
    return wall, (int(rss[-1]) / 1024 if rss else float("nan")), text


def first_frame(text):
    m = re.search(r"first frame after ([0-9.]+) s", text)
    return float(m.group(1)) if m else float("nan")


def xvfb():
    return ["xvfb-run", "-a", "-s", "-screen 0 540x960x24"] if shutil.which("xvfb-run") else None


def benchmarks(program, pattern):
    """Medians (and counters) of a benchmark program's runs, by benchmark name."""
    out = subprocess.run([os.path.join(BUILD, "bench", program), "--benchmark_filter=" + pattern,
                          "--benchmark_format=json"], env=ENV, capture_output=True, text=True,
                         timeout=900)
    results = {}
    for b in json.loads(out.stdout or "{}").get("benchmarks", []):
        if b.get("aggregate_name", "median") != "median":
            continue
        results[b["run_name"].split("/iterations")[0].split("/repeats")[0]] = b
    return results


def ms(b, key="real_time"):
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * unit


def main():
    rows = []  # (figure, value, goal)
    data = tempfile.mkdtemp(prefix="cirrus-bench-")

    # Start-up: the first run fills the caches (driver shaders, the page cache); the second is
    # what a player sees on every later start.
    wrap = xvfb()
    if wrap:
        first = first_frame(run([CIRRUS, "--frames", "1", "--data-dir", data], wrap=wrap)[2])
        _, rss_window, text = run([CIRRUS, "--frames", "600", "--data-dir", data], wrap=wrap)
        own = re.search(r"own share ([0-9.]+) MB, libraries ([0-9.]+) MB \(GL driver ([0-9.]+) MB\)", text)
        warm = first_frame(run([CIRRUS, "--frames", "1", "--data-dir", data], wrap=wrap)[2])
        rows.append(("start to first frame, window (warm / first)", f"{warm:.3f} s / {first:.3f} s",
                     "≤ 0.30 s warm"))
        rows.append(("peak RSS, window (600 frames)", f"{rss_window:.0f} MB", ""))
        counted = re.search(r"own memory at its peak ([0-9.]+) MB: (.*?); the GL driver's own heap ([0-9.]+)", text)
        if counted:
            rows.append(("our own share at its peak, counted (of the total)",
                         f"{float(counted.group(1)):.0f} MB of {rss_window:.0f} MB", "≤ 60 MB"))
            rows.append(("  by kind, MB (the heap holds the CPU copies)", counted.group(2), ""))
        if own:
            rows.append(("  upper bound: resident minus libraries' pages",
                         f"{float(own.group(1)):.0f} MB (libs {float(own.group(2)):.0f}, driver {float(own.group(3)):.0f})",
                         ""))
    wall, _, _ = run([CIRRUS, "--screenshot", os.path.join(data, "shot.png"), "--frames", "1",
                      "--data-dir", data])
    rows.append(("start to picture, offscreen (whole run)", f"{wall:.3f} s", ""))
    boots = [first_frame(run([CIRRUS, "--headless", "--frames", "1", "--data-dir", data])[2])
             for _ in range(5)]
    boot = statistics.median(boots)
    rows.append(("headless boot to first frame (median of 5)", f"{boot:.3f} s", "≤ 0.10 s"))

    # The bot over every shipped normal level: game seconds per wall second, from its first tap
    # to the end of the level's screens as the run itself times them (the boot, the level's
    # build and the process's exit left out), and the same counting only the level timer.
    speeds, timer_speeds, rss_headless = [], [], 0.0
    slowest, game_total, wall_total = 0, 0.0, 0.0
    levels = sorted(int(m.group(1)) for f in os.listdir(os.path.join(ROOT, "assets/Levels/Normal"))
                    if (m := re.match(r"Level_(\d+)\.json$", f)))
    for n in levels:
        # Each level from a fresh data folder, as the proofs play it (not the player's progress).
        _, rss, text = run([CIRRUS_DEV, "--headless", "--autoplay", "--type", "normal", "--level",
                               str(n), "--log-level", "warning", "--data-dir",
                               tempfile.mkdtemp(prefix=f"level-{n}-", dir=data)])
        rss_headless = max(rss_headless, rss)
        timer = re.search(r"time=([0-9.]+)", text)
        played = re.search(r"played ([0-9.]+) game s in ([0-9.]+) s", text)
        if timer and played and float(played.group(2)) > 0:
            game, wall = float(played.group(1)), float(played.group(2))
            if not speeds or game / wall < min(speeds):
                slowest = n
            speeds.append(game / wall)
            timer_speeds.append(float(timer.group(1)) / wall)
            game_total += game
            wall_total += wall
    if speeds:
        rows.append((f"headless play over {len(speeds)} levels (min / median)",
                     f"{min(speeds):.0f}× (level {slowest}) / {statistics.median(speeds):.0f}×", "≥ 500×"))
        rows.append(("  all of them played back to back (game s / wall s)",
                     f"{game_total / wall_total:.0f}×", ""))
        rows.append(("  the same, level timer only (min / median)",
                     f"{min(timer_speeds):.0f}× / {statistics.median(timer_speeds):.0f}×", ""))
    rows.append(("peak RSS, headless level", f"{rss_headless:.0f} MB", ""))

    steps = benchmarks("bench_scaling", "BM_StepAtScale")
    one = steps.get("BM_StepAtScale/1")
    if one:
        rows.append(("step on the busiest level, p50 / p99",
                     f"{one['p50_us'] / 1000:.3f} / {one['p99_us'] / 1000:.3f} ms", "p99 ≤ 0.15 ms"))
        for k in (2, 4, 8):
            b = steps.get(f"BM_StepAtScale/{k}")
            if b:
                rows.append((f"step at {k}× content, p99 (vs 1×)",
                             f"{b['p99_us'] / 1000:.3f} ms ({b['p99_us'] / one['p99_us']:.2f}×)", "≤ 1.2× at 8×"))
    builds = benchmarks("bench_scaling", "BM_BuildAtScale")
    for k in (1, 2, 4, 8):
        b = builds.get(f"BM_BuildAtScale/{k}")
        if b:
            rows.append((f"level build at {k}× content (template loaded)", f"{ms(b):.1f} ms", ""))
    flow = benchmarks("bench_flow", "BM_CreateLevel|BM_InterfaceFrameAtRest")
    if "BM_CreateLevel" in flow and "BM_CreateLevelLoaded" in flow:
        rows.append(("CreateLevel, cold / warm", f"{ms(flow['BM_CreateLevel']):.1f} / "
                     f"{ms(flow['BM_CreateLevelLoaded']):.1f} ms", ""))
    if "BM_InterfaceFrameAtRest" in flow:
        rows.append(("interface frame with nothing changed",
                     f"{ms(flow['BM_InterfaceFrameAtRest']) * 1000:.1f} µs", "≤ 20 µs"))
    render = benchmarks("bench_render", "540")
    for name, b in render.items():
        calls = b.get("drawCalls", b.get("draws", float("nan")))
        rows.append(("frame at 540×960, software GL (draw calls)", f"{ms(b):.2f} ms ({calls:.0f})", ""))
        break

    shutil.rmtree(data, ignore_errors=True)
    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}}  {'measured':<24}  goal")
    print("-" * (width + 40))
    for figure, value, goal in rows:
        print(f"{figure:<{width}}  {value:<24}  {goal}")


if __name__ == "__main__":
    sys.exit(main())
