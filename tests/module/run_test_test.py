"""The run_test command through the module: comparison under tolerances,
property checks, the seeded fuzz runs and the written result."""
import json
import struct
import unittest

from _velmor_strategy_ci import Session


def error(text):
    return json.dumps({"error": text, "ok": False}, separators=(",", ":"), ensure_ascii=False)


def run_test(test, data):
    return Session().command(json.dumps({"cmd": "run_test", "test": test, "data": data}))


def bless(test, data):
    return json.loads(Session().command(json.dumps({"cmd": "bless", "test": test, "data": data})))


def strategy(entry, exit_, **extra):
    return dict({"symbol": "S", "timeframe": "1h", "indicators": {}, "entry": entry, "exit": exit_,
                 "sizing": {"type": "fixed_qty", "qty": 1}}, **extra)


IDLE = strategy({"gt": [1, 2]}, {"lt": [1, 2]})      # never trades
HOLD = strategy({"gt": [2, 1]}, {"lt": [2, 1]})      # enters at the first bar's close, holds to the end
UP_DOWN = strategy({"gt": [{"price": "close"}, {"prev": [{"price": "close"}, 1]}]},
                   {"lt": [{"price": "close"}, {"prev": [{"price": "close"}, 1]}]})

TWO = [[1000, 100.0, 101.0, 99.0, 100.5, 10.0], [2000, 100.5, 102.0, 100.0, 101.5, -3.0]]
FIVE = [[t * 1000, 10.0, 11.0, 9.0, 10.0, 1.0] for t in range(1, 6)]


def field(path, lo, hi=None):
    return {"kind": "field_in_range", "field": path, "min": lo, "max": lo if hi is None else hi}


# The fuzz generator, written out independently of the module.
M = 0x2360ED051FC65DA44385DF649FCCF645
MASK64 = (1 << 64) - 1
MASK128 = (1 << 128) - 1


def rotr(v, n, bits):
    n %= bits
    return ((v >> n) | (v << (bits - n))) & ((1 << bits) - 1)


class Rng:
    def __init__(self, seed):
        s, words = seed, b""
        for _ in range(8):
            s = (s * 6364136223846793005 + 0xA17654E46FBE17F3) & MASK64
            words += rotr((((s >> 18) ^ s) >> 27) & 0xFFFFFFFF, s >> 59, 32).to_bytes(4, "little")
        self.state = int.from_bytes(words[:16], "little")
        self.inc = int.from_bytes(words[16:], "little") | 1
        self.state = (self.state + self.inc) & MASK128
        self.state = (self.state * M + self.inc) & MASK128

    def u64(self):
        self.state = (self.state * M + self.inc) & MASK128
        return rotr((self.state >> 64) ^ (self.state & MASK64), self.state >> 122, 64)

    def unit(self):
        return (self.u64() >> 11) * 2.0 ** -53

    def symmetric(self, a):
        u = struct.unpack("<d", struct.pack("<Q", (self.u64() >> 12) | 0x3FF0000000000000))[0]
        return (u - 1.0) * (a + a) - a


def jitter(candles, rng, amount):
    out = []
    for t, o, h, low, c, v in candles:
        r = [rng.symmetric(amount) for _ in range(5)]
        o, h, low, c = (r[0] + 1.0) * o, (r[1] + 1.0) * h, (r[2] + 1.0) * low, (r[3] + 1.0) * c
        v = (r[4] + 1.0) * v
        out.append([t, o, max(h, low, o, c), min(h, low, o, c), c, v if v > 0 else 0.0])
    return out


class GeneratorTest(unittest.TestCase):
    def test_reference_matches_the_stated_vectors(self):
        rng = Rng(0)
        self.assertEqual((rng.state, rng.inc), (0x85AD5B8977EAA32B44921103AEBF30C2,
                                                0xFE7D8AD772EA9BF267E71733E3A3D0D1))
        self.assertEqual([rng.u64() for _ in range(3)],
                         [0x20AE25DAD4E2BC53, 0x58F938E12BBF69FB, 0xB5B235D60CF8E231])
        self.assertEqual([Rng(42).u64() for _ in range(1)], [0x39FCB970A3001809])
        rng = Rng(42)
        self.assertEqual([rng.unit() for _ in range(3)],
                         [0.2265125179283135, 0.23910669031859955, 0.760833410686741])
        rng = Rng(42)
        self.assertEqual([rng.symmetric(0.1) for _ in range(3)],
                         [-0.05469749641433733, -0.05217866193628012, 0.05216668213734818])


