"""The Session class: its face, argument binding, text handling and thread binding."""
import gc
import os
import subprocess
import sys
import textwrap
import threading
import unittest

from _velmor_strategy_ci import Session

VERSION_CMD = '{"cmd":"version"}'
VERSION_RESPONSE = '{"version":"0.2.0"}'
NOTE = "while processing 'cmd_json'"
FOREIGN_DROP = "_velmor_strategy_ci::Session is unsendable, but is being dropped on another thread"
FOREIGN_CALL = "_velmor_strategy_ci::Session is unsendable, but sent to another thread"


def run_on_new_thread(fn):
    """Runs fn on a fresh thread; returns (result, exception)."""
    box = {}

    def body():
        try:
            box["result"] = fn()
        except BaseException as exc:  # noqa: BLE001 - handed back to the test
            # without its traceback, whose frames would keep sessions alive
            box["error"] = exc.with_traceback(None)

    t = threading.Thread(target=body)
    t.start()
    t.join()
    return box.get("result"), box.get("error")


class CaughtUnraisable:
    """Collects the unraisable reports made inside the block."""

    def __enter__(self):
        self.reports = []
        self._saved = sys.unraisablehook
        sys.unraisablehook = lambda report: self.reports.append(
            (report.exc_type, str(report.exc_value), report.object))
        return self

    def __exit__(self, *exc):
        sys.unraisablehook = self._saved
        return False


class ClassFaceTest(unittest.TestCase):
    def test_names_and_docstrings(self):
        self.assertEqual(Session.__module__, "builtins")
        self.assertEqual(Session.__qualname__, "Session")
        self.assertEqual(Session.__name__, "Session")
        self.assertEqual(repr(Session), "<class 'builtins.Session'>")
        self.assertEqual(Session.__bases__, (object,))
        self.assertEqual(
            Session.__doc__,
            "A stateless strategy-test session. Tests and data are passed with each command.")
        self.assertEqual(Session.__text_signature__, "()")
        self.assertEqual(
            Session.command.__doc__,
            'Run a command envelope (`{"cmd":"...", ...}`) and return the response JSON.')
        self.assertEqual(Session.command.__text_signature__, "($self, cmd_json)")
        self.assertEqual(Session.version.__text_signature__, "()")
        self.assertIn("version", Session.version.__doc__)

    def test_methods_in_declared_order(self):
        names = [n for n in vars(Session) if n in ("command", "version")]
        self.assertEqual(names, ["command", "version"])
        self.assertIsInstance(vars(Session)["version"], staticmethod)

    def test_version_on_class_and_instance(self):
        self.assertEqual(Session.version(), "0.2.0")
        self.assertEqual(Session().version(), "0.2.0")
        self.assertRaises(TypeError, Session.version, 1)

    def test_instances_hold_no_attributes(self):
        self.assertFalse(hasattr(Session(), "__dict__"))


class ConstructorTest(unittest.TestCase):
    def test_arguments_are_refused(self):
        cases = [
            ((1,), {}, "Session.__new__() takes 0 positional arguments but 1 was given"),
            ((1, 2), {}, "Session.__new__() takes 0 positional arguments but 2 were given"),
            ((1,), {"x": 2}, "Session.__new__() takes 0 positional arguments but 1 was given"),
            ((), {"cmd_json": "x"}, "Session.__new__() got an unexpected keyword argument 'cmd_json'"),
            ((), {"b": 1, "a": 2}, "Session.__new__() got an unexpected keyword argument 'b'"),
        ]
        for args, kwargs, text in cases:
            with self.subTest(args=args, kwargs=kwargs):
                with self.assertRaises(TypeError) as cm:
                    Session(*args, **kwargs)
                self.assertEqual(str(cm.exception), text)


