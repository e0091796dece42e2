"""Drives headless chromium over the DevTools protocol: pages, their JavaScript, touches, screenshots,
viewports and the network, for the tests of the browser build."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class DevToolsError(RuntimeError):
    """A protocol command failed, or a page's JavaScript threw."""


def chromium_binary():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """A headless chromium with a fresh profile of its own; software WebGL2 (SwiftShader)."""

    def __init__(self, window=(1280, 720), launcher=()):
        """`launcher`: words put before chromium's command line (e.g. taskset and its cores)."""
        binary = chromium_binary()
        if not binary:
            raise DevToolsError('chromium is not installed (scripts/install-deps installs it)')
        self.profile = tempfile.mkdtemp(prefix='ironpolis-chromium-')
        flags = [
            '--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
            '--remote-debugging-port=0', '--user-data-dir=' + self.profile,
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check', '--window-size=%d,%d' % window,
        ]
        if os.geteuid() == 0:  # chromium's sandbox refuses to start as root
            flags.append('--no-sandbox')
        self.process = subprocess.Popen([*launcher, binary] + flags + ['about:blank'], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.port = self._wait_for_port()

    def _wait_for_port(self, timeout=30):
        marker = os.path.join(self.profile, 'DevToolsActivePort')
        give_up = time.monotonic() + timeout
        while time.monotonic() < give_up:
            if self.process.poll() is not None:
                raise DevToolsError('chromium exited with %d at start' % self.process.returncode)
            try:
                with open(marker) as f:
                    port = f.readline().strip()
                if port:
                    return int(port)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise DevToolsError('chromium gave no DevTools port within %d s' % timeout)

    def _http(self, path, method='GET'):
        request = urllib.request.Request('http://127.0.0.1:%d%s' % (self.port, path), method=method)
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(request, timeout=10) as answer:
            return answer.read()

    def _json(self, path, method='GET'):
        return json.loads(self._http(path, method))

    def page(self):
        """The first page of the browser (opened on about:blank)."""
        for target in self._json('/json/list'):
            if target['type'] == 'page':
                return Page(target['webSocketDebuggerUrl'], target['id'])
        raise DevToolsError('no page target')

    def new_page(self, url='about:blank'):
        target = self._json('/json/new?' + url, method='PUT')
        return Page(target['webSocketDebuggerUrl'], target['id'])

    def activate(self, page):
        """Brings `page`'s tab to the front; the others are hidden behind it."""
        self._http('/json/activate/' + page.target_id)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Page:
    """One tab: protocol commands answered in order, events kept until asked for."""

    def __init__(self, ws_url, target_id):
        self.target_id = target_id
        # Chromium refuses WebSocket clients that send an Origin it was not told to allow.
        self.ws = websocket.create_connection(ws_url, timeout=600, suppress_origin=True)
        self.next_id = 0
        self.touch_enabled = False
        self.events = []
        self.console = []
        self.send('Page.enable')
        self.send('Runtime.enable')

    def send(self, method, timeout=600, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        give_up = time.monotonic() + timeout
        while time.monotonic() < give_up:
            message = json.loads(self.ws.recv())
            if message.get('id') == ident:
                if 'error' in message:
                    raise DevToolsError('%s: %s' % (method, message['error'].get('message')))
                return message.get('result', {})
            self._keep(message)
        raise DevToolsError('%s: no answer within %d s' % (method, timeout))

    def _keep(self, message):
        if 'method' not in message:
            return
        if message['method'] == 'Runtime.consoleAPICalled':
            words = [a.get('value', a.get('description', '')) for a in message['params']['args']]
            self.console.append(' '.join(str(w) for w in words))
        self.events.append(message)

    def wait_for_event(self, method, timeout=60):
        """The first kept or coming event called `method` (taken out of the kept ones)."""
        give_up = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event['method'] == method:
                    return self.events.pop(i)
            left = give_up - time.monotonic()
            if left <= 0:
                raise DevToolsError('no %s within %d s' % (method, timeout))
            self.ws.settimeout(left)
            try:
                self._keep(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.ws.settimeout(600)

    def navigate(self, url, timeout=60):
        self.events.clear()
        result = self.send('Page.navigate', url=url)
        if result.get('errorText'):
            raise DevToolsError('cannot open %s: %s' % (url, result['errorText']))
        self.wait_for_event('Page.loadEventFired', timeout)

    def reload(self, timeout=60):
        self.events.clear()
        self.send('Page.reload', ignoreCache=False)
        self.wait_for_event('Page.loadEventFired', timeout)

    def evaluate(self, expression, timeout=600):
        """The value of a JavaScript expression (a promise is awaited); DevToolsError when it throws."""
        result = self.send('Runtime.evaluate', timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if 'exceptionDetails' in result:
            details = result['exceptionDetails']
            text = details.get('exception', {}).get('description') or details.get('text')
            raise DevToolsError('%s threw: %s' % (expression[:80], text))
        return result['result'].get('value')

    def wait_until(self, expression, timeout=60, interval=0.1):
        """Waits until a JavaScript expression is true; returns its value."""
        give_up = time.monotonic() + timeout
        while time.monotonic() < give_up:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(interval)
        raise DevToolsError('not true within %d s: %s' % (timeout, expression))

    def screenshot(self):
        """The page as drawn now, as PNG bytes."""
        return base64.b64decode(self.send('Page.captureScreenshot', format='png')['data'])

    def touch(self, kind, points):
        """One touch event: `kind` is 'touchStart', 'touchMove', 'touchEnd' or 'touchCancel';
        `points` are (x, y, id) in CSS pixels: on a start or move every finger down, on an end the
        fingers lifted (none: all of them)."""
        if not self.touch_enabled:  # a desktop page hears no touches until the screen is a touch screen
            self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
            self.touch_enabled = True
        self.send('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[{'x': x, 'y': y, 'id': ident} for x, y, ident in points])

    def set_viewport(self, width, height):
        """A desktop viewport of exactly that many CSS pixels (the window's own is smaller than its size)."""
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def emulate_phone(self, width, height, scale):
        """A phone held sideways: that viewport in CSS pixels, `scale` device pixels to one, touch."""
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={'type': 'landscapePrimary', 'angle': 90})
        self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        self.touch_enabled = True

    def set_offline(self, offline):
        self.send('Network.enable')
        self.send('Network.emulateNetworkConditions', offline=offline, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        # The network side takes the change in its own time; the page says when it has.
        self.wait_until('navigator.onLine === %s' % ('false' if offline else 'true'), timeout=10)

    def close(self):
        self.ws.close()
