"""The Python user's path: bless, run_test and run_suite over 10,000,
100,000 and 1,000,000 candles with one and with ten indicators, each beside
run_request on the same request.

Usage: PYTHONPATH=<dir of _velmor_strategy_ci.abi3.so> python3 bench/command_bench.py
       --steps <build>/bench/command_steps [--core 2,3] [--sizes 10000,100000,1000000]
       [--indicators 1,10] [--cmds bless,run_test,run_suite] [--repeat 3] [--version-mb 100]

Every case runs in a fresh interpreter pinned to the given cores (taskset -c
takes a list: 2,3). The command text is made once and kept in a file; the
measuring interpreter reads it, lowers its RSS high-water mark to the present
RSS (/proc/self/clear_refs) and takes that mark (VmHWM) as its baseline, runs
the command `repeat` times (the best CPU time, wall time and page-fault count
count; the peak is that of the first) and prints the answer's hash.

command_steps then takes the same command apart into the module's own steps
on the buffers the command uses: parse and read (the command's text), write
(the request), run (room for the result, run_request), walk (the result
compared and checked, or for bless written rounded) and answer, each as
CPU seconds/page faults in thousands; "half" is the steps but the run. Beside them
run_request as the command runs it (the same buffers and large-page advice,
the request written before) and the whole command (dispatch, the module's
path without Python's str), in turns: the first ratio is the module
command's CPU time over that run_request's, the second the dispatch's over
run_request's taken in the same process.

A last pair of cases sends a `version` command carrying `version-mb` MB of
unknown content (empty arrays; numbers and strings) and reports the peak
memory per byte of its text.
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

CACHE = os.environ.get("VELMOR_BENCH_CACHE", "/tmp/velmor_command_bench")


def candles(n):
    out, price = [], 100.0
    for i in range(n):
        step = math.sin(i * 0.013) * 0.6 + math.sin(i * 0.0017) * 0.9 + math.cos(i * 0.29) * 0.3
        close = max(1.0, price + step)
        high = max(price, close) + 0.4 + abs(math.sin(i * 0.7)) * 0.5
        low = min(price, close) - 0.4 - abs(math.cos(i * 0.5)) * 0.5
        out.append([1700000000000 + 3600000 * i, price, high, low, close, 10.0 + (i % 17)])
        price = close
    return out


TEN = {"fast": {"type": "Sma", "params": [10]}, "slow": {"type": "Sma", "params": [30]},
       "e20": {"type": "Ema", "params": [20]}, "e50": {"type": "Ema", "params": [50]},
       "rsi": {"type": "Rsi", "params": [14]}, "rsi7": {"type": "Rsi", "params": [7]},
       "bb": {"type": "BollingerBands", "params": [20, 2]}, "eng": {"type": "Engulfing", "params": []},
       "s50": {"type": "Sma", "params": [50]}, "e100": {"type": "Ema", "params": [100]}}


def strategy(n_indicators):
    if n_indicators == 1:
        indicators = {"fast": {"type": "Sma", "params": [10]}}
        entry, exit_ = {"cross_above": [{"price": "close"}, "fast"]}, {"cross_below": [{"price": "close"}, "fast"]}
    else:
        indicators = TEN
        entry = {"all": [{"cross_above": ["fast", "slow"]}, {"lt": ["rsi", 70]}]}
        exit_ = {"any": [{"cross_below": ["fast", "slow"]}, {"gt": [{"price": "close"}, "bb.upper"]}]}
    return {"spec_version": 1, "symbol": "B", "timeframe": "1h", "indicators": indicators,
            "entry": entry, "exit": exit_, "sizing": {"type": "fixed_fraction", "fraction": 0.5},
            "costs": {"taker_bps": 5, "slippage": {"type": "fixed_bps", "bps": 1}}}


def base_test(n_indicators):
    return {"id": "t", "strategy": strategy(n_indicators), "dataset_ref": "d",
            "tolerances": {"*": {"kind": "abs", "value": 1e-9}},
            "property_checks": [{"kind": "no_nan"}, {"kind": "min_trades_ge", "value": 1},
                                {"kind": "max_drawdown_le", "value": 100}]}


def path_of(cmd, n, k):
    return os.path.join(CACHE, f"{cmd}_{n}_{k}.json")


def make_texts(n, k, module_dir):
    """bless, run_test and run_suite texts for n candles and k indicators."""
    paths = [path_of(c, n, k) for c in ("bless", "run_test", "run_suite")]
    if all(os.path.exists(p) for p in paths):
        return
    os.makedirs(CACHE, exist_ok=True)
    sys.path.insert(0, module_dir)
    import _velmor_strategy_ci as ci
    data = {"d": candles(n)}
    bless = json.dumps({"cmd": "bless", "test": base_test(k), "data": data})
    blessed = json.loads(ci.Session().command(bless))
    if "error" in blessed:
        sys.exit("bless failed: " + blessed["error"])
    data_text = json.dumps(data)
    texts = {
        "bless": bless,
        "run_test": '{"cmd":"run_test","test":' + json.dumps(blessed) + ',"data":' + data_text + '}',
        "run_suite": '{"cmd":"run_suite","tests":[' + json.dumps(blessed) + '],"data":' + data_text + '}',
    }
    for c, p in zip(("bless", "run_test", "run_suite"), paths):
        with open(p + ".tmp", "w") as f:
            f.write(texts[c])
        os.replace(p + ".tmp", p)


def version_text(mb, kind):
    p = os.path.join(CACHE, f"version_{kind}_{mb}.json")
    if os.path.exists(p):
        return p
    os.makedirs(CACHE, exist_ok=True)
    size = mb * 1000 * 1000
    unit = "[]," if kind == "arrays" else '[1.5,-7,"ab",12345678],'
    body = unit * (size // len(unit))
    with open(p + ".tmp", "w") as f:
        f.write('{"cmd":"version","junk":[' + body + '[]]}')
    os.replace(p + ".tmp", p)
    return p


def cpu_seconds():
    u = resource.getrusage(resource.RUSAGE_SELF)
    return u.ru_utime + u.ru_stime


def minor_faults():
    u = resource.getrusage(resource.RUSAGE_SELF)
    return u.ru_minflt + u.ru_majflt


def maxrss():
    """The process's RSS high-water mark (VmHWM). ru_maxrss would do but for
    the parent's peak, which a child inherits across fork and exec."""
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def reset_peak():
    """Lowers the high-water mark to the present RSS, so that reading the
    command text (bytes and str at once) does not hide the command's peak."""
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
    except OSError:
        pass


