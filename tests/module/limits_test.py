"""Commands under hostile process conditions, each in a child process: no
threads to be had, little address space left, a Ctrl-C in the middle of a
very long command. The child must answer (or raise MemoryError,
KeyboardInterrupt) and end normally."""
import json
import os
import signal
import subprocess
import sys
import textwrap
import time
import unittest

from _velmor_strategy_ci import Session

SANITIZED = os.environ.get("VELMOR_SANITIZE") == "1"
UP_DOWN = {"symbol": "S", "timeframe": "1h", "indicators": {"f": ["Sma", [3]], "s": ["Ema", [8]]},
           "entry": {"cross_above": ["f", "s"]}, "exit": {"cross_below": ["f", "s"]},
           "sizing": {"type": "fixed_qty", "qty": 1}}
DATA = {"d": [[60 * t, 100.0 + t % 5, 106.0, 95.0, 100.5 + t % 7 + (t % 13) * 0.3, 1.0 + t] for t in range(400)]}


def suite(n=8, runs=5, data=DATA):
    tests = [{"id": "t%02d" % i, "strategy": UP_DOWN, "dataset_ref": "d", "property_checks": [["pnl_ge", 0]],
              "fuzz": {"seed": i, "runs": runs, "perturbation": ["jitter", 0.02]}} for i in range(n)]
    return json.dumps({"cmd": "run_suite", "tests": tests, "data": data})


def run_child(script, stdin, timeout=120):
    """Runs the script in a new interpreter; its first stdin line is a command."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(script)], input=stdin, capture_output=True,
                          text=True, timeout=timeout, env=os.environ)
    return done.returncode, done.stdout, done.stderr


# Sweeps the address-space limit from a little above the process's current
# size upwards, one suite per step; prints what each step gave.
ADDRESS_SPACE_CHILD = """
    import json, resource, sys
    from _velmor_strategy_ci import Session
    cmd, want = sys.stdin.read().split(chr(10))
    s = Session()
    s.command('{"cmd":"version"}')
    _, hard = resource.getrlimit(resource.RLIMIT_AS)

    def vm_size():
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("VmSize:"):
                    return int(line.split()[1]) * 1024

    outcomes = []
    for headroom_kb in [256, 1024, 2048, 3072, 4096, 6144, 8192, 12288, 16384, 24576, 32768, 65536, 262144, 1048576, 4194304]:
        resource.setrlimit(resource.RLIMIT_AS, (vm_size() + headroom_kb * 1024, hard))
        try:
            got = s.command(cmd)
            outcome = "same" if got == want else "different"
        except MemoryError as e:
            outcome = "MemoryError: " + str(e)
        resource.setrlimit(resource.RLIMIT_AS, (hard, hard))
        outcomes.append(outcome)
    print(json.dumps(outcomes))
"""

# Takes away thread creation: RLIMIT_NPROC 1 for a user that already runs
# this process. As root, the child first becomes "nobody" (root ignores the
# limit); the module is imported before that.
NPROC_CHILD = """
    import json, os, resource, sys
    from _velmor_strategy_ci import Session
    cmd = sys.stdin.read()
    s = Session()
    if os.getuid() == 0:
        try:
            os.setgid(65534)
            os.setuid(65534)
        except OSError as e:
            print("SKIP cannot switch to an unprivileged user: %s" % e)
            sys.exit(0)
    resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
    try:
        import threading
        t = threading.Thread(target=lambda: None)
        t.start()
        t.join()
        print("SKIP the thread limit does not hold here")
        sys.exit(0)
    except RuntimeError:
        pass
    print(json.dumps([s.command(cmd) for _ in range(3)]))
