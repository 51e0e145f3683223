#!/usr/bin/env bash
# Runs the example end to end on a fresh machine (as root, from a clean
# clone): installs the missing build packages, builds the Python module,
# blesses the example's strategy tests over the bundled candles and runs them
# as a suite, printing pass or fail per test.
# BUILD_DIR and JOBS override the build directory and the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Debian's interpreter, whose headers setup.sh installs; the module is built
# for it and run by it.
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3)
build=${BUILD_DIR:-build/example}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMOR_MODULE=ON -DVELMOR_BENCH=OFF \
  -DPython3_EXECUTABLE="$python"
cmake --build "$build" --target velmor_module -j"${JOBS:-$(nproc)}"
module_dir="$(cd "$build" && pwd)/src/module"
export PYTHONPATH="$module_dir" PYTHONDONTWRITEBYTECODE=1
"$python" examples/bless_example.py
echo
# The blessed tests run as one suite: pass or fail per test.
"$python" examples/suite_example.py
