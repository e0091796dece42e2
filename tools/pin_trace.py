#!/usr/bin/env python3
"""Pins the autopilot's trace of this build in tests/app/determinism_test.cpp.

    tools/pin_trace.py                            # with the test build's build/test/tests/app_tests
    tools/pin_trace.py node build/web/app_tests.js   # another build's tests: the command that runs them

Runs the determinism test, which hands over the trace it played, and writes it into the line of
its platform ("linux-x86_64", "web-wasm32", …), adding one for a platform not pinned yet. A change
that moves play commits the new line with it and says in the commit message why play moved.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TEST = os.path.join(HERE, "..", "tests", "app", "determinism_test.cpp")


def main():
    command = sys.argv[1:] or [os.path.join(HERE, "..", "build", "test", "tests", "app_tests")]
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "trace")
        subprocess.run(command + ["--gtest_filter=Determinism.*"], env=dict(os.environ, IRONPOLIS_TRACE_FILE=out),
                       stdout=subprocess.DEVNULL)
        if not os.path.exists(out):
            sys.exit(f"pin_trace.py: {' '.join(command)} wrote no trace")
        platform, trace = open(out).read().split()
    with open(TEST, encoding="utf-8") as f:
        source = f.read()
    line = f'    {{"{platform}", {trace}}},'
    pinned = re.compile(r'^    \{"' + re.escape(platform) + r'", 0x[0-9a-f]+\},$', re.M)
    if pinned.search(source):
        source = pinned.sub(line, source)
    else:
        source = source.replace("} kPinned[] = {\n", "} kPinned[] = {\n" + line + "\n", 1)
    with open(TEST, "w", encoding="utf-8") as f:
        f.write(source)
    print(f"pinned {platform} {trace}")


if __name__ == "__main__":
    main()
