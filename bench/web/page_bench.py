#!/usr/bin/env python3
"""The browser build's figures, in headless chromium on loopback (not timed tests):

    bench/web/page_bench.py build/web build/release/tools/web_server/ironpolis_web_server build/release/ironpolis \
        build/wasm/mission_frame_page build/release/bench/ironpolis_bench

(the fourth is built by `cmake --build build/wasm --target ironpolis_mission_frame_page` after
`make web`, the fifth by `make bench`)

- size: every file of the build, raw and gzip-compressed (level 9, as a server would send it);
- load: from navigation to the first frame drawn, on a first visit and on a visit after it (the
  service worker's copy), three fresh browsers each;
- drawing: mission 20 at 1280×720, the first hero 20 s into the autopilot's play, `perf`'s frame
  time (update, drawing and the GPU finished) in the page on SwiftShader and in the native
  offscreen window on Mesa's rasteriser, both on the cores given by IRONPOLIS_BENCH_CORES (default
  0,1), the native one with that many raster threads;
- simulation: mission 20's frame without drawing, BM_MissionFrame/20's world and frames, in a page
  of its own (bench/web/mission_frame_page.cpp) and in the native benchmark, both on the first of
  those cores, on the wall clock: the median of three runs each, and page / native.
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import devtools  # noqa: E402
from harness import WebServer  # noqa: E402

CORES = os.environ.get('IRONPOLIS_BENCH_CORES', '0,1')
MISSION_20 = ('set CurrentLevel 20\nset CurrentItemInPlay 0\nframes 1\ntap Continue\nautopilot 20\n'
              'perf\nrun 2\nperf\nrun 2\nperf\n')


def sizes(build):
    raw = packed = 0
    for root, _, files in os.walk(build):
        for name in files:
            data = open(os.path.join(root, name), 'rb').read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    print('size: %.2f MB raw, %.2f MB gzip-compressed' % (raw / 1e6, packed / 1e6))


def first_frame_ms(page):
    """Milliseconds from the navigation to the end of the first frame the game drew."""
    return page.evaluate('ironpolis.started.then(() => new Promise((done) => requestAnimationFrame(() => '
                         'requestAnimationFrame(() => done(performance.now())))))', timeout=120)


def load(server):
    cold, warm = [], []
    for _ in range(3):
        with devtools.Browser() as browser:
            page = browser.page()
            page.set_viewport(1280, 720)
            page.navigate(server.url)
            cold.append(first_frame_ms(page))
            page.wait_until('navigator.serviceWorker.ready.then(() => true)', timeout=60)
            page.reload()
            warm.append(first_frame_ms(page))
    show = lambda ms: ', '.join('%.0f' % m for m in ms)
    print('load: first visit %s ms; next visit %s ms' % (show(cold), show(warm)))


def frame_ms(output):
    return [float(m) for m in re.findall(r'^perf frame_ms=([\d.]+)', output, re.M)]


def drawing(build, native_binary):
    site = tempfile.mkdtemp(prefix='ironpolis-bench-')
    try:
        shutil.copytree(build, site, dirs_exist_ok=True)
        with open(os.path.join(site, 'script.txt'), 'w') as f:
            f.write(MISSION_20)
        server = WebServer(site)
        try:
            browser = devtools.Browser(launcher=['taskset', '-c', CORES])
            try:
                page = browser.page()
                page.set_viewport(1280, 720)
                page.navigate(server.url + '?scene=MainScene&fps=30&seed=1&script=script.txt')
                page_ms = frame_ms(page.evaluate('ironpolis.script', timeout=1800))
            finally:
                browser.close()
        finally:
            server.stop()
        script = os.path.join(site, 'native.txt')
        with open(script, 'w') as f:
            f.write(MISSION_20)
        env = dict(os.environ, SDL_VIDEODRIVER='offscreen', ALSOFT_DRIVERS='null',
                   LP_NUM_THREADS=str(len(CORES.split(','))))
        native = subprocess.run(['taskset', '-c', CORES, native_binary, '--store', os.path.join(site, 'store.json'),
                                 '--scene', 'MainScene', '--fps', '30', '--seed', '1', '--script', script],
                                env=env, check=True, capture_output=True, text=True, timeout=1800)
        native_ms = frame_ms(native.stdout)
        print('drawing mission 20: page %s ms, native %s ms a frame; page / native %.2f' % (
            page_ms, native_ms, sum(page_ms) / sum(native_ms)))
    finally:
        shutil.rmtree(site, ignore_errors=True)


def simulation(page_folder, bench_binary):
    core = CORES.split(',')[0]
    server = WebServer(page_folder)
    try:
        browser = devtools.Browser(launcher=['taskset', '-c', core])
        try:
            page = browser.page()
            page.navigate(server.url + 'ironpolis_mission_frame_page.html')
            output = page.wait_until("(document.getElementById('output').value.match(/run[^]*mission_frame_us .*/) "
                                     "|| [false])[0]", timeout=1800)
        finally:
            browser.close()
    finally:
        server.stop()
    page_us = float(output.split()[-1])
    native = subprocess.run(['taskset', '-c', core, bench_binary, '--benchmark_filter=^BM_MissionFrame/20/',
                             '--benchmark_format=json'], check=True, capture_output=True, text=True, timeout=1800)
    native_us = next(b['real_time'] for b in json.loads(native.stdout)['benchmarks']
                     if b.get('aggregate_name') == 'median')
    print('simulation mission 20 on core %s: page %.0f us (%s), native %.0f us a frame; page / native %.2f' % (
        core, page_us, ', '.join(re.findall(r'run \d: ([\d.]+)', output)), native_us, page_us / native_us))


def main():
    build, server_binary, native_binary, mission_frame_page, bench_binary = sys.argv[1:6]
    os.environ['IRONPOLIS_WEB_SERVER'] = os.path.abspath(server_binary)
    sizes(build)
    server = WebServer(build)
    try:
        load(server)
    finally:
        server.stop()
    drawing(build, native_binary)
    simulation(mission_frame_page, bench_binary)


if __name__ == '__main__':
    main()
