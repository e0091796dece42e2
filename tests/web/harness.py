"""What the browser tests share: the build's own web server started on a free port, a browser with a
page, and the paths ctest hands over in the environment."""

import os
import re
import subprocess
import unittest

from devtools import Browser


def setting(name):
    value = os.environ.get(name)
    if not value:
        raise unittest.SkipTest(name + ' is not set (ctest sets it)')
    return value


class WebServer:
    """`ironpolis_web_server FOLDER --port 0`, as `make web-run` starts it; `url` is its address."""

    def __init__(self, folder, *options):
        self.process = subprocess.Popen([setting('IRONPOLIS_WEB_SERVER'), folder, '--port', '0', *options],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.match(r'web: (\S+)', line)
        if not match:
            self.process.kill()
            raise RuntimeError('the web server said %r, %r' % (line, self.process.stderr.read()))
        self.url = match.group(1)
        self.lines = [line]
        for line in iter(self.process.stdout.readline, ''):
            self.lines.append(line)
            if line.startswith('Ctrl-C'):
                break

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()


class BrowserTest(unittest.TestCase):
    """A fresh headless browser for each test, its first page in `self.page`, serving `folder()`."""

    def folder(self):
        raise NotImplementedError

    def setUp(self):
        self.server = WebServer(self.folder())
        self.addCleanup(self.server.stop)
        self.browser = Browser()
        self.addCleanup(self.browser.close)
        self.page = self.browser.page()
        self.addCleanup(self.page.close)
        self.page.set_viewport(1280, 720)  # the game's reference screen
