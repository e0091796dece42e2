#!/usr/bin/env python3
"""Draws docs/screenshots/phone.png: the browser build's main menu on a phone held sideways (844 × 390
CSS pixels at 3 device pixels each, touch), in headless chromium, served by the web build's server.
The game's own screenshot command takes the picture, at the moment the script reaches it.

    phone_page.py WEB_BUILD WEB_SERVER OUT_PNG
"""

import base64
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
from devtools import Browser  # noqa: E402
from harness import WebServer  # noqa: E402


def main():
    build, server_binary, out = sys.argv[1:4]
    os.environ['IRONPOLIS_WEB_SERVER'] = os.path.abspath(server_binary)
    site = tempfile.mkdtemp(prefix='ironpolis-phone-')
    try:
        shutil.copytree(build, site, dirs_exist_ok=True)
        with open(os.path.join(site, 'phone.txt'), 'w') as f:
            f.write('run 2.5\nscreenshot /tmp/phone.png\n')
        server = WebServer(site)
        try:
            with Browser() as browser:
                page = browser.page()
                page.emulate_phone(844, 390, 3)
                page.navigate(server.url + '?scene=MainMenu&fps=60&seed=1&script=phone.txt')
                output = page.evaluate('ironpolis.script', timeout=300) or ''
        finally:
            server.stop()
    finally:
        shutil.rmtree(site, ignore_errors=True)
    picture = re.search(r'^screenshot \S+ data:image/png;base64,(\S+)$', output, re.M)
    if not picture:
        sys.exit('phone_page.py: the page drew no picture: ' + output[-400:])
    with open(out, 'wb') as f:
        f.write(base64.b64decode(picture.group(1)))


if __name__ == '__main__':
    main()
