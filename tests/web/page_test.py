"""The browser build in headless chromium, served as `make web-run` serves it: what it draws, the
console in the page, touches, the store across reloads, offline starts, pausing when hidden, and
the autopilot."""

import base64
import io
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image, ImageChops, ImageStat

from harness import BrowserTest, setting


def newcomer_script():
    """The README's newcomer session: the menus, mission 1 played by touch, back to level select."""
    attacks = lambda times: 'tap 1165 605\nrun 0.45\n' * times  # the Attack button's place
    return ('run 2.5\ntap play\nrun 1\ntap Play\nrun 4\n'
            'tap LevelIcon1\nrun 1\ntap ok\nrun 5\ntap Continue\nrun 0.5\n'
            'drag joy1 0 -110 5\nrun 2\n' + attacks(25) +
            'drag joy1 0 -110 3\nrun 2\n' + attacks(30) +
            'run 5\ntap Next_Level\nrun 3\nvisible Canvas/Icons/LevelIcon2/Lock\n')


def briefing_script(mission):
    """Mission `mission` with the first hero, at its briefing after the scene's first frame."""
    return 'set CurrentLevel %d\nset CurrentItemInPlay 0\nframes 1\n' % mission


def picture(png):
    return Image.open(io.BytesIO(png)).convert('RGB')


def data_url_picture(output):
    match = re.search(r'^screenshot \S+ data:image/png;base64,(\S+)$', output, re.M)
    if not match:
        raise AssertionError('no screenshot in %r' % output[:400])
    return picture(base64.b64decode(match.group(1)))


def rect_centre(visible_line):
    x, y, w, h = map(float, re.search(r'rect=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)', visible_line).groups())
    return x + w / 2, y + h / 2


def field(line, name):
    return re.search(r'\b%s=(\S+)' % name, line).group(1)


class GamePage(BrowserTest):
    """The build's files and the test's scripts in a folder of their own, served on loopback."""


    def folder(self):
        build = setting('IRONPOLIS_WEB_DIR')
        if not os.path.exists(os.path.join(build, 'ironpolis.wasm')):
            self.fail('no browser build in %s (make web builds it)' % build)
        self.site = tempfile.mkdtemp(prefix='ironpolis-site-')
        self.addCleanup(shutil.rmtree, self.site, True)
        shutil.copytree(build, self.site, dirs_exist_ok=True)
        return self.site

    def open(self, query='', script=None):
        """Opens the page with `query` and waits until the game has started (and run `script`)."""
        if script is not None:
            with open(os.path.join(self.site, 'script.txt'), 'w') as f:
                f.write(script)
            query += ('&' if query else '') + 'script=script.txt'
        self.page.navigate(self.server.url + ('?' + query if query else ''))
        self.page.evaluate('ironpolis.started', timeout=120)
        return self.page.evaluate('ironpolis.script', timeout=900)

    def console_lines(self, text):
        output = self.page.evaluate('ironpolis.run(%r)' % text, timeout=900)
        self.assertNotIn('error:', output)
        return output


class Drawing(GamePage):
    def test_the_main_menu_looks_as_in_the_native_window(self):
        shot = '/tmp/menu.png'
        # The page starts on Auto, which may lower the 3D view's scale on a slow renderer; the
        # window starts on High, so the page is asked for High to draw the same picture.
        page = data_url_picture(self.open('scene=MainMenu&fps=60&seed=1&quality=high',
                                          'run 2.5\nscreenshot %s\n' % shot))
        native_png = os.path.join(self.site, 'native.png')
        store = os.path.join(self.site, 'native-store.json')
        script = os.path.join(self.site, 'native.txt')
        with open(script, 'w') as f:
            f.write('run 2.5\nscreenshot %s\n' % native_png)
        env = dict(os.environ, SDL_VIDEODRIVER='offscreen', ALSOFT_DRIVERS='null')
        subprocess.run([setting('IRONPOLIS_BINARY'), '--store', store, '--scene', 'MainMenu', '--fps', '60',
                        '--seed', '1', '--script', script], env=env, check=True, timeout=300,
                       stdout=subprocess.DEVNULL)
        native = Image.open(native_png).convert('RGB')
        self.assertEqual(page.size, native.size)
        difference = ImageChops.difference(page, native).convert('L')
        mean = ImageStat.Stat(difference).mean[0]
        far = sum(difference.histogram()[48:]) / (page.size[0] * page.size[1])
        print('mean difference %.2f, %.2f %% of the pixels beyond 48' % (mean, 100 * far))
        # Two rasterisers draw edges and blends a little differently; the layout, colours and text
        # must be the same.
        self.assertLess(mean, 4.0, 'mean difference %.2f of 255' % mean)
        self.assertLess(far, 0.02, '%.1f %% of the pixels differ by more than 48' % (100 * far))


    def test_the_page_starts_on_auto_where_the_window_starts_on_high(self):
        # A phone's page has many more pixels than the window: Auto lowers the 3D view's scale to
        # hold the frame rate until the player picks another preset.
        output = self.open('scene=MainMenu', 'run 2.5\ntap setting_btn\nframes 2\nshow graphics_preset\n')
        self.assertIn('text="Quality: Auto"', output)