class CommandBindingTest(unittest.TestCase):
    def test_by_position_and_by_keyword(self):
        s = Session()
        self.assertEqual(s.command(VERSION_CMD), VERSION_RESPONSE)
        self.assertEqual(s.command(cmd_json=VERSION_CMD), VERSION_RESPONSE)
        self.assertEqual(Session.command(s, VERSION_CMD), VERSION_RESPONSE)

    def test_binding_errors(self):
        cases = [
            ((), {}, "Session.command() missing 1 required positional argument: 'cmd_json'"),
            (("a", "b"), {}, "Session.command() takes 1 positional arguments but 2 were given"),
            (("a", "b", "c"), {"other": 1},
             "Session.command() takes 1 positional arguments but 3 were given"),
            ((), {"cmd": "x"}, "Session.command() got an unexpected keyword argument 'cmd'"),
            ((), {"cmd_json": "x", "zz": 1},
             "Session.command() got an unexpected keyword argument 'zz'"),
            ((), {"zz": 1, "cmd_json": "x"},
             "Session.command() got an unexpected keyword argument 'zz'"),
            (("a",), {"cmd_json": "x"},
             "Session.command() got multiple values for argument 'cmd_json'"),
            # a wrong type is found only after binding
            (("a",), {"zz": None}, "Session.command() got an unexpected keyword argument 'zz'"),
        ]
        s = Session()
        for args, kwargs, text in cases:
            with self.subTest(args=args, kwargs=kwargs):
                with self.assertRaises(TypeError) as cm:
                    s.command(*args, **kwargs)
                self.assertEqual(str(cm.exception), text)
                self.assertEqual(getattr(cm.exception, "__notes__", None), None)
        self.assertEqual(s.command(VERSION_CMD), VERSION_RESPONSE)


class CommandTextTest(unittest.TestCase):
    def test_non_str_arguments_raise_with_a_note(self):
        class Custom:
            pass

        class NoName(type):
            def __getattribute__(cls, name):
                if name == "__qualname__":
                    raise AttributeError(name)
                return super().__getattribute__(name)

        class Hidden(metaclass=NoName):
            pass

        cases = [
            (None, "'None' is not an instance of 'str'"),
            (b'{"cmd":"version"}', "'bytes' object is not an instance of 'str'"),
            (bytearray(b"x"), "'bytearray' object is not an instance of 'str'"),
            (5, "'int' object is not an instance of 'str'"),
            ({"cmd": "version"}, "'dict' object is not an instance of 'str'"),
            (Custom(), "'CommandTextTest.test_non_str_arguments_raise_with_a_note.<locals>.Custom' "
                       "object is not an instance of 'str'"),
            (Hidden(), "'<failed to extract type name>' object is not an instance of 'str'"),
        ]
        s = Session()
        for value, text in cases:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as cm:
                    s.command(value)
                self.assertEqual(str(cm.exception), text)
                self.assertEqual(cm.exception.__notes__, [NOTE])
                # the session was given back
                self.assertEqual(s.command(VERSION_CMD), VERSION_RESPONSE)

    def test_str_subclass_is_accepted(self):
        class Text(str):
            pass

        self.assertEqual(Session().command(Text(VERSION_CMD)), VERSION_RESPONSE)

    def test_lone_surrogate_raises_unicode_encode_error_with_note(self):
        s = Session()
        with self.assertRaises(UnicodeEncodeError) as cm:
            s.command('{"cmd":"version","x":"\ud800"}')
        self.assertEqual(cm.exception.encoding, "utf-8")
        self.assertEqual(cm.exception.__notes__, [NOTE])
        self.assertEqual(s.command(VERSION_CMD), VERSION_RESPONSE)

    def test_non_ascii_text_round_trips(self):
        response = Session().command('{"cmd":"caf\u00e9 \U0001f600"}')
        self.assertEqual(response, '{"error":"bad spec: unknown cmd: caf\u00e9 \U0001f600","ok":false}')

    def test_text_that_is_not_json_answers_an_error(self):
        response = Session().command("not json")
        self.assertTrue(response.startswith('{"error":"json error: '), response)
        self.assertTrue(response.endswith('","ok":false}'), response)

    def test_each_call_returns_a_new_str(self):
        s = Session()
        a = s.command(VERSION_CMD)
        b = s.command(VERSION_CMD)
        self.assertEqual(a, b)
        self.assertIs(type(a), str)


