"""Import-time behaviour of the extension module."""
import importlib
import shutil
import subprocess
import sys
import unittest

import _velmor_strategy_ci


class ModuleTest(unittest.TestCase):
    def test_public_names(self):
        m = _velmor_strategy_ci
        self.assertEqual(m.__all__, ["Session", "__version__"])
        self.assertEqual(m.__version__, "0.2.0")
        self.assertIsInstance(m.__version__, str)
        self.assertIs(m.Session, m.__dict__["Session"])
        self.assertEqual(m.__doc__, "")

    def test_abi3_file_exports_only_its_init_function(self):
        path = _velmor_strategy_ci.__file__
        self.assertTrue(path.endswith("/_velmor_strategy_ci.abi3.so"), path)
        nm = shutil.which("nm")
        if nm is None:
            self.skipTest("nm not installed")
        out = subprocess.run([nm, "-D", "--defined-only", "--format=just-symbols", path],
                             check=True, capture_output=True, text=True).stdout
        self.assertEqual(out.split(), ["PyInit__velmor_strategy_ci"])

    def test_reimport_gets_a_new_module_with_the_same_class(self):
        first = sys.modules.pop("_velmor_strategy_ci")
        try:
            second = importlib.import_module("_velmor_strategy_ci")
            self.assertIsNot(second, first)
            self.assertIs(second.Session, first.Session)
            self.assertEqual(second.__all__, ["Session", "__version__"])
            self.assertEqual(second.__version__, "0.2.0")
            self.assertEqual(second.Session().command('{"cmd":"version"}'), '{"version":"0.2.0"}')
        finally:
            sys.modules["_velmor_strategy_ci"] = first


if __name__ == "__main__":
    unittest.main()