class FuzzRunTest(unittest.TestCase):
    """Perturbed candles seen through checks whose min equals max: a check
    passes on a run exactly when the run saw that value, to the bit."""

    def fuzz_failures(self, strategy_, candles, checks, plan):
        test = {"id": "f", "strategy": strategy_, "dataset_ref": "d", "property_checks": checks, "fuzz": plan}
        result = json.loads(run_test(test, {"d": candles}))
        self.assertNotIn("error", result, result)
        return result, [(f["run"], checks.index(f["property"])) for f in result["fuzz_failures"]]

    def test_jitter_run_0_of_the_worked_example(self):
        # HOLD buys at the second bar's open and is closed at the last close
        checks = [field("trades[0].entry_price", 97.99679989643184),
                  field("trades[0].exit_price", 107.64254849423482),
                  field("equity[1].time", 2000.0)]
        result, failures = self.fuzz_failures(HOLD, TWO, checks,
                                              {"seed": 42, "runs": 1, "perturbation": ["jitter", 0.1]})
        self.assertEqual(failures, [])
        self.assertEqual([r["passed"] for r in result["property_results"]], [False, False, True])
        self.assertEqual(result["property_results"][0]["property"],
                         {"kind": "field_in_range", "field": "trades[0].entry_price",
                          "min": 97.99679989643184, "max": 97.99679989643184})

    def test_gap_shock_run_0_of_the_worked_example(self):
        checks = [field("trades[0].entry_price", 100.5), field("trades[0].exit_price", 98.85193290673378)]
        _, failures = self.fuzz_failures(HOLD, TWO, checks,
                                         {"seed": 42, "runs": 1, "perturbation": {"kind": "gap_shock", "amount": 0.05}})
        self.assertEqual(failures, [])

    def test_jitter_runs_continue_one_stream(self):
        candles = [[t * 60000, 50.0 + t, 52.0 + t, 49.0 + t, 51.0 + t, 3.0] for t in range(6)]
        rng, prices = Rng(7), []
        for _ in range(4):
            p = jitter(candles, rng, 0.02)
            prices.append((p[1][1], p[-1][4]))
        checks = [field("trades[0].entry_price", entry) for entry, _ in prices]
        checks += [field("trades[0].exit_price", exit_) for _, exit_ in prices]
        _, failures = self.fuzz_failures(HOLD, candles, checks,
                                         {"seed": 7, "runs": 4, "perturbation": ["jitter", 0.02]})
        # run k passes exactly its own two checks
        self.assertEqual(failures, [(k, j) for k in range(4) for j in range(8) if j % 4 != k])

    def test_dropout_keeps_the_third_fourth_and_fifth(self):
        checks = [field("equity[0].time", 3000.0), field("equity[2].time", 5000.0), field("equity[3].time", 0.0, 1e12)]
        result, failures = self.fuzz_failures(IDLE, FIVE, checks,
                                              {"seed": 42, "runs": 1, "perturbation": ["dropout", 0.5]})
        self.assertEqual(failures, [(0, 2)])
        self.assertEqual(result["fuzz_failures"][0]["detail"], "missing: equity[3].time")
        # on the first three alone only the third survives: the first two are used
        checks = [field("equity[0].time", 1000.0), field("equity[1].time", 2000.0), field("equity[2].time", 0, 1e12)]
        _, failures = self.fuzz_failures(IDLE, FIVE[:3], checks,
                                         {"seed": 42, "runs": 1, "perturbation": ["dropout", 0.5]})
        self.assertEqual(failures, [(0, 2)])

    def test_every_failing_run_is_numbered(self):
        checks = [{"kind": "min_trades_ge", "value": 5}, {"kind": "pnl_ge", "value": -1e9}]
        result, failures = self.fuzz_failures(IDLE, FIVE, checks,
                                              {"seed": 1, "runs": 3, "perturbation": ["gap_shock", 0.01]})
        self.assertFalse(result["passed"])
        self.assertEqual(failures, [(0, 0), (1, 0), (2, 0)])
        self.assertEqual(result["property_results"],
                         [{"property": {"kind": "min_trades_ge", "value": 5.0}, "passed": False},
                          {"property": {"kind": "pnl_ge", "value": -1000000000.0}, "passed": True}])

    def test_runs_zero_never_runs_or_refuses(self):
        test = {"id": "z", "strategy": IDLE, "dataset_ref": "d", "fuzz": [1, 0, ["jitter", -1]]}
        self.assertEqual(run_test(test, {"d": FIVE}),
                         '{"id":"z","passed":true,"diff":[],"property_results":[],"fuzz_failures":[]}')

    def test_refused_amounts_and_failing_runs(self):
        message = "bad spec: fuzz amount {} out of range, expected at least 0 with twice it finite"
        cases = [
            (IDLE, FIVE, ["jitter", -0.5], message.format("-0.5")),
            (IDLE, FIVE, ["gap_shock", 1e308], message.format("1e+308")),
            # a failing base run reports its own error first
            (None, FIVE, ["jitter", -0.5], None),
            (IDLE, [], ["dropout", 0.5], "backtest error: invalid input data: no candles"),
        ]
        for strategy_, candles, perturbation, message_ in cases:
            with self.subTest(perturbation=perturbation):
                test = {"id": "t", "strategy": strategy_, "dataset_ref": "d",
                        "fuzz": {"seed": 3, "runs": 2, "perturbation": perturbation}}
                response = json.loads(run_test(test, {"d": candles}))
                self.assertFalse(response["ok"])
                if message_ is None:
                    self.assertTrue(response["error"].startswith("backtest error: invalid strategy spec"))
                else:
                    self.assertEqual(response["error"], message_)

    def test_same_test_same_failures(self):
        test = {"id": "t", "strategy": UP_DOWN, "dataset_ref": "d",
                "property_checks": [{"kind": "pnl_ge", "value": 0}],
                "fuzz": {"seed": 11, "runs": 6, "perturbation": ["jitter", 0.05]}}
        data = {"d": [[t * 60, 100.0 + (t % 5), 103.0 + (t % 5), 98.0, 100.5 + (t % 7), 1.0] for t in range(40)]}
        self.assertEqual(run_test(test, data), run_test(test, data))


