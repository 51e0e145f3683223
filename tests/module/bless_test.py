"""Blessing through the module: the envelope, the engine bridge, rounding
and the written test."""
import json
import unittest

from _velmor_strategy_ci import Session


def error(text):
    return json.dumps({"error": text, "ok": False}, separators=(",", ":"), ensure_ascii=False)


def candle(t, o, h, low, c, v=1.0):
    return [t, o, h, low, c, v]


# A strategy whose entry never holds: the result is fully known.
IDLE = {
    "symbol": "S",
    "timeframe": "1h",
    "indicators": {},
    "entry": {"gt": [1, 2]},
    "exit": {"lt": [1, 2]},
    "sizing": {"type": "fixed_qty", "qty": 1},
}

IDLE_METRICS = ('{"calmar":0.0,"max_drawdown":0.0,"num_trades":0.0,"pnl":0.0,"profit_factor":0.0,'
                '"return_pct":0.0,"sharpe":0.0,"sortino":0.0,"win_rate":0.0}')


def bless(test, data):
    return Session().command(json.dumps({"cmd": "bless", "test": test, "data": data}))


class BlessTest(unittest.TestCase):
    def test_idle_strategy_blesses_to_the_known_result(self):
        test = {"id": "idle", "strategy": IDLE, "dataset_ref": "d"}
        data = {"d": [candle(1700000000000, 10, 11, 9, 10.5), candle(1700000120000, 10.5, 11, 10, 10)]}
        strategy = ('{"entry":{"gt":[1,2]},"exit":{"lt":[1,2]},"indicators":{},'
                    '"sizing":{"qty":1,"type":"fixed_qty"},"symbol":"S","timeframe":"1h"}')
        expected = ('{"equity":[{"equity":10000.0,"time":1700000000000.0},'
                    '{"equity":10000.0,"time":1700000120000.0002}],'
                    '"fees_paid":0.0,"initial_capital":10000.0,"metrics":' + IDLE_METRICS + ','
                    '"schema_version":1.0,"symbol":"S","timeframe":"1h","trades":[]}')
        self.assertEqual(
            bless(test, data),
            '{"id":"idle","strategy":' + strategy + ',"dataset_ref":"d","expected":' + expected
            + ',"tolerances":{},"property_checks":[]}')

    def test_fields_come_back_in_written_form(self):
        test = {
            "tolerances": {"z": ["rel", 1], "a": {"value": 0.5, "kind": "abs", "note": 1}},
            "property_checks": [["max_drawdown_le", 5], {"kind": "no_nan"},
                                {"max": 2, "min": -1, "field": "pnl", "kind": "field_in_range"},
                                {"kind": "min_trades_ge", "value": 100}],
            "fuzz": [42, 3, ["dropout", 0.25]],
            "expected": {"old": True},
            "dataset_ref": "d",
            "strategy": dict(IDLE, extra=[3, 3.0, -0.0]),
            "id": "t",
            "cmd": "ignored",
        }
        data = {"d": [candle(60, 1, 1, 1, 1, 0)], "unused": []}
        response = bless(test, data)
        self.assertTrue(response.startswith('{"id":"t","strategy":{"entry":'), response)
        self.assertIn('"extra":[3,3.0,-0.0]', response)
        self.assertIn('"dataset_ref":"d","expected":{"equity":[{"equity":10000.0,"time":60.0}]', response)
        self.assertNotIn('"old"', response)
        self.assertTrue(response.endswith(
            '"tolerances":{"a":{"kind":"abs","value":0.5},"z":{"kind":"rel","value":1.0}},'
            '"property_checks":[{"kind":"max_drawdown_le","value":5.0},{"kind":"no_nan"},'
            '{"kind":"field_in_range","field":"pnl","min":-1.0,"max":2.0},'
            '{"kind":"min_trades_ge","value":100.0}],'
            '"fuzz":{"seed":42,"runs":3,"perturbation":{"kind":"dropout","p":0.25}}}'), response)

    def test_blessing_is_repeatable_and_idempotent(self):
        test = {"id": "idle", "strategy": IDLE, "dataset_ref": "d",
                "fuzz": {"seed": 18446744073709551615, "runs": 0,
                         "perturbation": {"kind": "gap_shock", "amount": 0.02}}}
        data = {"d": [candle(60 * i, 10 + i, 11 + i, 9 + i, 10.5 + i, i) for i in range(50)]}
        first = bless(test, data)
        self.assertEqual(bless(test, data), first)
        # blessing the blessed test replaces its expectation by an equal one
        self.assertEqual(bless(json.loads(first), data), first)
        self.assertIn('"fuzz":{"seed":18446744073709551615,"runs":0,', first)

    def test_missing_dataset_and_engine_errors(self):
        one = {"d": [candle(60, 1, 1, 1, 1)]}
        cases = [
            ({"id": "t", "strategy": IDLE, "dataset_ref": "x"}, one, "data error: missing dataset: x"),
            ({"id": "t", "strategy": IDLE, "dataset_ref": "D"}, one, "data error: missing dataset: D"),
            ({"id": "t", "strategy": IDLE, "dataset_ref": "d"}, {"d": []},
             "backtest error: invalid input data: no candles"),
            ({"id": "t", "strategy": dict(IDLE, costs={"funding": True}), "dataset_ref": "d"}, one,
             "backtest error: invalid strategy spec: costs.funding needs a derivatives feed; without one "
             "no funding would be              charged at all"),
            ({"id": "t", "strategy": dict(IDLE, costs={"slippage": {"type": "spread"}}), "dataset_ref": "d"},
             {"d": []},
             "backtest error: invalid strategy spec: costs.slippage spread needs an order-book feed; "
             "without one every fill              would be priced at zero slippage"),
        ]
        for test, data, message in cases:
            with self.subTest(message=message):
                self.assertEqual(bless(test, data), error(message))

    def test_bad_strategy_is_the_engines_reading_error(self):
        for strategy in (None, {}, {"symbol": "S"}):
            with self.subTest(strategy=strategy):
                response = json.loads(bless({"id": "t", "strategy": strategy, "dataset_ref": "d"},
                                            {"d": [candle(60, 1, 1, 1, 1)]}))
                self.assertFalse(response["ok"])
                self.assertRegex(response["error"],
                                 r"^backtest error: invalid strategy spec: .* at line 1 column \d+$")

    def test_rounding_and_non_finite_metrics(self):
        # One long held to the end over a rising series: no drawdown and no
        # losing trade, so calmar and profit_factor are infinite, written null.
        hold = dict(IDLE, entry={"not": {"in_position": True}}, exit={"gt": [1, 2]})
        data = {"d": [candle(60 * i - 5, 10 + i, 10.5 + i, 9.9 + i, 10 + i, 0) for i in range(5)]}
        response = bless({"id": "t", "strategy": hold, "dataset_ref": "d"}, data)
        self.assertIn('"expected":{"equity":[{"equity":10000.0,"time":-5.0},', response)
        expected = json.loads(response)["expected"]
        self.assertIsNone(expected["metrics"]["calmar"])
        self.assertIsNone(expected["metrics"]["profit_factor"])
        self.assertEqual(expected["metrics"]["num_trades"], 1.0)
        for trade in expected["trades"]:
            for key in ("entry_price", "exit_price", "pnl", "return_pct", "qty"):
                self.assertEqual(trade[key], round(trade[key], 8), key)

    def test_failing_property_still_blesses(self):
        test = {"id": "t", "strategy": IDLE, "dataset_ref": "d",
                "property_checks": [{"kind": "min_trades_ge", "value": 5}]}
        response = json.loads(bless(test, {"d": [candle(60, 1, 1, 1, 1)]}))
        self.assertEqual(response["expected"]["metrics"]["num_trades"], 0.0)


