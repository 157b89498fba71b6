"""Headless Chromium and the page's server, for the page's browser tests and its benchmark:
Debian's chromium and chromium-driver, driven by Debian's python3-selenium, as root on a machine
with no network beyond loopback, against web/serve.py on a free port of 127.0.0.1."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDE, PHONE = (1280, 800), (360, 640)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """web/serve.py on a port of its own."""

    def __init__(self, folder, log=None):
        """log: a file that gets each path served, one a line."""
        self.port = free_port()
        self.process = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"),
                                         "--port", str(self.port)] + (["--log"] if log else []) + [folder],
                                        stderr=log)
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.1).close()
                return
            except OSError:
                threading.Event().wait(0.05)
        raise RuntimeError("the page's server did not start")

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.process.terminate()
        self.process.wait()


def browser(language, size, load="normal"):
    """Headless Chromium as root on a machine with no network beyond loopback. load: how long
    opening a page waits, as WebDriver's page load strategy ("eager": until the document is
    parsed, for a page whose downloads a test holds back)."""
    options = webdriver.ChromeOptions()
    options.page_load_strategy = load
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="telescope-page-")
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--window-size={size[0]},{size[1]}", f"--accept-lang={language}", f"--lang={language}",
                 f"--user-data-dir={profile}"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(20)
    # The page's own size exactly (a headless window is never narrower than 500 pixels); at the
    # phone's width as a phone shows it, the page's viewport meta tag taken into account.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": size[0] < 870})
    return driver, profile


class SiteTest(unittest.TestCase):
    """A test class over the built site (its folder the class's `site`): one server for the class,
    and headless browsers kept for the class, one for each language and size, quit at its end."""
    site = None

    @classmethod
    def setUpClass(cls):
        cls.server = Server(cls.site)
        cls.browsers = {}

    @classmethod
    def tearDownClass(cls):
        for driver, profile in cls.browsers.values():
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)
        cls.browsers = {}
        cls.server.stop()

    def kept_browser(self, language, size):
        """The class's browser of that language and size, started at its first use."""
        key = (language, size)
        if key not in self.browsers:
            self.browsers[key] = browser(language, size)
        return self.browsers[key][0]
