"""A Ctrl-C during one long run: the run asks for pending signals every few
thousand bars and inside a profile's long per-bar work, so the command is
abandoned (KeyboardInterrupt) while it runs, well before the run could
finish, and the session then answers the next command. Each case runs in a
child process."""
import os
import signal
import subprocess
import sys
import textwrap
import time
import unittest

SANITIZED = os.environ.get("VELMOR_SANITIZE") == "1"

# Builds the command of argv[1] ("sma" or "value_area"); for "sma" runs it
# once to learn how long a whole run takes. Prints "ready <that time>", runs
# the command again and prints how it ended: the time from the start of the
# command, and whether the SIGINT handler ran while the command was still
# running (the session is then in use: "Already borrowed"). Then prints the
# answer of a version command.
CHILD = """
    import json, signal, sys, time
    from _velmor_strategy_ci import Session
    kind = sys.argv[1]
    if kind == "sma":
        bars, indicators = 1000000, {"f": ["Sma", [20]]}
    else:
        bars, indicators = 400, {"f": ["ValueArea", [14, 16777216, 0.7]]}
    candles = "[" + ",".join("[%d,%d,110,90,%d,1]" % (60 * t, 100 + t % 7, 100 + t % 5) for t in range(bars)) + "]"
    strategy = {"symbol": "S", "timeframe": "1m", "indicators": indicators,
                "entry": {"gt": ["f", {"price": "close"}]}, "exit": {"lt": ["f", {"price": "close"}]},
                "sizing": {"type": "fixed_qty", "qty": 1}}
    test = json.dumps({"id": "t", "strategy": strategy, "dataset_ref": "d"})
    cmd = '{"cmd":"run_test","test":%s,"data":{"d":%s}}' % (test, candles)
    s = Session()
    whole = 0.0
    if kind == "sma":
        start = time.monotonic()
        s.command(cmd)
        whole = time.monotonic() - start
    during = []

    def on_sigint(signum, frame):
        try:
            s.command('{"cmd":"version"}')
            during.append("after")
        except RuntimeError:
            during.append("during")
        raise KeyboardInterrupt

    signal.signal(signal.SIGINT, on_sigint)
    print("ready %.6f" % whole, flush=True)
    start = time.monotonic()
    try:
        s.command(cmd)
        print("answered %.6f -" % (time.monotonic() - start), flush=True)
    except KeyboardInterrupt:
        print("interrupted %.6f %s" % (time.monotonic() - start, during[0]), flush=True)
    print(s.command('{"cmd":"version"}'), flush=True)
"""


class StopInRunTest(unittest.TestCase):
    def interrupt(self, kind, after):
        """Sends SIGINT `after` seconds into the (second) run; returns how it
        ended, the seconds from its start, when the handler ran and how long
        a whole run took."""
        child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(CHILD), kind], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True, env=os.environ)
        try:
            word, whole = child.stdout.readline().split()
            self.assertEqual(word, "ready")
            # The child starts the command as soon as it has said ready.
            time.sleep(after)
            child.send_signal(signal.SIGINT)
            out, err = child.communicate(timeout=600)
        finally:
            if child.poll() is None:
                child.kill()
                child.communicate()
        self.assertEqual((child.returncode, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 2, out)
        self.assertEqual(lines[1], '{"version":"0.2.0"}')
        ended, at, when = lines[0].split()
        return ended, float(at), when, float(whole)

    def test_sma_over_a_million_candles(self):
        # Sent as the run starts: pending while the command is read (about a
        # quarter of a second for a million candles), seen at the first poll
        # of the bar loop; stopped before a whole run's time. Sent a moment
        # after "ready", not at once: on a busy machine the child can be
        # descheduled between printing it and entering its try, and a
        # signal there would end it outside the command.
        ended, at, when, whole = self.interrupt("sma", 0.05)
        self.assertEqual((ended, when), ("interrupted", "during"))
        self.assertLess(at, whole, (at, whole))

    def test_value_area_of_2_to_the_24_bins(self):
        # Each full bar passes over 16,777,216 bins a few times: the 387 full
        # bars take a minute or more, and the polls inside a bar stop the run
        # within one (a busy machine stretches a bar to a few seconds).
        ended, at, when, _ = self.interrupt("value_area", 4.0 if SANITIZED else 1.0)
        self.assertEqual((ended, when), ("interrupted", "during"))
        self.assertLess(at, 40.0 if SANITIZED else 12.0)


if __name__ == "__main__":
    unittest.main()