class EnvelopeReadingTest(unittest.TestCase):
    def test_test_reader_messages(self):
        cases = [
            ({"id": 7, "strategy": {}, "dataset_ref": "d"}, "invalid type: integer `7`, expected a string"),
            ({"fuzz": 5, "id": 7}, "invalid type: integer `5`, expected struct FuzzSpec"),
            ({"dataset_ref": 1}, "invalid type: integer `1`, expected a string"),
            ({"dataset_ref": "d"}, "missing field `id`"),
            ({"id": "t", "dataset_ref": "d"}, "missing field `strategy`"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "tolerances": None},
             "invalid type: null, expected a map"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "tolerances": {"b": 1, "a": "x"}},
             'invalid type: string "x", expected internally tagged enum Tolerance'),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "tolerances": {"a": ["rel"]}},
             "invalid length 0, expected struct variant Tolerance::Rel with 1 element"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "tolerances": {"a": {"kind": "Abs"}}},
             "unknown variant `Abs`, expected `abs` or `rel`"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "property_checks": None},
             "invalid type: null, expected a sequence"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d", "fuzz": {"seed": -1, "perturbation": 5}},
             "invalid type: integer `5`, expected internally tagged enum Perturbation"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d",
              "fuzz": {"seed": 18446744073709551616, "runs": 1, "perturbation": ["jitter", 1]}},
             "invalid type: floating point `1.8446744073709552e+19`, expected u64"),
            ({"id": "t", "strategy": {}, "dataset_ref": "d",
              "fuzz": {"seed": 1, "runs": 4294967296, "perturbation": ["jitter", 1]}},
             "invalid value: integer `4294967296`, expected u32"),
            ("t1", 'invalid type: string "t1", expected struct StrategyTest'),
            ([], "invalid length 0, expected struct StrategyTest with 7 elements"),
            (["t", {}, "d", None, {}, [], None, 1], "invalid length 8, expected fewer elements in array"),
        ]
        s = Session()
        for test, message in cases:
            with self.subTest(test=test):
                text = json.dumps({"cmd": "bless", "test": test})
                self.assertEqual(s.command(text), error("json error: " + message))

    def test_seed_text_keeps_its_integer_form(self):
        # 2^64 - 1 must not pass through a float on its way back
        text = ('{"cmd":"list","tests":[{"id":"t","strategy":{},"dataset_ref":"d",'
                '"fuzz":{"seed":18446744073709551615,"runs":1,"perturbation":["jitter",0.1]}}]}')
        self.assertEqual(Session().command(text), '{"ids":["t"]}')


if __name__ == "__main__":
    unittest.main()
