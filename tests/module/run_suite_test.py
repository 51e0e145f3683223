"""The run_suite command through the module: results sorted by id, failures
in their own result, the worker pool across threads and forks."""
import json
import multiprocessing
import os
import subprocess
import sys
import textwrap
import threading
import unittest

from _velmor_strategy_ci import Session

UP_DOWN = {"symbol": "S", "timeframe": "1h", "indicators": {},
           "entry": {"gt": [{"price": "close"}, {"prev": [{"price": "close"}, 1]}]},
           "exit": {"lt": [{"price": "close"}, {"prev": [{"price": "close"}, 1]}]},
           "sizing": {"type": "fixed_qty", "qty": 1}}
DATA = {"d": [[60 * t, 100.0 + t % 5, 106.0, 95.0, 100.5 + t % 7, 1.0 + t] for t in range(80)]}
EMPTY = '{"id":"%s","passed":%s,"diff":[],"property_results":[],"fuzz_failures":[]}'


def suite_command(tests, data=DATA):
    return json.dumps({"cmd": "run_suite", "tests": tests, "data": data})


def test(id_, dataset="d", **extra):
    return dict({"id": id_, "strategy": UP_DOWN, "dataset_ref": dataset}, **extra)


def fuzzed(n):
    """n tests with fuzz plans, given in reverse id order."""
    return [test("t%02d" % i, property_checks=[["pnl_ge", 0]],
                 fuzz={"seed": i, "runs": 4, "perturbation": ["jitter", 0.03]}) for i in reversed(range(n))]


def run_in_child(_):
    return Session().command(suite_command(fuzzed(6)))


class SuiteTest(unittest.TestCase):
    def test_empty_suite(self):
        self.assertEqual(Session().command('{"cmd":"run_suite","tests":[]}'), '{"results":[],"passed":0,"failed":0}')

    def test_sorted_by_id_with_a_failing_test(self):
        tests = [test("b"), test("t2", "d9"), test("a"), test("t1")]
        self.assertEqual(
            Session().command(suite_command(tests)),
            '{"results":[' + ",".join([EMPTY % ("a", "true"), EMPTY % ("b", "true"), EMPTY % ("t1", "true"),
                                       '{"id":"t2","passed":false,"error":"data error: missing dataset: d9",'
                                       '"diff":[],"property_results":[],"fuzz_failures":[]}']) +
            '],"passed":3,"failed":1}')

    def test_duplicate_ids_keep_their_order(self):
        tests = [test("x", property_checks=[["min_trades_ge", 1000]]), test("x"), test("x", "nope")]
        result = json.loads(Session().command(suite_command(tests)))
        self.assertEqual([(r["id"], r["passed"], r.get("error")) for r in result["results"]],
                         [("x", False, None), ("x", True, None), ("x", False, "data error: missing dataset: nope")])
        self.assertEqual((result["passed"], result["failed"]), (1, 2))

    def test_engine_errors_and_refused_plans_stay_in_their_test(self):
        tests = [test("bad", strategy=None), test("ok"),
                 test("amount", fuzz=[1, 2, ["gap_shock", -1]])]
        result = json.loads(Session().command(suite_command(tests)))
        self.assertEqual([r["id"] for r in result["results"]], ["amount", "bad", "ok"])
        self.assertTrue(result["results"][0]["error"].startswith("bad spec: fuzz amount -1.0"))
        self.assertTrue(result["results"][1]["error"].startswith("backtest error: invalid strategy spec"))
        self.assertEqual(json.dumps(result["results"][2], separators=(",", ":")), EMPTY % ("ok", "true"))

    def test_malformed_dataset_fails_the_whole_command(self):
        data = dict(DATA, unused=[[1, 2, 3]])
        response = json.loads(Session().command(suite_command([test("a")], data)))
        self.assertEqual(response, {"error": "json error: invalid length 3, expected struct Candle with 6 elements",
                                    "ok": False})

    def test_same_as_each_test_alone(self):
        tests = fuzzed(12)
        s = Session()
        alone = [s.command(json.dumps({"cmd": "run_test", "test": t, "data": DATA})) for t in reversed(tests)]
        passed = sum(json.loads(r)["passed"] for r in alone)
        want = '{"results":[' + ",".join(alone) + '],"passed":%d,"failed":%d}' % (passed, 12 - passed)
        for _ in range(3):
            self.assertEqual(s.command(suite_command(tests)), want)


