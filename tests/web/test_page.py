#!/usr/bin/python3
"""The web page in a real browser: Debian's headless Chromium driven by python3-selenium, against
the site of the web preset served on 127.0.0.1. The page's texts are held to what the native core
writes for the same inputs (tests/web/page_texts, run at test time).

Usage: test_page.py SITE_FOLDER PAGE_TEXTS_PROGRAM
"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, PAGE_TEXTS = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = ["edDB", "edDK", "edOSB", "edOSK", "edFRB", "edFRK", "edUT", "edPZV", "edRST", "edOO", "edSS"]
INPUTS, OUTPUTS = FIELDS[:4], FIELDS[4:]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """web/serve.py on a port of its own, for the whole run."""

    def __init__(self):
        self.port = free_port()
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "..", "web", "serve.py"),
                                         "--port", str(self.port), SITE])
        for _ in range(100):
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


def browser(language="ru", width=1280, height=800):
    """Headless Chromium as root on a machine with no network beyond loopback."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--window-size={width},{height}", f"--accept-lang={language}", f"--lang={language}",
                 f"--user-data-dir={tempfile.mkdtemp(prefix='telescope-page-')}"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(10)
    return driver


def native(separator, inputs, units):
    """What the native core writes for these four field texts under this separator."""
    line = "\t".join([separator] + inputs) + "\n"
    result = subprocess.run([PAGE_TEXTS, units[0], units[1]], input=line.encode(), capture_output=True, check=True)
    return json.loads(result.stdout)