class Console(GamePage):
    def test_the_newcomer_script_wins_mission_1_and_opens_mission_2(self):
        # The page is a window: a full-screen ad stays for seconds of the wall clock, while a script
        # runs its frames as fast as they go. The networks serve none here, as headless they end at once.
        no_ads = ''.join('ads %s no-fill\n' % p for p in ('first.default', 'first.rewardedVideo', 'second.interstitial',
                                                         'second.rewarded'))
        output = self.open('scene=MainMenu&fps=60&seed=1', no_ads + newcomer_script())
        self.assertNotIn('error:', output)
        self.assertIn('load: MainScene', output)
        self.assertIn('load: LevelManager', output.split('load: MainScene')[-1])
        self.assertRegex(output, r'visible Canvas/Icons/LevelIcon2/Lock drawn=0 ')
        self.assertEqual(self.console_lines('get Level1'), 'get Level1=1\n')

    def test_a_script_from_another_site_is_never_run(self):
        self.open('scene=MainMenu&script=' + 'https://example.invalid/wipe.txt'.replace(':', '%3A'))
        self.assertIsNone(self.page.evaluate('ironpolis.script'))
        self.assertTrue(any('script= takes a path on this site only' in line for line in self.page.console))

    def test_a_failing_line_ends_the_output_with_its_error(self):
        self.open('scene=MainMenu')
        output = self.page.evaluate('ironpolis.run("scene\\nno-such-command\\nscene")')
        self.assertEqual(output, 'scene MainMenu\nerror: 2: unknown command no-such-command\n')


class Touch(GamePage):
    def test_a_touch_on_play_changes_the_scene(self):
        self.open('scene=MainMenu&fps=60', 'run 2.5\n')
        x, y = rect_centre(self.console_lines('visible play'))
        self.page.touch('touchStart', [(x, y, 1)])
        self.page.touch('touchEnd', [])
        self.page.wait_until('ironpolis.run("scene").then((s) => s === "scene InappScene\\n")', timeout=60)

    def test_a_stick_held_by_one_finger_while_another_taps_attack_moves_and_attacks(self):
        self.open('scene=MainScene&fps=30', briefing_script(1) + 'tap Continue\nrun 0.5\n')
        stick = rect_centre(self.console_lines('visible joy1'))
        attack = rect_centre(self.console_lines('visible Attack'))
        start = field(self.console_lines('show Hero1'), 'pos')
        # The hero's state after every frame, while the fingers work.
        self.page.evaluate('''window.seen = []; (function look() {
            ironpolis.run('show Hero1').then((line) => { seen.push(line); if (window.seen) requestAnimationFrame(look); });
        })(); true''')
        self.page.touch('touchStart', [(stick[0], stick[1], 1)])
        for step in range(1, 11):
            self.page.touch('touchMove', [(stick[0], stick[1] - 10 * step, 1)])
        time.sleep(1)
        self.page.touch('touchStart', [(stick[0], stick[1] - 100, 1), (attack[0], attack[1], 2)])
        time.sleep(0.2)
        self.page.touch('touchEnd', [(attack[0], attack[1], 2)])
        time.sleep(1)
        self.page.touch('touchEnd', [])
        seen = self.page.evaluate('const s = seen; window.seen = null; s')
        self.assertTrue(any('anim=attack' in line for line in seen), seen[-5:])
        x0, _, z0 = map(float, start.split(','))
        x1, _, z1 = map(float, field(seen[-1], 'pos').split(','))
        self.assertGreater(((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5, 1.0, 'the hero stood still')


class Lasting(GamePage):
    def test_a_hero_bought_before_a_reload_is_still_owned(self):
        self.open('scene=InappScene', 'set Score 100000\nframes 30\ntap NextItem\nframes 30\ntap Buy\nframes 30\n')
        self.assertEqual(self.console_lines('get item2'), 'get item2=1\n')
        self.page.reload()
        self.page.evaluate('ironpolis.started', timeout=120)
        self.assertEqual(self.console_lines('get item2'), 'get item2=1\n')

    def test_after_one_visit_the_game_starts_with_no_network(self):
        self.open()
        # The first visit's service worker has kept every file of the build.
        self.page.wait_until('navigator.serviceWorker.ready.then(() => caches.open("ironpolis"))'
                             '.then((c) => c.keys()).then((k) => k.length >= 6)', timeout=60)
        self.server.stop()
        self.page.set_offline(True)
        self.page.reload()
        self.page.evaluate('ironpolis.started', timeout=120)
        self.assertEqual(self.console_lines('scene'), 'scene MainMenu\n')

    def test_a_hidden_page_pauses_the_game(self):
        self.open('scene=MainScene&fps=30', briefing_script(1) + 'tap Continue\nrun 1\n')
        clock = lambda: float(field(self.console_lines('state'), 'missiontime'))
        time.sleep(0.5)  # playing in real time
        before = clock()
        other = self.browser.new_page()
        self.addCleanup(other.close)
        self.browser.activate(other)
        self.page.wait_until('document.visibilityState === "hidden"', timeout=10)
        time.sleep(2)
        self.browser.activate(self.page)
        self.page.wait_until('document.visibilityState === "visible"', timeout=10)
        time.sleep(1)  # frames again
        self.assertAlmostEqual(clock(), before, delta=0.1)
        self.assertRegex(self.console_lines('visible resume'), r'drawn=1 ')


class Autopilot(GamePage):
    def autopilot(self, mission):
        output = self.open('scene=MainScene&fps=30&seed=1', briefing_script(mission) + 'autopilot 300\n')
        line = re.search(r'^autopilot .*$', output, re.M).group(0)
        print(line)  # the time it took, for comparing with the native build's
        self.assertEqual(field(line, 'mission'), str(mission))
        self.assertEqual(field(line, 'result'), 'won', line)

    def test_the_autopilot_wins_mission_1(self):
        self.autopilot(1)

    def test_the_autopilot_wins_mission_20(self):
        self.autopilot(20)


if __name__ == '__main__':
    unittest.main()
