"""The web build's server (`make web-run`): types and headers a browser needs, and HTTPS for a phone."""

import os
import ssl
import subprocess
import tempfile
import unittest
import urllib.error
import urllib.request

from harness import WebServer, setting

NO_PROXY = urllib.request.ProxyHandler({})


def fetch(url, context=None):
    opener = urllib.request.build_opener(NO_PROXY, urllib.request.HTTPSHandler(context=context))
    with opener.open(url, timeout=10) as answer:
        return answer.status, answer.headers, answer.read()


class Serving(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        for name in ('index.html', 'ironpolis.js', 'ironpolis.wasm', 'ironpolis.data', 'manifest.webmanifest', 'sw.js'):
            with open(os.path.join(self.folder.name, name), 'wb') as f:
                f.write(b'\0asm' if name.endswith('.wasm') else b'x')
        # Each run makes its certificates in a folder of its own.
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)
        os.environ['TMPDIR'] = self.temp.name

    def serve(self, *options):
        server = WebServer(self.folder.name, *options)
        self.addCleanup(server.stop)
        return server

    def test_files_come_with_the_types_and_isolation_headers_a_page_needs(self):
        server = self.serve()
        self.assertRegex(server.url, r'^http://127\.0\.0\.1:\d+/$')
        cases = [('', 'text/html'), ('ironpolis.js', 'text/javascript'), ('ironpolis.wasm', 'application/wasm'),
                 ('ironpolis.data', 'application/octet-stream'), ('sw.js', 'text/javascript'),
                 ('manifest.webmanifest', 'application/manifest+json')]
        for path, kind in cases:
            with self.subTest(path=path):
                status, headers, _ = fetch(server.url + path)
                self.assertEqual(status, 200)
                self.assertEqual(headers['Content-Type'], kind)
                self.assertEqual(headers['Cross-Origin-Opener-Policy'], 'same-origin')
                self.assertEqual(headers['Cross-Origin-Embedder-Policy'], 'require-corp')
                self.assertEqual(headers['Cache-Control'], 'no-cache')

    def test_nothing_outside_the_folder_is_served(self):
        server = self.serve()
        for path in ('../', '..%2f' + os.path.basename(self.folder.name), 'missing.js'):
            with self.subTest(path=path), self.assertRaises(urllib.error.HTTPError) as refused:
                fetch(server.url + path)
            self.assertEqual(refused.exception.code, 404)

    def test_host_serves_https_with_a_certificate_for_that_address(self):
        server = self.serve('--host', '127.0.0.1')
        self.assertRegex(server.url, r'^https://127\.0\.0\.1:\d+/$')
        certificate = [line for line in server.lines if line.startswith('certificate: ')]
        self.assertEqual(len(certificate), 1, server.lines)
        with self.assertRaises(urllib.error.URLError):  # not trusted until installed
            fetch(server.url)
        pem_url = certificate[0].split()[1]
        _, headers, pem = fetch(pem_url, ssl._create_unverified_context())
        self.assertEqual(headers['Content-Type'], 'application/x-x509-ca-cert')
        trusted = ssl.create_default_context(cadata=pem.decode())
        status, headers, body = fetch(server.url + 'ironpolis.wasm', trusted)  # checks the address too
        self.assertEqual((status, headers['Content-Type'], body), (200, 'application/wasm', b'\0asm'))

    def test_a_missing_folder_is_an_error(self):
        run = subprocess.run([setting('IRONPOLIS_WEB_SERVER'), os.path.join(self.folder.name, 'none')],
                             capture_output=True, text=True, timeout=10)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn('none', run.stderr)


if __name__ == '__main__':
    unittest.main()
