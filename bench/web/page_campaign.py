#!/usr/bin/env python3
"""Plays missions with the autopilot in the browser build (headless chromium), as the README's
autopilot table is played natively, and prints one `autopilot ...` line a mission:

    bench/web/page_campaign.py build/web build/release/tools/web_server/ironpolis_web_server [MISSION...]

Each mission runs in a fresh browser with a fresh store, at 30 frames a second, seed 1, the first
hero; three at a time."""

import concurrent.futures
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
from devtools import Browser  # noqa: E402
from harness import WebServer  # noqa: E402


def play(build, mission):
    site = tempfile.mkdtemp(prefix='ironpolis-campaign-')
    try:
        shutil.copytree(build, site, dirs_exist_ok=True)
        with open(os.path.join(site, 'script.txt'), 'w') as f:
            f.write('set CurrentLevel %d\nset CurrentItemInPlay 0\nframes 1\nautopilot 300\n' % mission)
        server = WebServer(site)
        try:
            with Browser() as browser:
                page = browser.page()
                page.set_viewport(1280, 720)
                page.navigate(server.url + '?scene=MainScene&fps=30&seed=1&script=script.txt')
                output = page.evaluate('ironpolis.script', timeout=1800)
                return re.search(r'^autopilot .*$', output or '', re.M).group(0)
        finally:
            server.stop()
    finally:
        shutil.rmtree(site, ignore_errors=True)


def main():
    build, server = sys.argv[1], sys.argv[2]
    os.environ['IRONPOLIS_WEB_SERVER'] = os.path.abspath(server)
    missions = [int(m) for m in sys.argv[3:]] or list(range(1, 21))
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        for line in pool.map(lambda m: play(build, m), missions):
            print(line, flush=True)


if __name__ == '__main__':
    main()
