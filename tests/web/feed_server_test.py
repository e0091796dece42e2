"""The sample feed server as a game page on another origin meets it: the page is cross-origin
isolated (as the web server serves it), so the feed and its pictures need CORS answers."""

import re
import subprocess
import unittest

from harness import BrowserTest, setting
from devtools_test import FIXTURE


class FeedForAPage(BrowserTest):
    def folder(self):
        return FIXTURE

    def setUp(self):
        super().setUp()
        self.feed = subprocess.Popen([setting('IRONPOLIS_FEED_SERVER'), '--port', '0'], stdout=subprocess.PIPE,
                                     text=True)
        self.addCleanup(self.stop_feed)
        self.feed_url = re.match(r'feed: (\S+)', self.feed.stdout.readline()).group(1)

    def stop_feed(self):
        self.feed.terminate()
        self.feed.wait(timeout=10)
        self.feed.stdout.close()

    def test_a_page_of_another_origin_reads_the_feed_and_its_pictures(self):
        self.page.navigate(self.server.url)
        self.assertTrue(self.page.evaluate('crossOriginIsolated'))
        feed = self.page.evaluate('fetch(%r).then((r) => r.json())' % self.feed_url)
        icons = re.findall(r'"(http://[^"]+/icon\.png)"', str(feed).replace("'", '"'))
        self.assertTrue(icons, feed)
        size = self.page.evaluate('fetch(%r).then((r) => r.blob()).then((b) => b.size)' % icons[0])
        self.assertGreater(size, 100)


if __name__ == '__main__':
    unittest.main()