class ThreadBindingTest(unittest.TestCase):
    def test_call_from_another_thread_is_refused(self):
        s = Session()
        result, error = run_on_new_thread(lambda: s.command(VERSION_CMD))
        self.assertIsNone(result)
        self.assertIsInstance(error, RuntimeError)
        self.assertEqual(str(error), FOREIGN_CALL)
        # the owner's next call runs normally: nothing was left claimed
        self.assertEqual(s.command(VERSION_CMD), VERSION_RESPONSE)

    def test_binding_errors_come_before_the_thread_check(self):
        s = Session()
        _, error = run_on_new_thread(lambda: s.command())
        self.assertIsInstance(error, TypeError)
        _, error = run_on_new_thread(lambda: s.command(None))
        self.assertEqual(str(error), FOREIGN_CALL)

    def test_version_works_from_any_thread(self):
        s = Session()
        self.assertEqual(run_on_new_thread(s.version), ("0.2.0", None))

    def test_session_of_an_ended_thread_is_refused_on_later_threads(self):
        # Operating-system thread ids are reused as soon as a thread ends;
        # the session must stay bound to its own, finished, creator.
        created, error = run_on_new_thread(lambda: [Session() for _ in range(4)])
        self.assertIsNone(error)
        for s in created:
            for _ in range(8):
                _, error = run_on_new_thread(lambda: s.command(VERSION_CMD))
                self.assertIsInstance(error, RuntimeError)
                self.assertEqual(str(error), FOREIGN_CALL)
        del s
        with CaughtUnraisable() as caught:
            created.clear()
            gc.collect()
        self.assertEqual(len(caught.reports), 4)

    def test_release_on_another_thread_is_reported(self):
        s = Session()
        box = [s]
        del s
        with CaughtUnraisable() as caught:
            _, error = run_on_new_thread(box.clear)
        self.assertIsNone(error)
        self.assertEqual(caught.reports, [(RuntimeError, FOREIGN_DROP, None)])

    def test_release_on_the_owner_thread_is_silent(self):
        with CaughtUnraisable() as caught:
            Session()
            _, error = run_on_new_thread(lambda: Session() and None)
        self.assertIsNone(error)
        self.assertEqual(caught.reports, [])

    def test_default_report_names_the_session(self):
        # The default hook writes the report to standard error.
        script = textwrap.dedent("""
            import threading
            from _velmor_strategy_ci import Session
            box = [Session()]
            t = threading.Thread(target=box.clear)
            t.start()
            t.join()
            print("still running")
        """)
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                             env=os.environ.copy(), timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout, "still running\n")
        self.assertIn("RuntimeError: " + FOREIGN_DROP, out.stderr)


class MemoryTest(unittest.TestCase):
    @unittest.skipIf(os.environ.get("VELMOR_SANITIZE") == "1",
                     "the sanitizer reserves address space beyond any limit")
    def test_allocation_failure_becomes_memory_error_and_session_stays_usable(self):
        # Under a tight address-space limit a command whose parsed form does
        # not fit must raise MemoryError, not end the process. (The member is
        # one the command reads: an unknown one is only checked, never built.)
        script = textwrap.dedent("""
            import resource
            from _velmor_strategy_ci import Session
            s = Session()
            text = '{"cmd":"list","tests":[' + ','.join(['[[[[0]]]]'] * 2_000_000) + ']}'
            soft, hard = resource.getrlimit(resource.RLIMIT_AS)
            with open('/proc/self/statm') as f:
                used = int(f.read().split()[0]) * resource.getpagesize()
            resource.setrlimit(resource.RLIMIT_AS, (used + (64 << 20), hard))
            try:
                s.command(text)
                print("answered")
            except MemoryError:
                print("memory error")
            resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
            print(s.command('{"cmd":"version"}'))
        """)
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                             env=os.environ.copy(), timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout, 'memory error\n{"version":"0.2.0"}\n')


if __name__ == "__main__":
    unittest.main()
