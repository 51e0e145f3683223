"""Runs the examples of docs/commands.md through the module and checks that
each answers as the document says.

A fenced block is an example when an HTML comment stands on the line before
its opening fence:
  <!-- command -->        a whole command, sent as written
  <!-- command base -->   the same, and the base of the fragments below it
  <!-- strategy [CMD] --> keys put into the base command's strategy, sent
                          as the base command or as command CMD
  <!-- test [CMD] -->     keys put into the base command's test, the same way
  <!-- answer [PATH] -->  the JSON value at PATH of the last example's answer
                          (the whole answer without PATH); the string "..."
                          stands for any value, and as a list's last element
                          for any further elements
  <!-- answer text -->    the last example's answer, byte for byte
  <!-- python -->         a Python program, run with the module importable
  <!-- output -->         what the last Python program printed
"""
import contextlib
import copy
import io
import json
import math
import pathlib
import re
import unittest

from _velmor_strategy_ci import Session

DOC = pathlib.Path(__file__).resolve().parents[2] / "docs" / "commands.md"
MARK = re.compile(r"^<!-- (command base|command|strategy|test|answer text|answer|python|output)(?: (\S+))? -->$")
FENCE = re.compile(r"^```(\w*)$")
ANY = "..."


def examples(text):
    """(line, mark, argument, block text) of every marked block, in order."""
    lines = text.splitlines()
    out = []
    i = 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        if mark and i + 1 < len(lines) and FENCE.match(lines[i + 1]):
            end = i + 2
            while end < len(lines) and lines[end] != "```":
                end += 1
            out.append((i + 2, mark.group(1), mark.group(2), "\n".join(lines[i + 2:end])))
            i = end
        i += 1
    return out


def at_path(value, path):
    """The value at a path such as expected.trades[0].pnl; [*] maps the rest
    of the path over a list."""
    steps = re.findall(r"([^.\[\]]+)|\[(\d+|\*)\]", path or "")
    for n, (key, index) in enumerate(steps):
        if index == "*":
            rest = "".join(f".{k}" if k else f"[{i}]" for k, i in steps[n + 1:])
            return [at_path(v, rest) for v in value]
        value = value[int(index)] if index else value[key]
    return value


def matches(shown, actual):
    if shown == ANY:
        return True
    if isinstance(shown, dict):
        return (isinstance(actual, dict) and shown.keys() == actual.keys()
                and all(matches(v, actual[k]) for k, v in shown.items()))
    if isinstance(shown, list):
        if not isinstance(actual, list):
            return False
        if shown and shown[-1] == ANY:
            shown = shown[:-1]
            actual = actual[:len(shown)] if len(actual) >= len(shown) else None
            if actual is None:
                return False
        return len(shown) == len(actual) and all(matches(s, a) for s, a in zip(shown, actual))
    # 3 and 3.0 differ, as do 0.0 and -0.0: numbers are shown as the module writes them
    return (type(shown) is type(actual) and shown == actual
            and (not isinstance(shown, float) or math.copysign(1.0, shown) == math.copysign(1.0, actual)))


class DocsCommandsTest(unittest.TestCase):
    def test_examples_answer_as_documented(self):
        found = examples(DOC.read_text())
        self.assertGreater(len(found), 50)
        base = answer = output = None
        checked = 0
        unchecked = None  # the line of an example whose answer is not shown yet
        for line, mark, arg, block in found:
            with self.subTest(line=line, mark=mark):
                if mark in ("command", "command base", "strategy", "test", "python"):
                    self.assertIsNone(unchecked, f"the example at line {unchecked} shows no answer")
                    unchecked = line
                else:
                    unchecked = None
                if mark in ("command", "command base"):
                    answer = Session().command(block)
                    if mark == "command base":
                        base = json.loads(block)
                elif mark in ("strategy", "test"):
                    self.assertIsNotNone(base, "a fragment before the base command")
                    command = copy.deepcopy(base)
                    command["cmd"] = arg or command["cmd"]
                    (command["test"]["strategy"] if mark == "strategy" else command["test"]).update(json.loads(block))
                    answer = Session().command(json.dumps(command))
                elif mark == "answer text":
                    self.assertEqual(answer, block.strip())
                    checked += 1
                elif mark == "answer":
                    value = at_path(json.loads(answer), arg)
                    self.assertTrue(matches(json.loads(block), value),
                                    f"shown:\n{block}\nactual:\n{json.dumps(value)}")
                    checked += 1
                elif mark == "python":
                    printed = io.StringIO()
                    with contextlib.redirect_stdout(printed):
                        exec(compile(block, f"{DOC.name}:{line}", "exec"), {"__name__": "__doc_example__"})
                    output = printed.getvalue()
                elif mark == "output":
                    self.assertEqual(output.rstrip("\n"), block.rstrip("\n"))
                    checked += 1
        self.assertIsNone(unchecked, f"the example at line {unchecked} shows no answer")
        self.assertGreater(checked, 40)

    def test_matcher(self):
        # the matcher itself: "..." and the float and -0.0 rules
        self.assertTrue(matches({"a": [1.0, ANY]}, {"a": [1.0, 2, 3]}))
        self.assertFalse(matches({"a": [1.0]}, {"a": [1.0, 2]}))
        self.assertFalse(matches({"a": 1}, {"a": 1, "b": 2}))
        self.assertFalse(matches(-0.0, 0.0))
        self.assertFalse(matches(1, 1.0))
        self.assertTrue(matches(1.0, 1.0))


if __name__ == "__main__":
    unittest.main()
