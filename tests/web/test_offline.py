#!/usr/bin/python3
"""The page's offline copy through a sequence of builds on one host, in headless Chromium: two
builds of the page that differ (web/make-site.py with another credit line and a mark in the style
sheet and the page's scripts), published in turn into the folder a server serves, at the same
address, as an upload to a static host would. Offline means the server stopped: nothing answers.

Usage: test_offline.py SITE_FOLDER [unittest arguments, e.g. -k half]
(SITE_FOLDER: the web preset's build-web/site, beside which its core was built.)
Run with Debian's /usr/bin/python3, whose selenium package this is written for.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from page_browser import ROOT, WIDE, browser, free_port
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait
from site_builder import build_of, files_of, make_site

SITE = sys.argv[1] if len(sys.argv) >= 2 else None
BUILDS = {}  # "A", "B" -> the folder of that build


def setUpModule():
    for mark in ("A", "B"):
        BUILDS[mark] = make_site(SITE, tempfile.mkdtemp(prefix=f"telescope-build-{mark}-"),
                                 credit=f"Build {mark}", mark=mark)
    assert build_of(BUILDS["A"]) != build_of(BUILDS["B"])


def tearDownModule():
    for folder in BUILDS.values():
        shutil.rmtree(folder, ignore_errors=True)


class Host:
    """A static host: a folder served by web/serve.py on a port that stays the same when the
    server is stopped (offline) and started again."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="telescope-host-")
        self.port = free_port()
        self.process = None
        # The time of the latest upload: each a minute after the one before, as uploads are, and
        # never within the one second a host's Last-Modified tells apart.
        self.clock = time.time() - 3600

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def start(self):
        import socket
        import threading
        self.process = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"),
                                         "--port", str(self.port), self.folder])
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.1).close()
                return
            except OSError:
                threading.Event().wait(0.05)
        raise RuntimeError("the page's server did not start")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None

    def publish(self, build, path="", leave_out=(), cut=(), keep=()):
        """Puts BUILD's site at PATH of the host, replacing what was there, as an upload does:
        LEAVE_OUT the files not there yet, CUT those only half there (their .gz copies too, as a
        host that compresses on the fly would serve them), KEEP the files the upload has not
        replaced yet (what was there before stays)."""
        target = os.path.join(self.folder, path)
        kept = {}
        for name in keep:
            with open(os.path.join(target, name), "rb") as f:
                kept[name] = (f.read(), os.stat(f.name).st_mtime)
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(BUILDS[build], target, copy_function=shutil.copyfile)
        for name in leave_out:
            os.remove(os.path.join(target, name))
        for name in cut:
            with open(os.path.join(target, name), "r+b") as f:
                f.truncate(os.path.getsize(f.name) // 2)
        self.clock += 60
        for name in os.listdir(target):
            os.utime(os.path.join(target, name), (self.clock, self.clock))
        for name in keep:
            with open(os.path.join(target, name), "wb") as f:
                f.write(kept[name][0])
            os.utime(os.path.join(target, name), (kept[name][1], kept[name][1]))
        for name in set(leave_out) | set(cut) | set(keep):
            if os.path.exists(os.path.join(target, name + ".gz")):
                os.remove(os.path.join(target, name + ".gz"))

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def named(build, stem, suffix):
    """The name a build gives one of its files (stem.digest.suffix)."""
    return next(f for f in files_of(BUILDS[build]) if f.startswith(stem + ".") and f.endswith(suffix))


class OfflineTest(unittest.TestCase):
    def setUp(self):
        self.host = Host()
        self.addCleanup(self.host.remove)
        self.host.start()

    def browser(self):
        driver, profile = browser("ru", WIDE)
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(driver.quit)
        return driver

    # --- what a page shows and where it came from ----------------------------------------------

    def open(self, driver, url):
        driver.get(url)
        self.wait_ready(driver)

    def wait_ready(self, driver):
        WebDriverWait(driver, 15).until(lambda d: d.execute_script(
            "return document.readyState === 'complete' && document.documentElement.dataset.ready"))

    def build_shown(self, driver, url):
        """Which build the open page is ("A" or "B"), after checking that everything it loaded is of
        that build: the page's own id, its credit line, the style sheet's mark, and the address of
        every file it fetched."""
        build = driver.execute_script("return document.documentElement.dataset.build")
        mark = next(m for m, folder in BUILDS.items() if build_of(folder) == build)
        self.assertEqual(driver.find_element(By.ID, "Label23").text, f"Build {mark}")
        self.assertEqual(driver.execute_script(
            "return getComputedStyle(document.documentElement).getPropertyValue('--build-mark').trim()"),
            f'"{mark}"', "the style sheet is the page's build's")
        loaded = driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name.split('?')[0])")
        files = {url + f for f in files_of(BUILDS[mark])}
        self.assertEqual([f for f in loaded if f not in files], [], f"files of another build than {mark}")
        return mark

    def calculates(self, driver):
        driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
        WebDriverWait(driver, 5).until(lambda d: d.find_element(By.ID, "edUT").get_attribute("value") == "20")

    def settled(self, driver):
        """Waits until the page's worker has finished installing (or given up) and no other
        one is busy: the state of its registration, as [active, waiting] builds' states."""
        return driver.execute_async_script("""
            const done = arguments[0];
            navigator.serviceWorker.getRegistration().then(function look(registration) {
                if (!registration)
                    return done([null, null]);
                if (registration.installing || (registration.active && registration.active.state === 'activating'))
                    return setTimeout(() => navigator.serviceWorker.getRegistration().then(look), 50);
                done([registration.active && registration.active.state, registration.waiting && registration.waiting.state]);
            });""")

    def wait_active(self, driver):
        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")
        self.settled(driver)

    def caches(self, driver):
        return sorted(driver.execute_async_script("caches.keys().then(arguments[0])"))

    def cache_of(self, build, scope):
        return f"telescope-calculator {scope} {build_of(BUILDS[build])}"

    def shown(self, driver, notice):
        return driver.execute_script(f"return !document.getElementById('{notice}').hidden")

    def wait_shown(self, driver, notice, seconds=10):
        WebDriverWait(driver, seconds).until(lambda d: self.shown(d, notice))

    def never_shown(self, driver, notice):
        # The page answers within a few seconds (its question to a worker waits 3 s at most).
        with self.assertRaises(TimeoutException, msg=f"{notice} shown"):
            self.wait_shown(driver, notice, seconds=4)

    def offline_reload(self, driver, url):
        """The page reloaded with the host gone: which build answers, and it calculates."""
        self.host.stop()
        try:
            self.open(driver, url)
            mark = self.build_shown(driver, url)
            self.calculates(driver)
        finally:
            self.host.start()
        return mark

    def leave(self, driver):
        """Closes the page (the tab goes elsewhere), so that a waiting build may take over."""
        driver.get("about:blank")

    # --- the tests -----------------------------------------------------------------------------

    def test_one_build_then_another(self):
        url = self.host.url
        driver = self.browser()
        self.host.publish("A")
        self.open(driver, url)
        self.assertEqual(self.build_shown(driver, url), "A")
        self.wait_active(driver)
        self.assertEqual(self.caches(driver), [self.cache_of("A", url)])
        self.never_shown(driver, "offline")
        self.assertEqual(self.offline_reload(driver, url), "A", "offline after the first visit")

        self.host.publish("B")
        self.open(driver, url)
        self.assertEqual(self.build_shown(driver, url), "A", "the open build goes on")
        self.wait_shown(driver, "update")
        self.assertEqual(" ".join(driver.find_element(By.ID, "update").get_attribute("textContent").split()),
                         "Доступна новая версия Обновить")
        self.assertEqual(self.settled(driver), ["activated", "installed"], "the new build waits")
        self.calculates(driver)
        self.assertEqual(self.offline_reload(driver, url), "A", "offline while the new build waits")
        self.assertEqual(self.build_shown(driver, url), "A")

        # The waiting build activates once no page of the old one is open, but on its own time: a
        # page opened at once may still be answered, whole, by the old build. Until then each visit
        # is the old build's and consistent (build_shown checks every file), and it is never mixed.
        deadline = time.monotonic() + 20
        while True:
            self.leave(driver)
            self.open(driver, url)
            if self.build_shown(driver, url) == "B" or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        self.assertEqual(self.build_shown(driver, url), "B", "the new build once the old page closed")
        self.settled(driver)
        self.assertEqual(self.caches(driver), [self.cache_of("B", url)], "the old build's cache removed")
        self.never_shown(driver, "update")
        self.assertEqual(self.offline_reload(driver, url), "B", "offline after the new build")

    def test_update_reloads_every_open_page_together(self):
        url = self.host.url
        driver = self.browser()
        self.host.publish("A")
        self.open(driver, url)
        self.wait_active(driver)
        first = driver.current_window_handle
        self.open(driver, url)  # now under the worker
        driver.switch_to.new_window("tab")
        second = driver.current_window_handle
        self.open(driver, url)

        self.host.publish("B")
        driver.switch_to.window(first)
        self.open(driver, url)
        self.wait_shown(driver, "update")
        driver.switch_to.window(second)
        self.wait_shown(driver, "update")  # told too, without a reload
        # Never by itself: both pages stay on their build while nobody clicks.
        driver.execute_script("window.stillHere = true")
        self.never_shown(driver, "offline")
        self.assertTrue(driver.execute_script("return window.stillHere === true"))

        driver.switch_to.window(first)
        driver.execute_script("window.stillHere = true")
        driver.find_element(By.CSS_SELECTOR, "#update button").click()
        for handle in (first, second):
            driver.switch_to.window(handle)
            WebDriverWait(driver, 10).until(lambda d: d.execute_script(
                "return !window.stillHere && document.documentElement.dataset.ready"))
            self.assertEqual(self.build_shown(driver, url), "B", "reloaded into the new build")
        self.assertEqual(self.caches(driver), [self.cache_of("B", url)])
        self.assertEqual(self.offline_reload(driver, url), "B")

    def test_page_named_index_html_or_with_a_query_opens_offline(self):
        url = self.host.url
        driver = self.browser()
        self.host.publish("A")
        self.open(driver, url + "index.html")
        self.wait_active(driver)
        for address in ("", "index.html", "?edDB=7&edDK=3", "index.html?edOSB=1"):
            with self.subTest(address):
                self.host.stop()
                try:
                    self.open(driver, url + address)
                    self.assertEqual(self.build_shown(driver, url), "A")
                    self.calculates(driver)
                finally:
                    self.host.start()

    def test_cache_emptied_under_the_build_is_filled_again_before_it_answers(self):
        # As an older build's activation, or the browser short of space, would leave it: the
        # whole cache gone, or only some of its files.
        url = self.host.url
        for name, script in (("the whole cache deleted", "caches.delete(arguments[0]).then(() => arguments[1]())"),
                             ("the page and the core removed", """
                                 const done = arguments[1];
                                 caches.open(arguments[0]).then(c => c.keys().then(keys => Promise.all(keys
                                     .filter(k => k.url.endsWith('/') || k.url.endsWith('.wasm'))
                                     .map(k => c.delete(k))))).then(() => done())""")):
            with self.subTest(name):
                driver = self.browser()
                self.host.publish("A")
                self.open(driver, url)
                self.wait_active(driver)
                driver.execute_async_script(script, self.cache_of("A", url))
                self.open(driver, url)
                self.assertEqual(self.build_shown(driver, url), "A")
                held = driver.execute_async_script(
                    "caches.open(arguments[0]).then(c => c.keys()).then(keys => arguments[1](keys.map(k => k.url)))",
                    self.cache_of("A", url))
                self.assertEqual(sorted(held), sorted(url + ("" if f == "./" else f) for f in files_of(BUILDS["A"])))
                self.assertEqual(self.offline_reload(driver, url), "A")
                driver.quit()

    def test_foreign_cache_of_the_origin_survives(self):
        # Another site of the same host, and caches that only look like this page's (another
        # scope), all made before this page's builds come and go.
        url = self.host.url
        driver = self.browser()
        self.host.publish("A")
        self.open(driver, url)
        self.wait_active(driver)
        # The first builds named their cache without a scope: one of another copy of the page (its
        # files elsewhere) stays, and this copy's own goes with the new build.
        foreign = ["another site v1", f"telescope-calculator {url}other/ 0123456789abcdef", "telescope-1.0.0-0123456789abcdef"]
        for name in foreign:
            driver.execute_async_script(
                "caches.open(arguments[0]).then(c => c.put(arguments[1], new Response('theirs'))).then(arguments[2])",
                name, url + "other/")
        driver.execute_async_script(
            "caches.open('telescope-1.0.0-fedcba9876543210').then(c => c.put(arguments[0], new Response('ours'))).then(arguments[1])",
            url)
        self.host.publish("B")
        self.open(driver, url)
        self.wait_shown(driver, "update")
        driver.find_element(By.CSS_SELECTOR, "#update button").click()
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.build") == build_of(BUILDS["B"]))
        self.wait_ready(driver)
        self.settled(driver)
        self.assertEqual(self.caches(driver), sorted(foreign + [self.cache_of("B", url)]))
        for name in foreign:
            self.assertEqual(driver.execute_async_script(
                "caches.open(arguments[0]).then(c => c.match(arguments[1])).then(r => r.text()).then(arguments[2])",
                name, url + "other/"), "theirs")

    def test_two_copies_under_two_paths_each_stay_offline(self):
        driver = self.browser()
        one, two = self.host.url + "one/", self.host.url + "two/"
        self.host.publish("A", "one")
        self.host.publish("A", "two")
        for url in (one, two):
            self.open(driver, url)
            self.wait_active(driver)
        self.assertEqual(self.caches(driver), sorted([self.cache_of("A", one), self.cache_of("A", two)]))
        # A new build of the second copy, taken over there: the first copy's cache stays.
        self.host.publish("B", "two")
        self.open(driver, two)
        self.wait_shown(driver, "update")
        driver.find_element(By.CSS_SELECTOR, "#update button").click()
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.build") == build_of(BUILDS["B"]))
        self.wait_ready(driver)
        self.settled(driver)
        self.assertEqual(self.caches(driver), sorted([self.cache_of("A", one), self.cache_of("B", two)]))
        self.assertEqual(self.offline_reload(driver, one), "A")
        self.assertEqual(self.offline_reload(driver, two), "B")

    # Each row: how the second build stands on the host while it is uploaded.
    HALF_UPLOADS = [
        ("its style sheet not there yet", dict(leave_out=lambda: [named("B", "style", ".css")])),
        ("its style sheet cut short", dict(cut=lambda: [named("B", "style", ".css")])),
        ("the worker new, the page still the old one", dict(keep=lambda: ["index.html"])),
    ]

    def test_half_uploaded_build_is_not_installed(self):
        url = self.host.url
        for name, upload in self.HALF_UPLOADS:
            with self.subTest(name):
                driver = self.browser()
                self.host.publish("A")
                self.open(driver, url)
                self.wait_active(driver)
                self.open(driver, url)
                self.host.publish("B", **{key: files() for key, files in upload.items()})
                self.open(driver, url)
                self.assertEqual(self.build_shown(driver, url), "A")
                self.assertEqual(self.settled(driver), ["activated", None], "nothing waits")
                self.never_shown(driver, "update")
                self.assertEqual(self.caches(driver), [self.cache_of("A", url)], "nothing of it kept")
                self.assertEqual(self.offline_reload(driver, url), "A")
                # The upload finished: the next visit's check installs the new build.
                self.host.publish("B")
                self.open(driver, url)
                self.wait_shown(driver, "update")
                self.assertEqual(self.settled(driver), ["activated", "installed"])
                driver.quit()

    def test_first_visit_during_an_upload_says_it_is_not_kept_offline(self):
        url = self.host.url
        driver = self.browser()
        # The page and its worker are there, one of its icons only half (the page itself does not
        # load it): the build cannot be had whole.
        self.host.publish("B", cut=[named("B", "icon-512", ".png")])
        driver.get(url)
        self.wait_ready(driver)
        self.wait_shown(driver, "offline")
        self.assertEqual(self.settled(driver), [None, None], "nothing installed")
        self.assertEqual(driver.find_element(By.ID, "offline").text,
                         "Работа без сети будет доступна только после следующего посещения.")
        self.assertEqual(driver.execute_script("return document.querySelectorAll('#offline').length"), 1)


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