class ComparisonTest(unittest.TestCase):
    DATA = {"d": [[60, 10.0, 11.0, 9.0, 10.5, 1.0], [120, 10.5, 11.0, 10.0, 10.0, 1.0]]}

    def expected(self, **metrics):
        blessed = bless({"id": "t", "strategy": IDLE, "dataset_ref": "d"}, self.DATA)["expected"]
        blessed["metrics"].update(metrics)
        return blessed

    def diff(self, expected, tolerances=None):
        test = {"id": "t", "strategy": IDLE, "dataset_ref": "d", "expected": expected, "tolerances": tolerances or {}}
        return json.loads(run_test(test, self.DATA))["diff"]

    def test_tolerances(self):
        cases = [
            ({"pnl": 0.5}, {"metrics.pnl": ["abs", 0.5]}, []),
            ({"pnl": 0.50000001}, {"metrics.pnl": ["abs", 0.5]}, [("metrics.pnl", 0.50000001, 0.0)]),
            ({"pnl": 0.5}, {"pnl": ["abs", 1]}, [("metrics.pnl", 0.5, 0.0)]),
            ({"pnl": 0.5}, {"*": ["abs", 1], "[*]": ["abs", 0]}, []),
            ({"pnl": 0.1}, {"metrics.pnl": ["rel", 0.1]}, []),          # scale at least 1
            ({"pnl": 0.11}, {"metrics.pnl": ["rel", 0.1]}, [("metrics.pnl", 0.11, 0.0)]),
            ({"pnl": 0.000000004}, None, []),                             # beyond the eighth decimal
            ({"pnl": 0.0, "sharpe": 1e301}, None, [("metrics.sharpe", None, 0.0)]),
            ({"pnl": 0.0, "num_trades": 0}, {"*": ["abs", -1]}, "all"),  # a negative tolerance fails everything
        ]
        for metrics, tolerances, want in cases:
            with self.subTest(metrics=metrics, tolerances=tolerances):
                diff = self.diff(self.expected(**metrics), tolerances)
                if want == "all":
                    self.assertEqual(len(diff), 12 + 4)  # every path of the two-bar result
                    continue
                self.assertEqual([(d["field"], d.get("expected"), d["actual"]) for d in diff], want)
                for d in diff:
                    self.assertEqual((d["within_tolerance"], d["kind"]), (False, "mismatch"))

    def test_relative_tolerance_on_equity(self):
        expected = self.expected()
        for equity, want in ((10999.0, []), (11200.0, ["equity[1].equity"])):
            expected["equity"][1]["equity"] = equity
            self.assertEqual([d["field"] for d in self.diff(expected, {"equity[*]": ["rel", 0.1]})], want)

    def test_missing_extra_and_order(self):
        expected = {"metrics": {"sharpe": 0.0, "zeta": 2}, "equity": [{"equity": 10000, "time": 60}]}
        diff = self.diff(expected)
        self.assertEqual(diff[0], {"field": "equity[1].equity", "actual": 10000.0,
                                   "within_tolerance": False, "kind": "extra"})
        self.assertEqual([d["field"] for d in diff],
                         ["equity[1].equity", "equity[1].time", "fees_paid", "initial_capital", "metrics.calmar",
                          "metrics.max_drawdown", "metrics.num_trades", "metrics.pnl", "metrics.profit_factor",
                          "metrics.return_pct", "metrics.sortino", "metrics.win_rate", "metrics.zeta",
                          "schema_version"])
        self.assertEqual(diff[12], {"field": "metrics.zeta", "expected": 2.0, "within_tolerance": False,
                                    "kind": "missing"})

    def test_result_text(self):
        test = {"id": "q\"1", "strategy": IDLE, "dataset_ref": "d", "expected": self.expected(pnl=1.25),
                "property_checks": [["pnl_ge", 0], {"kind": "monotone_equity"}, field("symbol", 0)]}
        self.assertEqual(
            run_test(test, self.DATA),
            '{"id":"q\\"1","passed":false,"diff":[{"field":"metrics.pnl","expected":1.25,"actual":0.0,'
            '"within_tolerance":false,"kind":"mismatch"}],"property_results":['
            '{"property":{"kind":"pnl_ge","value":0.0},"passed":true},'
            '{"property":{"kind":"monotone_equity"},"passed":true},'
            '{"property":{"kind":"field_in_range","field":"symbol","min":0.0,"max":0.0},"passed":false,'
            '"detail":"missing: symbol"}],"fuzz_failures":[]}')

    def test_without_expected_only_checks_count(self):
        test = {"id": "t", "strategy": IDLE, "dataset_ref": "d", "expected": None,
                "property_checks": [["min_trades_ge", 0]]}
        self.assertEqual(json.loads(run_test(test, self.DATA))["passed"], True)

    def test_missing_dataset_and_reading_errors(self):
        self.assertEqual(run_test({"id": "t", "strategy": IDLE, "dataset_ref": "d9"}, self.DATA),
                         error("data error: missing dataset: d9"))
        self.assertEqual(Session().command('{"cmd":"run_test"}'), error("json error: missing field `test`"))