class PageTest(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def open(self, language="ru", width=1280, height=800):
        driver = browser(language, width, height)
        self.addCleanup(driver.quit)
        driver.get(self.server.url)
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        return driver

    def shown(self, driver, field):
        return driver.execute_script(f"return document.getElementById('{field}').value")

    def calculations(self, driver):
        return int(driver.execute_script("return document.documentElement.dataset.calculated || '0'"))

    def type_into(self, driver, field, keys):
        """Focuses the input from the keyboard (everything selected), then presses the keys."""
        element = driver.find_element(By.ID, field)
        driver.execute_script("arguments[0].blur(); document.getElementById('Button1').focus()", element)
        order = ["Button1"] + INPUTS
        for _ in range(order.index(field)):
            driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(driver.switch_to.active_element.get_attribute("id"), field)
        if keys:
            element.send_keys(*keys)

    def close_dialog(self, driver, dialog, key=Keys.ENTER):
        WebDriverWait(driver, 5).until(
            lambda d: d.execute_script(f"return document.getElementById('{dialog}').open"))
        text = driver.find_element(By.ID, dialog + "-text").text
        self.assertEqual(driver.switch_to.active_element.tag_name, "button", "the focus is in the dialog")
        driver.switch_to.active_element.send_keys(key)
        WebDriverWait(driver, 5).until(
            lambda d: not d.execute_script(f"return document.getElementById('{dialog}').open"))
        return text

    # Each row: the language, the separator it brings, and the keys typed into each input after
    # entering it by Tab (everything selected). The page's texts must be the native core's.
    CASES = [
        ("initial inputs, Russian", "ru", ",", {}),
        ("initial inputs, English", "en-US", ".", {}),
        ("objective power 3: a long result shown whole", "ru", ",", {"edOSB": ["3"]}),
        ("diameter 999", "en-US", ".", {"edDB": ["9", "9", "9"]}),
        ("both diameters blanked: two warnings, then defaults", "ru", ",",
         {"edDB": [Keys.DELETE], "edDK": [Keys.DELETE]}),
        ("objective power 0: division by zero after the warnings", "en-US", ".",
         {"edOSB": ["0"]}),
        ("objective power 101 in the first run: the earlier results stay", "ru", ",",
         {"edOSB": ["1", "0", "1"]}),
        ("eyepiece power 0, objective 15", "en-US", ".", {"edOSK": ["0"], "edOSB": ["1", Keys.DELETE, "5"]}),
    ]

    def test_texts_equal_the_native_core(self):
        for name, language, separator, keys in self.CASES:
            with self.subTest(name):
                driver = self.open(language)
                for field, typed in keys.items():
                    self.type_into(driver, field, typed)
                inputs = [self.shown(driver, f).replace("_", " ") for f in INPUTS]
                # The field text drops trailing blanks first, then pads: as the core reads it.
                inputs = [(text.rstrip() + "   ")[:max(3, len(text.rstrip()))] for text in inputs]
                units = [driver.find_element(By.ID, "edFRB").get_attribute("data-unit"),
                         driver.find_element(By.ID, "edRST").get_attribute("data-unit")]
                expected = native(separator, inputs, units)
                driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
                messages = []
                for _ in expected["messages"]:
                    messages.append(self.close_dialog(driver, "message"))
                self.assertEqual(messages, expected["messages"])
                if expected["error"]:
                    self.assertEqual(self.close_dialog(driver, "error"), expected["error"])
                WebDriverWait(driver, 5).until(lambda d: self.calculations(d) == 1)
                for field in OUTPUTS:
                    self.assertEqual(driver.find_element(By.ID, field).get_attribute("value"),
                                     expected["fields"][field], field)
                    working = driver.find_element(By.ID, field + "-working").get_attribute("textContent")
                    self.assertEqual(working.split("\n") if working else [], expected["workings"].get(field, []),
                                     field)
                for field in INPUTS:
                    self.assertEqual(self.shown(driver, field).replace("_", " ").rstrip(),
                                     expected["fields"][field].rstrip(), field)

    # Masked editing by keys: each row enters the field by Tab, presses keys, and reads the text.
    EDITS = [
        ("digit into a full selection", "edDB", ["5"], "5__"),
        ("letter into a full selection blanks it", "edDB", ["a"], "___"),
        ("four digits: the fourth changes nothing", "edOSK", ["1", "2", "3", "4"], "123"),
        ("backspace at the end position", "edOSK", ["1", "2", "3", Keys.BACKSPACE], "12_"),
        ("delete on place 0", "edDK", [Keys.HOME, Keys.DELETE], "___"),
        ("left, then a digit on place 2", "edOSK", [Keys.END, Keys.LEFT, "7"], "207"),
        ("escape puts back the text of entering", "edDB", ["9", Keys.ESCAPE], "7__"),
        ("shift+right then a digit blanks two places", "edOSK", [Keys.HOME, Keys.SHIFT + Keys.RIGHT, "5"], "5__"),
    ]

    def test_masked_editing_by_keys(self):
        driver = self.open()
        for name, field, keys, shown in self.EDITS:
            with self.subTest(name):
                driver.refresh()
                WebDriverWait(driver, 10).until(
                    lambda d: d.execute_script("return document.documentElement.dataset.ready"))
                self.type_into(driver, field, keys)
                self.assertEqual(self.shown(driver, field), shown)

    def test_on_screen_keyboard_input_follows_the_same_rules(self):
        # Input.insertText arrives as beforeinput of insertText, as a phone's keyboard sends it.
        driver = self.open(width=360, height=640)
        for text, shown in (("5", "5__"), ("x", "___"), ("123", "123")):
            with self.subTest(text):
                self.type_into(driver, "edDB", [])
                driver.execute_cdp_cmd("Input.insertText", {"text": text})
                self.assertEqual(self.shown(driver, "edDB"), shown)
        self.assertEqual(driver.find_element(By.ID, "edDB").get_attribute("inputmode"), "numeric")

    def test_tab_order_and_enter(self):
        driver = self.open()
        self.assertEqual(driver.switch_to.active_element.get_attribute("id"), "Button1")
        order = []
        for _ in range(4):
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(driver.switch_to.active_element.get_attribute("id"))
        self.assertEqual(order, INPUTS)
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        WebDriverWait(driver, 5).until(lambda d: self.calculations(d) == 1)
        self.assertEqual(driver.switch_to.active_element.get_attribute("id"), "edOSK", "the focus stays")
        driver.switch_to.active_element.send_keys(Keys.SHIFT + Keys.ENTER)
        self.assertEqual(self.calculations(driver), 1, "Shift+Enter does not calculate")

    def test_phone_width_has_no_horizontal_scroll(self):
        driver = self.open(width=360, height=640)
        driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
        WebDriverWait(driver, 5).until(lambda d: self.calculations(d) == 1)
        self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"),
                             driver.execute_script("return window.innerWidth"))
        size = driver.execute_script(
            "return parseFloat(getComputedStyle(document.getElementById('edDB')).fontSize)")
        self.assertGreaterEqual(size, 16)

    def test_copied_text(self):
        driver = self.open()
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.assertFalse(driver.find_element(By.ID, "copyResults").is_enabled())
        driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
        WebDriverWait(driver, 5).until(lambda d: self.calculations(d) == 1)
        driver.find_element(By.ID, "copyResults").click()
        copied = driver.execute_async_script(
            "const done = arguments[0]; setTimeout(() => navigator.clipboard.readText().then(done), 200)")
        self.assertEqual(copied.split("\n")[:2], [driver.title, "Диаметр линзы объектива\t7\tсм"])
        self.assertIn("Светосила\t0,0049\n", copied)
        self.assertTrue(copied.endswith("Наибольшее полезное увеличение\t140\tраз\n"))

    def test_reload_without_network_still_calculates(self):
        driver = self.open()
        driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true))")
        driver.refresh()  # now under the service worker
        WebDriverWait(driver, 10).until(
            lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.stop()
        try:
            driver.refresh()
            WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
            WebDriverWait(driver, 5).until(lambda d: self.calculations(d) == 1)
            self.assertEqual(driver.find_element(By.ID, "edUT").get_attribute("value"), "20")
        finally:
            type(self).server = Server()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