def child(path, repeat):
    import _velmor_strategy_ci as ci
    with open(path) as f:
        text = f.read()
    session = ci.Session()
    reset_peak()
    base = maxrss()
    best, wall, faults, peak, answer = math.inf, math.inf, math.inf, None, None
    for _ in range(repeat):
        f0, w0, start = minor_faults(), time.perf_counter(), cpu_seconds()
        answer = session.command(text)
        best = min(best, cpu_seconds() - start)
        wall = min(wall, time.perf_counter() - w0)
        faults = min(faults, minor_faults() - f0)
        if peak is None:
            peak = maxrss() - base
        answer_len = len(answer)
        answer = None if _ < repeat - 1 else answer
    enc = math.inf
    for _ in range(repeat):
        start = time.process_time()
        b = text.encode()
        enc = min(enc, time.process_time() - start)
        del b
    print(json.dumps({"cpu": best, "wall": wall, "faults": faults, "peak": peak, "text": len(text),
                      "answer": answer_len, "utf8": enc, "sha256": hashlib.sha256(answer.encode()).hexdigest(),
                      "head": answer[:120]}))


def run_child(core, path, repeat):
    cmd = ["taskset", "-c", str(core), sys.executable, __file__, "--child", path, "--repeat", str(repeat)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr)
    return json.loads(done.stdout)


def run_steps(core, steps, path, repeat):
    cmd = ["taskset", "-c", str(core), steps, path, str(repeat)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr)
    return json.loads(done.stdout)


def mb(x):
    return f"{x / 1e6:8.1f}"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--steps")
    p.add_argument("--core", default="3")
    p.add_argument("--sizes", default="10000,100000,1000000")
    p.add_argument("--indicators", default="1,10")
    p.add_argument("--cmds", default="bless,run_test,run_suite")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--version-mb", type=int, default=100)
    p.add_argument("--child")
    args = p.parse_args()
    if args.child:
        return child(args.child, args.repeat)
    module_dir = os.environ.get("PYTHONPATH", ".").split(os.pathsep)[0]
    step_names = ["parse", "read", "write_request", "run", "walk", "answer"]
    print(f"{'case':22} {'text MB':>7} {'cmd s':>6} {'wall s':>6} {'flt k':>6} {'run_req':>7} {'flt k':>6}"
          f" {'ratio':>5} {'disp s':>6} {'ratio':>5} {'peak MB':>7} {'pk/txt':>6} {'utf8':>5} "
          + " ".join(f"{s[:13]:>13}" for s in step_names) + f" {'half':>6}  sha256")
    for n in [int(x) for x in args.sizes.split(",")]:
        for k in [int(x) for x in args.indicators.split(",")]:
            make_texts(n, k, module_dir)
            for c in args.cmds.split(","):
                path = path_of(c, n, k)
                r = run_child(args.core, path, args.repeat)
                s = run_steps(args.core, args.steps, path, args.repeat)
                st, rr = s["steps"], s["run_request"]
                steps = " ".join(f"{st[x]['cpu']:6.3f}/{st[x]['faults'] / 1e3:6.1f}" for x in step_names)
                half = sum(st[x]["cpu"] for x in step_names if x != "run")
                print(f"{c + ' ' + str(n) + ' x' + str(k):22} {r['text'] / 1e6:7.1f} {r['cpu']:6.3f} {r['wall']:6.3f}"
                      f" {r['faults'] / 1e3:6.1f} {rr['cpu']:7.3f} {rr['faults'] / 1e3:6.1f} {r['cpu'] / rr['cpu']:5.2f}"
                      f" {s['dispatch']['cpu']:6.3f} {s['dispatch']['cpu'] / rr['cpu']:5.2f}"
                      f" {r['peak'] / 1e6:7.1f} {r['peak'] / r['text']:6.2f} {r['utf8']:5.3f} "
                      f"{steps} {half:6.3f}  {r['sha256'][:16]}", flush=True)
    if args.version_mb:
        for kind in ("arrays", "mixed"):
            path = version_text(args.version_mb, kind)
            r = run_child(args.core, path, 1)
            print(f"version {kind} {args.version_mb} MB: cpu {r['cpu']:.3f} s, peak {mb(r['peak'])} MB,"
                  f" {r['peak'] / r['text']:.2f} bytes/byte, answer {r['head']}", flush=True)


if __name__ == "__main__":
    main()
