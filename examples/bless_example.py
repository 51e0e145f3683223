"""Blesses a few strategy tests over the bundled candles and prints them.

Usage: python3 bless_example.py   (the built _velmor_strategy_ci must be
importable, e.g. through PYTHONPATH; scripts/example.sh sets that up)

Blessing runs each strategy once and returns the test with its "expected"
run result filled in: what a project would store and later compare runs
with. The exit status is 1 when any command answered an error.
"""
import json
import pathlib
import sys

import _velmor_strategy_ci as ci

HERE = pathlib.Path(__file__).resolve().parent
DATASET = "demo_1h"

COSTS = {"taker_bps": 5, "maker_bps": 2, "slippage": {"type": "fixed_bps", "bps": 2}}
PROPERTIES = [
    {"kind": "no_nan"},
    {"kind": "min_trades_ge", "value": 1},
    {"kind": "max_drawdown_le", "value": 30},
]


def strategy(indicators, entry, exit_, sizing):
    return {
        "spec_version": 1,
        "symbol": "DEMO",
        "timeframe": "1h",
        "indicators": indicators,
        "entry": entry,
        "exit": exit_,
        "sizing": sizing,
        "costs": COSTS,
    }


TESTS = [
    {
        "id": "sma_cross",
        "strategy": strategy(
            {"fast": {"type": "Sma", "params": [10]}, "slow": {"type": "Sma", "params": [30]}},
            {"cross_above": ["fast", "slow"]},
            {"cross_below": ["fast", "slow"]},
            {"type": "fixed_fraction", "fraction": 0.5}),
        "dataset_ref": DATASET,
        "tolerances": {"*": {"kind": "abs", "value": 1e-9}, "metrics.sharpe": {"kind": "rel", "value": 1e-6}},
        "property_checks": PROPERTIES,
    },
    {
        "id": "rsi_reversion",
        "strategy": strategy(
            {"rsi": {"type": "Rsi", "params": [14]}},
            {"lt": ["rsi", 35]},
            {"gt": ["rsi", 55]},
            {"type": "fixed_cash", "cash": 2500}),
        "dataset_ref": DATASET,
        "property_checks": PROPERTIES,
        "fuzz": {"seed": 7, "runs": 5, "perturbation": {"kind": "jitter", "amount": 0.001}},
    },
    {
        # a multi-output type read by its named outputs, and a candle pattern
        "id": "bands_and_engulfing",
        "strategy": strategy(
            {"bb": {"type": "BollingerBands", "params": [20, 2]}, "eng": {"type": "Engulfing", "params": []}},
            {"all": [{"lt": [{"price": "close"}, "bb.middle"]}, {"gt": ["eng", 0]}]},
            {"any": [{"gt": [{"price": "close"}, "bb.upper"]}, {"lt": ["eng", 0]}]},
            {"type": "fixed_fraction", "fraction": 0.25}),
        "dataset_ref": DATASET,
        "property_checks": PROPERTIES,
    },
    {
        "id": "breakout_hold_12",
        "strategy": strategy(
            {},
            {"gt": [{"price": "close"}, {"prev": [{"price": "high"}, 1]}]},
            {"bars_since_entry": {"ge": 12}},
            {"type": "fixed_qty", "qty": 10}),
        "dataset_ref": DATASET,
        "property_checks": PROPERTIES,
    },
]

SHOWN_METRICS = ["num_trades", "pnl", "return_pct", "max_drawdown", "win_rate", "sharpe", "profit_factor"]


def fmt(value):
    if value is None:
        return "null"
    if isinstance(value, float) and not value.is_integer():
        return f"{value:.4f}"
    return f"{value:g}" if isinstance(value, float) else str(value)


def main():
    candles = json.loads((HERE / "candles.json").read_text())
    data = {DATASET: candles}
    session = ci.Session()
    failures = 0

    print(f"_velmor_strategy_ci {ci.__version__}: {len(candles)} candles in dataset {DATASET!r}")
    listed = json.loads(session.command(json.dumps({"cmd": "list", "tests": TESTS})))
    if "ids" in listed:
        print("tests:", ", ".join(listed["ids"]))
    else:
        failures += 1
        print("list failed:", listed.get("error"))
    print()

    for test in TESTS:
        response = json.loads(session.command(json.dumps({"cmd": "bless", "test": test, "data": data})))
        if "error" in response:
            failures += 1
            print(f"{test['id']}: bless failed: {response['error']}")
            continue
        expected = response["expected"]
        metrics = expected.get("metrics", {})
        print(f"{response['id']}: blessed ({len(expected.get('trades', []))} trades, "
              f"{len(expected.get('equity', []))} equity points, fees {fmt(expected.get('fees_paid'))})")
        for name in SHOWN_METRICS:
            print(f"    {name:<14} {fmt(metrics.get(name))}")
        kinds = ", ".join(p["kind"] for p in response.get("property_checks", []))
        print(f"    checks kept    {kinds or '-'}")
        if response.get("fuzz"):
            print(f"    fuzz plan kept {json.dumps(response['fuzz'], separators=(',', ':'))}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
