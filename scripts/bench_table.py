#!/usr/bin/env python3
"""The benchmark targets as one table, trustworthy on a busy machine.

A ratio is measured from interleaved repetitions: short runs of both
benchmarks of a pair alternate (A B, B A, A B, ...), each in a fresh process,
and the table shows the median of the per-repetition ratios with their
range. A load spike then spoils one repetition, not the figure. Limits are
the median of as many runs. CPU time is compared, which a preempted run
loses less of than wall time.

Exit status: 0 when every row holds, 1 when one misses, 2 when a benchmark
could not be run.
"""
import argparse
import json
import statistics
import subprocess
import sys
import tempfile

# (ours, peer, ours / peer at most)
RATIOS = [
    ("BM_RoutineResume/10000", "BM_PlainCallback/10000", 3.0),
    ("BM_TweenUpdate/10000", "BM_TweenyStep/10000", 1.5),
    ("BM_EventRaise/10", "BM_StdFunctionLoop/10", 1.1),
    ("BM_EventRaise/100", "BM_StdFunctionLoop/100", 1.1),
    ("BM_Raycast/1000", "BM_BulletRayTest/1000", 1.25),
    ("BM_AgentsUpdate/100", "BM_DetourCrowdUpdate/100", 1.3),
]
# (benchmark, CPU time per iteration at most, in microseconds)
LIMITS = [
    ("BM_FrameEmpty/10000", 1000.0),
    ("BM_PointerHitTest/1000", 50.0),
    ("BM_PlayerFrame", 100.0),
    ("BM_BulletsInFlight/200", 400.0),
    ("BM_EnemiesFrame/30", 2000.0),
]
# (benchmark, counter that must stay 0), read from the runs above
ZERO_COUNTERS = [
    ("BM_TweenUpdate/10000", "allocs_per_step"),
    ("BM_EventRaise/10", "allocs_per_raise"),
    ("BM_EventRaise/100", "allocs_per_raise"),
]

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class BenchError(Exception):
    pass


def run_once(binary, name, min_time):
    """One short run of one benchmark: (CPU ns per iteration, counters)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [binary, "--benchmark_filter=^" + name + "$", "--benchmark_min_time=" + str(min_time),
               "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise BenchError(f"{name}: bl_bench exited {done.returncode}: {done.stderr.strip()[-400:]}")
        runs = [b for b in json.load(out).get("benchmarks", []) if b.get("run_type", "iteration") == "iteration"]
    if len(runs) != 1:
        raise BenchError(f"{name}: expected one run, got {len(runs)} (is the name right?)")
    run = runs[0]
    if run.get("error_occurred"):
        raise BenchError(f"{name}: {run.get('error_message', 'failed')}")
    return run["cpu_time"] * TO_NS[run.get("time_unit", "ns")], run


def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary", help="path of bl_bench")
    ap.add_argument("--reps", type=int, default=15, help="repetitions per benchmark (default 15)")
    ap.add_argument("--min-time", type=float, default=0.05, help="seconds per run (default 0.05)")
    args = ap.parse_args()
    if args.reps < 1 or args.min_time <= 0:
        ap.error("--reps must be at least 1 and --min-time above 0")

    counters = {}  # benchmark name -> list of its runs' JSON
    rows, missed = [], 0
    total = len(RATIOS) + len(LIMITS)
    try:
        for i, (ours, peer, target) in enumerate(RATIOS, 1):
            print(f"[{i}/{total}] {ours} against {peer}", file=sys.stderr, flush=True)
            ratios = []
            for rep in range(args.reps):
                order = (ours, peer) if rep % 2 == 0 else (peer, ours)
                times = {}
                for name in order:
                    times[name], run = run_once(args.binary, name, args.min_time)
                    counters.setdefault(name, []).append(run)
                ratios.append(times[ours] / times[peer])
            median = statistics.median(ratios)
            ok = median <= target
            missed += not ok
            rows.append((f"{ours} / {peer}", f"{median:.2f}", f"{min(ratios):.2f}-{max(ratios):.2f}",
                         f"<= {target:g}", ok))
        for i, (name, limit_us) in enumerate(LIMITS, len(RATIOS) + 1):
            print(f"[{i}/{total}] {name}", file=sys.stderr, flush=True)
            times = [run_once(args.binary, name, args.min_time)[0] for _ in range(args.reps)]
            median = statistics.median(times)
            ok = median <= limit_us * 1e3
            missed += not ok
            rows.append((name, fmt_time(median), f"{fmt_time(min(times))}-{fmt_time(max(times))}",
                         f"<= {fmt_time(limit_us * 1e3)}", ok))
        for name, counter in ZERO_COUNTERS:
            values = [r[counter] for r in counters.get(name, []) if counter in r]
            if not values:
                raise BenchError(f"{name} reports no counter {counter}")
            worst = max(values)
            ok = worst == 0
            missed += not ok
            rows.append((f"{name} {counter}", f"{worst:g}", "max of runs", "= 0", ok))
    except (BenchError, OSError, ValueError, KeyError) as e:
        print(f"bench: {e}", file=sys.stderr)
        return 2

    head = ("benchmark", "median", "range", "target", "")
    table = [head] + [(a, b, c, d, "ok" if ok else "MISS") for a, b, c, d, ok in rows]
    widths = [max(len(r[k]) for r in table) for k in range(4)]
    print(f"{args.reps} interleaved repetitions of {args.min_time:g} s each; CPU time; "
          f"ratios are the median of the per-repetition ratios")
    for r in table:
        print("  ".join(r[k].ljust(widths[k]) for k in range(4)) + "  " + r[4])
    print(f"{len(rows) - missed} of {len(rows)} hold" + (f"; {missed} MISS" if missed else ""))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
