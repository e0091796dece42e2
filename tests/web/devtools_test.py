"""The DevTools driver against a small fixture page: what the game's browser tests rely on it for."""

import io
import os
import unittest

from PIL import Image

from devtools import DevToolsError
from harness import BrowserTest

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixture')


def pixel(png, x, y):
    return Image.open(io.BytesIO(png)).convert('RGB').getpixel((x, y))


class Driver(BrowserTest):
    def folder(self):
        return FIXTURE

    def setUp(self):
        super().setUp()
        self.page.navigate(self.server.url)

    def test_evaluate_returns_values_awaits_promises_and_reports_throws(self):
        self.assertEqual(self.page.evaluate('[1, "two", {three: 3}]'), [1, 'two', {'three': 3}])
        self.assertEqual(self.page.evaluate('fetchText("data.txt")'), 'a served file\n')
        with self.assertRaisesRegex(DevToolsError, 'threw: Error: broken'):
            self.page.evaluate('Promise.reject(new Error("broken"))')

    def test_screenshot_shows_what_webgl2_drew(self):
        self.assertTrue(self.page.evaluate('webgl2'), 'no WebGL2 in headless chromium')
        r, g, b = pixel(self.page.screenshot(), 100, 100)
        self.assertEqual((r // 8, g // 8, b // 8), (51 // 8, 153 // 8, 255 // 8))

    def test_two_fingers_arrive_as_the_page_sees_touches(self):
        self.page.touch('touchStart', [(100, 600, 1)])
        self.page.touch('touchStart', [(100, 600, 1), (1100, 600, 2)])
        self.page.touch('touchMove', [(100, 500, 1), (1100, 600, 2)])
        self.page.touch('touchEnd', [(100, 500, 1)])
        self.page.touch('touchEnd', [])
        seen = self.page.evaluate('touches')
        self.assertEqual([t['kind'] for t in seen], ['touchstart', 'touchstart', 'touchmove', 'touchend', 'touchend'])
        self.assertEqual(seen[2]['fingers'], [[1, 100, 500], [2, 1100, 600]])
        self.assertEqual(seen[3]['fingers'], [[2, 1100, 600]])
        self.assertEqual(seen[4]['fingers'], [])

    def test_phone_viewport_has_its_size_pixel_ratio_and_touch(self):
        self.page.emulate_phone(844, 390, 3)
        self.page.reload()
        self.assertEqual(self.page.evaluate('[innerWidth, innerHeight, devicePixelRatio, navigator.maxTouchPoints]'),
                         [844, 390, 3, 5])
        self.assertEqual(self.page.evaluate('[document.getElementById("c").width, document.getElementById("c").height]'),
                         [844 * 3, 390 * 3])

    def test_offline_fetches_fail_until_back_online(self):
        self.page.set_offline(True)
        with self.assertRaisesRegex(DevToolsError, 'Failed to fetch'):
            self.page.evaluate('fetchText("data.txt")')
        self.page.set_offline(False)
        self.assertEqual(self.page.evaluate('fetchText("data.txt")'), 'a served file\n')

    def test_a_page_behind_another_tab_is_hidden(self):
        self.assertEqual(self.page.evaluate('document.visibilityState'), 'visible')
        other = self.browser.new_page()
        self.addCleanup(other.close)
        self.browser.activate(other)
        self.page.wait_until('document.visibilityState === "hidden"', timeout=10)
        self.browser.activate(self.page)
        self.page.wait_until('document.visibilityState === "visible"', timeout=10)


if __name__ == '__main__':
    unittest.main()
