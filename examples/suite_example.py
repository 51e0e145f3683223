"""Runs the example strategy tests as a suite and prints pass or fail per test.

Usage: python3 suite_example.py   (the built _velmor_strategy_ci must be
importable, e.g. through PYTHONPATH; scripts/example.sh sets that up)

The tests of bless_example.py are blessed over the bundled candles, as a
project would store them, and then run together with "run_suite": each run
is compared with its blessed expectation, its property checks are evaluated
and its fuzz plan is run. One more test shows what a regression looks like:
the first strategy blessed as it is, then run with doubled slippage. The exit
status is 1 when a command answers an error or a test's outcome is not the
one shown below.
"""
import copy
import json
import sys

import _velmor_strategy_ci as ci
from bless_example import DATASET, HERE, TESTS

CHANGED_ID = TESTS[0]["id"] + "_slippage_doubled"
SHOWN_DIFFS = 4


def describe(value):
    return "null" if value is None else repr(value)


def show(result):
    """Prints one test's result; returns False when it failed."""
    if result["passed"]:
        print(f"PASS  {result['id']}")
        return True
    print(f"FAIL  {result['id']}")
    if "error" in result:
        print(f"      error: {result['error']}")
    # the metrics first: they say most about a change
    diff = sorted(result["diff"], key=lambda d: not d["field"].startswith("metrics."))
    if diff:
        print(f"      {len(diff)} difference(s) from the blessed run:")
        for d in diff[:SHOWN_DIFFS]:
            print(f"        {d['field']}: {d['kind']}, expected {describe(d.get('expected'))}, "
                  f"actual {describe(d.get('actual'))}")
        if len(diff) > SHOWN_DIFFS:
            print(f"        ... and {len(diff) - SHOWN_DIFFS} more")
    for p in result["property_results"]:
        if not p["passed"]:
            detail = f" ({p['detail']})" if "detail" in p else ""
            print(f"      property {json.dumps(p['property'], separators=(',', ':'))} failed{detail}")
    runs = sorted({f["run"] for f in result["fuzz_failures"]})
    if runs:
        print(f"      {len(result['fuzz_failures'])} failing check(s) in fuzz runs {runs}")
    return False


def main():
    data = {DATASET: json.loads((HERE / "candles.json").read_text())}
    session = ci.Session()

    blessed = []
    for test in TESTS:
        response = json.loads(session.command(json.dumps({"cmd": "bless", "test": test, "data": data})))
        if "error" in response:
            print(f"{test['id']}: bless failed: {response['error']}")
            return 1
        blessed.append(response)

    changed = copy.deepcopy(blessed[0])
    changed["id"] = CHANGED_ID
    changed["strategy"]["costs"]["slippage"]["bps"] *= 2
    suite = blessed + [changed]

    response = json.loads(session.command(json.dumps({"cmd": "run_suite", "tests": suite, "data": data})))
    if "error" in response:
        print("run_suite failed:", response["error"])
        return 1
    print(f"run_suite: {len(suite)} tests over {len(data[DATASET])} candles")
    outcomes = {r["id"]: show(r) for r in response["results"]}
    print(f"{response['passed']} passed, {response['failed']} failed")
    # every blessed test passes against its own run; the changed one must not
    expected = {t["id"]: t["id"] != CHANGED_ID for t in suite}
    return 0 if outcomes == expected else 1


if __name__ == "__main__":
    sys.exit(main())
