#!/usr/bin/python3
"""The program's start-up against a bare GLFW + OpenGL 3.3 window of the same
size (bare_window), side by side in one interleaved run under an X server:

  first frame  from the spawn of the process to the end of its first
               glfwSwapBuffers (first_frame_shim, preloaded, ends the process
               there); the clock is CLOCK_MONOTONIC on both sides
  idle RSS     resident memory (VmRSS) IDLE seconds after the first frame,
               the window left alone

Each round runs every program once, in the order given, then the bare window;
each program's ratio to the bare window is taken round by round and the
median, minimum and maximum of those ratios are printed. Quote the median; a
wide spread says the machine was busy.

Standard library only (CPython 3.9 or later). Run, from the source tree,
after a build with the benchmarks:

  Xvfb :99 -screen 0 1600x1000x24 -nolisten tcp -noreset &
  /usr/bin/python3 bench/startup/startup_compare.py --display :99 \\
      build/desktop/zorvik-halvenic-science [OTHER_PROGRAM ...]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def first_frame_ms(program, env):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "first-frame")
        run_env = dict(env, FIRST_FRAME_OUT=out, FIRST_FRAME_EXIT="1")
        start = time.monotonic_ns()
        subprocess.run([program], env=run_env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=False)
        with open(out) as f:
            return (int(f.read()) - start) / 1e6


def idle_rss_mib(program, env, idle_s):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "first-frame")
        proc = subprocess.Popen([program], env=dict(env, FIRST_FRAME_OUT=out),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 120
            while not os.path.exists(out) and time.monotonic() < deadline:
                time.sleep(0.02)
            time.sleep(idle_s)
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) / 1024.0
            return float("nan")
        finally:
            proc.kill()
            proc.wait()


def report(what, unit, programs, values):
    bare = values[-1]
    for program, vals in zip(programs, values):
        ratios = [v / b for v, b in zip(vals, bare)]
        print(f"{what:12s} {os.path.basename(program):28s} median {statistics.median(vals):8.1f} {unit}"
              f" (min {min(vals):.1f}, max {max(vals):.1f});"
              f" / bare window: median {statistics.median(ratios):.3f}"
              f" (min {min(ratios):.3f}, max {max(ratios):.3f})")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("programs", nargs="+", help="programs to start, without arguments")
    parser.add_argument("--display", required=True, help="X display, e.g. :99")
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"),
                        help="the build folder (default: build beside the sources)")
    parser.add_argument("--runs", type=int, default=21, help="rounds (default 21)")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of idleness before reading VmRSS")
    parser.add_argument("--only", choices=["first", "idle"], help="measure only one of the two")
    args = parser.parse_args()

    bench = os.path.join(args.build, "bench")
    programs = [os.path.abspath(p) for p in args.programs] + [os.path.join(bench, "bare_window")]
    env = dict(os.environ, DISPLAY=args.display,
               LD_PRELOAD=os.path.join(bench, "libfirst_frame_shim.so"))
    with open("/proc/loadavg") as f:
        print("load average:", " ".join(f.read().split()[:3]), f"; {args.runs} rounds")
    if args.only in (None, "first"):
        values = [[] for _ in programs]
        for _ in range(args.runs):
            for i, p in enumerate(programs):
                values[i].append(first_frame_ms(p, env))
        report("first frame", "ms", programs, values)
    if args.only in (None, "idle"):
        values = [[] for _ in programs]
        for _ in range(args.runs):
            for i, p in enumerate(programs):
                values[i].append(idle_rss_mib(p, env, args.idle))
        report("idle RSS", "MiB", programs, values)


if __name__ == "__main__":
    main()