class BlessThenRunTest(unittest.TestCase):
    def test_blessed_test_passes_where_round8_is_not_idempotent(self):
        # The second bar's open, 40119084.356920905, is the entry price: round8
        # gives ...91 and rounding that again gives ...92.
        candles = [[1700000000000, 40000000.0, 40000001.0, 39999999.0, 40000000.0, 5.0],
                   [1700003600000, 40000000.0, 40119085.0, 39999999.0, 40119084.356920905, 5.0],
                   [1700007200000, 40119084.356920905, 40119085.0, 39999999.0, 40000000.0, 5.0]]
        test = {"id": "t", "strategy": dict(UP_DOWN, sizing={"type": "fixed_qty", "qty": 0.0001}),
                "dataset_ref": "d"}
        blessed = bless(test, {"d": candles})
        entry = blessed["expected"]["trades"][0]["entry_price"]
        self.assertEqual(entry, 40119084.35692091)
        self.assertEqual(run_test(blessed, {"d": candles}),
                         '{"id":"t","passed":true,"diff":[],"property_results":[],"fuzz_failures":[]}')
        # a real change is still found; the entry shows each side through round8
        # once, so the stored ...91 is written ...92
        candles[2][1] = 40119084.35692
        result = json.loads(run_test(blessed, {"d": candles}))
        self.assertIn({"field": "trades[0].entry_price", "expected": 40119084.35692092, "actual": 40119084.35692,
                       "within_tolerance": False, "kind": "mismatch"}, result["diff"])

    def test_bless_then_run_with_checks_and_plan(self):
        data = {"d": [[1700000000000 + 60000 * t, 100.0 + t % 4, 104.0 + t % 4, 97.0, 100.25 + t % 3, 2.0 + t]
                      for t in range(60)]}
        test = {"id": "t", "strategy": UP_DOWN, "dataset_ref": "d",
                "property_checks": [{"kind": "no_nan"}, {"kind": "pnl_ge", "value": -1e6}],
                "fuzz": {"seed": 5, "runs": 3, "perturbation": ["gap_shock", 0.01]}}
        result = json.loads(run_test(bless(test, data), data))
        self.assertEqual((result["passed"], result["diff"], result["fuzz_failures"]), (True, [], []))


if __name__ == "__main__":
    unittest.main()