"""


@unittest.skipIf(SANITIZED, "the sanitizer runtime reserves more address space than any limit leaves")
class AddressSpaceTest(unittest.TestCase):
    def test_suite_answers_or_raises_memory_error(self):
        cmd = suite()
        want = Session().command(cmd)
        code, out, err = run_child(ADDRESS_SPACE_CHILD, cmd + "\n" + want)
        self.assertEqual((code, err), (0, ""), out)
        outcomes = json.loads(out)
        allowed = {"same", "MemoryError: out of memory while running run_suite",
                   "MemoryError: out of memory while reading the command"}
        self.assertLessEqual(set(outcomes), allowed, outcomes)
        self.assertEqual(outcomes[-1], "same")  # with room enough it answers the same bytes


class ThreadLimitTest(unittest.TestCase):
    def test_suite_runs_without_worker_threads(self):
        cmd = suite()
        want = Session().command(cmd)
        code, out, err = run_child(NPROC_CHILD, cmd)
        if out.startswith("SKIP"):
            self.skipTest(out[5:].strip())
        self.assertEqual((code, err), (0, ""), out)
        self.assertEqual(json.loads(out), [want] * 3)


@unittest.skipIf(SANITIZED, "the sanitizer runtime reserves more address space than any limit leaves")
class MemoryErrorTest(unittest.TestCase):
    def test_message_names_the_command(self):
        # A run whose result text (a few hundred bytes per candle) cannot fit
        # in what is left after the command is read.
        big = {"d": [[60 * t, 100.0, 106.0, 95.0, 100.5 + t % 7, 1.0] for t in range(150000)]}
        script = """
            import resource, sys
            from _velmor_strategy_ci import Session
            cmd = sys.stdin.read()
            s = Session()
            with open("/proc/self/status") as f:
                vm = next(int(l.split()[1]) * 1024 for l in f if l.startswith("VmSize:"))
            _, hard = resource.getrlimit(resource.RLIMIT_AS)
            resource.setrlimit(resource.RLIMIT_AS, (vm + len(cmd) * 6, hard))
            try:
                s.command(cmd)
                print("answered")
            except MemoryError as e:
                print("MemoryError:", e)
            resource.setrlimit(resource.RLIMIT_AS, (hard, hard))
            print(s.command('{"cmd":"version"}'))
        """
        code, out, err = run_child(script, suite(n=1, runs=0, data=big))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, 'MemoryError: out of memory while running run_suite\n{"version":"0.2.0"}\n')


# Starts a command that would take hours, reports when it is under way, and
# reports how it ended, then uses the same session again.
INTERRUPT_CHILD = """
    import sys, time
    from _velmor_strategy_ci import Session
    s = Session()
    cmd = sys.stdin.read()
    print("ready", flush=True)
    try:
        s.command(cmd)
        print("answered", flush=True)
    except KeyboardInterrupt:
        print("interrupted %.6f" % time.monotonic(), flush=True)
    print(s.command('{"cmd":"version"}'), flush=True)
"""


class InterruptTest(unittest.TestCase):
    def interrupt(self, cmd):
        child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(INTERRUPT_CHILD)], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=os.environ)
        try:
            child.stdin.write(cmd)
            child.stdin.close()
            child.stdin = None  # communicate() below must not touch it
            self.assertEqual(child.stdout.readline(), "ready\n")
            # Well into the command: past reading it, which no signal stops.
            time.sleep(4.0 if SANITIZED else 0.5)
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            # The child wrote nothing after "ready" before the signal, so
            # nothing else sits in the reader's buffer.
            out, err = child.communicate(timeout=30)
        finally:
            if child.poll() is None:
                child.kill()
                child.communicate()
        self.assertEqual((child.returncode, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 2, out)
        word, at = lines[0].split()
        self.assertEqual(word, "interrupted")
        self.assertLess(float(at) - sent, 2.0)
        self.assertEqual(lines[1], '{"version":"0.2.0"}')

    def test_run_test_with_four_billion_fuzz_runs(self):
        test = {"id": "t", "strategy": UP_DOWN, "dataset_ref": "d", "property_checks": [["pnl_ge", 0]],
                "fuzz": {"seed": 1, "runs": 4294967295, "perturbation": ["jitter", 0.02]}}
        self.interrupt(json.dumps({"cmd": "run_test", "test": test, "data": DATA}))

    def test_run_suite_of_long_tests(self):
        # The long tests run on the worker threads as well as on the caller.
        self.interrupt(suite(n=6, runs=4294967295))

    def test_run_suite_of_many_short_tests(self):
        self.interrupt(suite(n=3000, runs=200))


if __name__ == "__main__":
    unittest.main()
