"""Suite speed-up: one run_suite command of 64 tests over 50,000 candles,
once pinned to one core (taskset -c 0) and once on every core.

Usage: PYTHONPATH=<dir of _velmor_strategy_ci.abi3.so> python3 bench/suite_bench.py
       [--tests 64] [--candles 50000] [--fuzz-runs 1] [--repeat 3]

Each configuration runs in its own interpreter (the worker pool is sized to
the processors the process may use when it starts). The script prints the
best wall time of each, the speed-up and its ratio to the core count, and
fails when the two response texts differ.
"""
import argparse
import hashlib
import json
import math
import os
import resource
import subprocess
import sys
import time


def candles(n):
    out, price = [], 100.0
    for i in range(n):
        # a deterministic wandering price, no random module needed
        step = math.sin(i * 0.013) * 0.6 + math.sin(i * 0.0017) * 0.9 + math.cos(i * 0.29) * 0.3
        close = max(1.0, price + step)
        high = max(price, close) + 0.4 + abs(math.sin(i * 0.7)) * 0.5
        low = min(price, close) - 0.4 - abs(math.cos(i * 0.5)) * 0.5
        out.append([1700000000000 + 60000 * i, price, high, low, close, 10.0 + (i % 17)])
        price = close
    return out


def strategy(fast, slow):
    return {"spec_version": 1, "symbol": "B", "timeframe": "1m",
            "indicators": {"fast": {"type": "Sma", "params": [fast]}, "slow": {"type": "Ema", "params": [slow]}},
            "entry": {"cross_above": ["fast", "slow"]}, "exit": {"cross_below": ["fast", "slow"]},
            "sizing": {"type": "fixed_fraction", "fraction": 0.5},
            "costs": {"taker_bps": 5, "slippage": {"type": "fixed_bps", "bps": 1}}}


def command(n_tests, n_candles, fuzz_runs):
    tests = []
    for i in range(n_tests):
        tests.append({
            "id": "t%03d" % (n_tests - 1 - i),
            "strategy": strategy(5 + i % 11, 20 + 3 * (i % 13)),
            "dataset_ref": "d",
            "property_checks": [{"kind": "no_nan"}, {"kind": "pnl_ge", "value": -5000}],
            "fuzz": {"seed": i, "runs": fuzz_runs, "perturbation": ["jitter", 0.001]},
        })
    return json.dumps({"cmd": "run_suite", "tests": tests, "data": {"d": candles(n_candles)}})


def cpu_seconds():
    """User and system time of every thread of this process."""
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def child(args):
    import _velmor_strategy_ci as ci
    text = command(args.tests, args.candles, args.fuzz_runs)
    session = ci.Session()
    best, cpu, response = math.inf, math.inf, None
    for _ in range(args.repeat):
        start, start_cpu = time.perf_counter(), cpu_seconds()
        response = session.command(text)
        best = min(best, time.perf_counter() - start)
        cpu = min(cpu, cpu_seconds() - start_cpu)
    reply = json.loads(response)
    if "error" in reply:
        sys.exit("suite failed: " + reply["error"])
    print(json.dumps({"seconds": best, "cpu": cpu, "sha256": hashlib.sha256(response.encode()).hexdigest(),
                      "passed": reply["passed"], "failed": reply["failed"], "cpus": len(os.sched_getaffinity(0))}))


def run(prefix, args):
    cmd = prefix + [sys.executable, __file__, "--child", "--tests", str(args.tests), "--candles", str(args.candles),
                    "--fuzz-runs", str(args.fuzz_runs), "--repeat", str(args.repeat)]
    done = subprocess.run(cmd, check=True, capture_output=True, text=True)
    return json.loads(done.stdout)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tests", type=int, default=64)
    p.add_argument("--candles", type=int, default=50000)
    p.add_argument("--fuzz-runs", type=int, default=1)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--child", action="store_true")
    args = p.parse_args()
    if args.child:
        return child(args)
    one = run(["taskset", "-c", "0"], args)
    every = run([], args)
    speedup = one["seconds"] / every["seconds"]
    print(f"suite: {args.tests} tests x {args.candles} candles, {args.fuzz_runs} fuzz run(s) each "
          f"({every['passed']} passed, {every['failed']} failed)")
    print(f"one core:   {one['seconds']:.3f} s")
    print(f"{every['cpus']} cores:    {every['seconds']:.3f} s")
    print(f"speed-up:   {speedup:.2f} ({speedup / every['cpus']:.2f} x cores)")
    # On a shared machine the wall-time speed-up is bounded by the idle
    # cores; the processor time spent shows the cost of running in parallel.
    print(f"cpu time:   {one['cpu']:.3f} s on one core, {every['cpu']:.3f} s on {every['cpus']} "
          f"(parallel efficiency {one['cpu'] / every['cpu']:.2f})")
    print(f"load:       {' '.join(f'{x:.1f}' for x in os.getloadavg())} (1, 5, 15 min averages)")
    same = one["sha256"] == every["sha256"]
    print("responses:  " + ("byte-identical" if same else "DIFFERENT"))
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