class PoolTest(unittest.TestCase):
    def test_two_threads_with_their_own_sessions(self):
        want = Session().command(suite_command(fuzzed(8)))
        results = {}

        def work(name):
            s = Session()
            results[name] = [s.command(suite_command(fuzzed(8))) for _ in range(3)]

        threads = [threading.Thread(target=work, args=(n,)) for n in ("a", "b")]
        for t in threads:
            t.start()
        for t in threads:
            t.join(120)
            self.assertFalse(t.is_alive())
        self.assertEqual(results, {"a": [want] * 3, "b": [want] * 3})

    def test_multiprocessing_fork_after_a_suite(self):
        want = run_in_child(None)  # the pool now runs in this process
        with multiprocessing.get_context("fork").Pool(2) as pool:
            self.assertEqual(pool.map_async(run_in_child, range(3)).get(120), [want] * 3)

    def test_forked_child_runs_suites_and_exits_normally(self):
        # The child runs a suite after a fork and then ends through the
        # interpreter's normal exit, static destructors included.
        script = textwrap.dedent("""
            import json, os, sys
            from _velmor_strategy_ci import Session
            cmd = sys.argv[1]
            first = Session().command(cmd)
            pid = os.fork()
            if pid == 0:
                again = Session().command(cmd)
                sys.exit(0 if again == first else 3)
            _, status = os.waitpid(pid, 0)
            print(os.waitstatus_to_exitcode(status), Session().command(cmd) == first)
        """)
        done = subprocess.run([sys.executable, "-c", script, suite_command(fuzzed(6))], capture_output=True,
                              text=True, timeout=120, env=os.environ)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "0 True\n", ""))


    # The sanitizer's allocator takes no lock around a fork: a worker inside
    # an allocation at that moment leaves the child waiting on its lock for
    # good (the C library's allocator is fork-safe, so the release build is
    # not affected).
    @unittest.skipIf(os.environ.get("VELMOR_SANITIZE") == "1", "the sanitizer's allocator is not fork-safe")
    def test_child_forked_from_a_signal_handler_during_a_suite_finishes_it(self):
        # The command runs signal handlers between tests and within runs; a
        # handler that forks leaves the child without the pool's workers. The
        # child finishes the suite on its own thread and answers the same;
        # waitpid is bounded, so a hung child fails the test.
        script = textwrap.dedent("""
            import os, signal, sys, time
            from _velmor_strategy_ci import Session
            cmd = sys.argv[1]
            want = Session().command(cmd)  # the pool runs in this process now
            forked = []

            def fork_once(signum, frame):
                # Python may run the handler again between the fork and the
                # append: mark the fork first, and stop the timer.
                if not forked:
                    forked.append(-1)
                    signal.setitimer(signal.ITIMER_REAL, 0)
                    forked[0] = os.fork()

            signal.signal(signal.SIGALRM, fork_once)
            signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
            got = Session().command(cmd)
            signal.setitimer(signal.ITIMER_REAL, 0)
            if forked == [0]:
                os._exit(0 if got == want else 3)
            if not forked:
                print("no fork: the suite ended before the first signal")
                sys.exit(1)
            deadline = time.monotonic() + 120
            while True:
                pid, status = os.waitpid(forked[0], os.WNOHANG)
                if pid:
                    break
                if time.monotonic() > deadline:
                    os.kill(forked[0], signal.SIGKILL)
                    os.waitpid(forked[0], 0)
                    print("child hung")
                    sys.exit(1)
                time.sleep(0.01)
            print(os.waitstatus_to_exitcode(status), got == want)
        """)
        tests = [test("t%02d" % i, property_checks=[["pnl_ge", 0]],
                      fuzz={"seed": i, "runs": 400, "perturbation": ["jitter", 0.03]}) for i in range(16)]
        done = subprocess.run([sys.executable, "-c", script, suite_command(tests)], capture_output=True, text=True,
                              timeout=300, env=os.environ)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "0 True\n", ""))

class ExampleTest(unittest.TestCase):
    def test_suite_example_prints_pass_and_fail_per_test(self):
        examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
        done = subprocess.run([sys.executable, "suite_example.py"], cwd=examples, capture_output=True, text=True,
                              timeout=300, env=os.environ)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        verdicts = [line.split()[:2] for line in done.stdout.splitlines() if line.startswith(("PASS", "FAIL"))]
        # every blessed test passes; only the changed copy fails
        failed = [test_id for verdict, test_id in verdicts if verdict == "FAIL"]
        self.assertEqual(len(failed), 1, done.stdout)
        self.assertTrue(failed[0].endswith("_slippage_doubled"))
        # the strategy reading bands by output name and a candle pattern trades and passes
        self.assertIn(["PASS", "bands_and_engulfing"], verdicts)
        self.assertIn(f"{len(verdicts) - 1} passed, 1 failed", done.stdout)


if __name__ == "__main__":
    unittest.main()
