#!/usr/bin/python3
"""The web page where a new user meets it: before its core has loaded, on plain HTTP without the
asynchronous clipboard, opened from a link with the exercise's numbers, on a large screen, by touch
and keyboard, on a phone, in forced colours. The same fixture and arguments as test_page.py, whose
helpers these tests share.

Usage: test_page_reach.py SITE_FOLDER PAGE_TEXTS_PROGRAM AXE_SCRIPT [unittest arguments]
Run with Debian's /usr/bin/python3, whose selenium package this is written for.
"""
import functools
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import unittest
from urllib.parse import parse_qsl, urlsplit

import test_page
from page_browser import PHONE, WIDE, Server, browser, free_port
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, PAGE_TEXTS, AXE = test_page.SITE, test_page.PAGE_TEXTS, test_page.AXE
INPUTS, OUTPUTS = test_page.INPUTS, test_page.OUTPUTS
LARGE = (1920, 1080)
OPENING = {"edDB": "7__", "edDK": "3__", "edOSB": "1__", "edOSK": "20_"}
REFUSED = "Только цифры, не больше трех"
EARLIER = "Из предыдущего расчета"
COPIED = "Скопировано"
CLIPBOARD_ERROR = "Cannot open clipboard."

# Scripts a test puts into the page before any of its own runs.
NO_ASYNC_CLIPBOARD = """
    window.testClipboard = navigator.clipboard;
    delete Navigator.prototype.clipboard;"""
ASYNC_CLIPBOARD_REFUSES = """
    window.testClipboard = navigator.clipboard;
    Object.defineProperty(Navigator.prototype, 'clipboard', {configurable: true, get: () => ({
        writeText: () => Promise.reject(new DOMException('refused', 'NotAllowedError'))})});"""
COPY_COMMAND_REFUSED = """
    document.execCommand = () => false;"""


# The page's own server (web/serve.py), whose handler the held-core server extends.
sys.path.insert(0, os.path.join(test_page.ROOT, "web"))
import serve as SERVE  # noqa: E402


class HeldCoreServer:
    """The site as web/serve.py serves it, but the core (telescope.wasm, named by its digest as
    telescope.<digest>.wasm) held back until release() (a slow network), or never found
    (missing=True: a half-finished upload)."""

    def __init__(self, folder, missing=False):
        released = self.released = threading.Event()

        class Handler(SERVE.Handler):
            def do_GET(self):
                if re.search(r"/telescope(\.[0-9a-f]+)?\.wasm$", self.path.split("?")[0]):
                    if missing:
                        self.send_error(404)
                        return
                    released.wait(30)
                super().do_GET()

        class Quiet(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                # A browser that quits drops the held download: no failure of the page.
                if not isinstance(sys.exc_info()[1], ConnectionError):
                    super().handle_error(request, client_address)

        self.port = free_port()
        self.server = Quiet(("127.0.0.1", self.port), functools.partial(Handler, directory=folder))
        self.server.log_paths = False
        self.server.log_lock = threading.Lock()
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def release(self):
        self.released.set()

    def stop(self):
        self.released.set()
        self.server.shutdown()
        self.server.server_close()


class ReachTest(test_page.PageTest):
    # --- the fixture beyond test_page's -------------------------------------------------------

    def fresh(self, size=WIDE, language="ru", script=None, load="normal"):
        """A browser of its own for this test, with a script put into every page before the page's own."""
        driver, profile = browser(language, size, load)
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(driver.quit)
        if script:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        return driver

    def activate(self, driver):
        """A click on a plain text of the page, as a user's first click: some Chromium releases
        answer a clipboard call of a page the user has never touched only once it has focus."""
        ActionChains(driver).move_to_element(driver.find_element(By.ID, "Label23")).click().perform()

    def open_at(self, driver, address):
        driver.get(address)
        self.wait_ready(driver)
        return driver

    def query(self, driver):
        return dict(parse_qsl(urlsplit(driver.current_url).query, keep_blank_values=True))

    def shown_inputs(self, driver):
        return {field: self.shown(driver, field) for field in INPUTS}

    def value(self, driver, field):
        return driver.find_element(By.ID, field).get_attribute("value")

    def visible(self, driver, element_id):
        return driver.execute_script("""
            const e = document.getElementById(arguments[0]); const box = e.getBoundingClientRect();
            return e.checkVisibility() && box.width > 0 && box.height > 0;""", element_id)

    def status(self, driver):
        return driver.find_element(By.ID, "status").get_attribute("textContent")

    def wait_status(self, driver, text):
        try:
            WebDriverWait(driver, 5).until(lambda d: self.status(d) == text)
        except TimeoutException:
            error = driver.find_element(By.ID, "error-text").get_attribute("textContent")
            self.fail(f"the status line says {self.status(driver)!r}, not {text!r}; the error dialog "
                      f"{'shows ' + repr(error) if self.dialog_open(driver, 'error') else 'is closed'}")

    def set_colours(self, driver, colours):
        features = {"dark": [{"name": "prefers-color-scheme", "value": "dark"}],
                    "forced": [{"name": "forced-colors", "value": "active"}]}.get(colours, [])
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})

    def click(self, driver, element):
        """A click once the page has stopped moving: on a phone a calculation scrolls the results
        into view smoothly, and a click taken meanwhile may land beside its target."""
        driver.execute_async_script("""
            const done = arguments[0]; let last = NaN, still = 0;
            const check = () => { still = window.scrollY === last ? still + 1 : 0; last = window.scrollY;
                                  still >= 3 ? done(true) : setTimeout(check, 50); };
            check();""")
        element.click()

    def calculate(self, driver, field=None, keys=()):
        """Enter in the field (entered by keyboard, the keys typed first), or on the button."""
        done = self.calculations(driver)
        if field:
            self.enter_by_keyboard(driver, field)
            self.press(driver, *keys, Keys.ENTER)
        else:
            driver.execute_script("document.getElementById('Button1').focus()")
            self.press(driver, Keys.ENTER)
        return done + 1

    # --- nothing before the core --------------------------------------------------------------

    def test_nothing_happens_before_the_core_has_loaded(self):
        # The core's download held back: the page says it is loading, and Enter, a click on the
        # button, typing and the form's own submission neither reload it nor put ?edDB= in the
        # address. Once the core is in, the inputs show their opening texts and calculate.
        for size in (PHONE, WIDE):
            with self.subTest(size=size):
                server = HeldCoreServer(SITE)
                self.addCleanup(server.stop)
                driver = self.fresh(size, load="eager")
                driver.get(server.url)
                driver.execute_script("window.samePage = true")
                self.assertIsNone(driver.execute_script("return document.documentElement.dataset.ready || null"))
                ActionChains(driver).send_keys(Keys.ENTER, "5", "a", Keys.ENTER).perform()
                ActionChains(driver).click(driver.find_element(By.ID, "Button1")).perform()
                ActionChains(driver).click(driver.find_element(By.ID, "edDB")).send_keys("9", Keys.ENTER).perform()
                driver.execute_script("document.getElementById('Form1').requestSubmit()")
                self.assertTrue(driver.execute_script("return window.samePage === true"), "the page did not reload")
                self.assertEqual(urlsplit(driver.current_url).query, "", "nothing submitted into the address")
                disabled = driver.execute_script(
                    "return [...document.querySelectorAll('#Form1 input, #Button1')].map(e => e.disabled)")
                self.assertEqual(disabled, [True] * 5, "the inputs and the button wait for the core")
                self.assertEqual([self.shown(driver, f) for f in INPUTS], [""] * 4, "nothing typed was taken unseen")
                self.assertTrue(self.status(driver).strip(), "the page says it is loading")
                self.assertTrue(self.visible(driver, "status"))
                self.assertEqual(driver.find_element(By.ID, "status").get_attribute("role"), "status")
                server.release()
                WebDriverWait(driver, 15).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
                self.assertTrue(driver.execute_script("return window.samePage === true"))
                self.assertEqual(self.shown_inputs(driver), OPENING)
                self.assertEqual(self.status(driver), "", "the loading notice goes once the page works")
                self.assertEqual(self.active(driver), "Button1", "the page starts on the button")
                self.assertEqual(self.value(driver, "edUT"), "", "nothing pressed before calculated afterwards")
                self.wait_ready(driver)
                self.calculate(driver)
                self.wait_calculations(driver, 1)
                self.assertEqual(self.value(driver, "edUT"), "20")
                self.assertTrue(driver.execute_script("return window.samePage === true"), "no native submission after")

    def test_without_script_the_page_says_so(self):
        driver = self.fresh(PHONE)
        driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        driver.get(self.server.url)
        notice = driver.find_element(By.CSS_SELECTOR, "noscript .no-script")
        self.assertTrue(notice.is_displayed())
        self.assertTrue(notice.text)
        self.assertFalse(driver.find_element(By.ID, "status").is_displayed(), "no promise of a loading core")

    def test_a_core_that_does_not_load_is_not_silent(self):
        server = HeldCoreServer(SITE, missing=True)
        self.addCleanup(server.stop)
        driver = self.fresh(WIDE, load="eager")
        driver.get(server.url)
        failed = driver.find_element(By.ID, "status").get_attribute("data-failed")
        WebDriverWait(driver, 10).until(lambda d: self.status(d) == failed)
        self.assertTrue(self.visible(driver, "status"))
        self.assertTrue(driver.find_element(By.ID, "Button1").get_attribute("disabled"))
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        self.assertEqual(urlsplit(driver.current_url).query, "")

    # --- the clipboard ------------------------------------------------------------------------

    # Each row: what is put into the page first, and whether the results reach the clipboard (and
    # «Скопировано» is announced) or the window's error text is shown.
    COPY_OUTCOMES = [
        ("asynchronous clipboard", None, True),
        ("none, as on plain HTTP: the older copy command", NO_ASYNC_CLIPBOARD, True),
        ("none, and the older command refused", NO_ASYNC_CLIPBOARD + COPY_COMMAND_REFUSED, False),
        ("the asynchronous one refuses, the older command copies", ASYNC_CLIPBOARD_REFUSES, True),
        ("both refuse", ASYNC_CLIPBOARD_REFUSES + COPY_COMMAND_REFUSED, False),
    ]

    def test_copy_results_everywhere_or_say_why_not(self):
        for name, script, copies in self.COPY_OUTCOMES:
            with self.subTest(name):
                driver = self.fresh(WIDE, script=script)
                self.open_at(driver, self.server.url)
                self.activate(driver)
                self.grant_clipboard(driver)
                expected = self.native(driver, ",", self.field_texts(driver))["copied"]
                driver.execute_async_script(
                    "(window.testClipboard || navigator.clipboard).writeText('before').then(arguments[0])")
                self.wait_calculations(driver, self.calculate(driver))
                self.click(driver, driver.find_element(By.ID, "copyResults"))
                clipboard = "(window.testClipboard || navigator.clipboard).readText().then(arguments[0])"
                if copies:
                    self.wait_status(driver, COPIED)
                    self.assertEqual(driver.execute_async_script(clipboard), expected)
                    self.assertFalse(self.dialog_open(driver, "error"))
                else:
                    self.assertEqual(self.close_dialog(driver, "error"), CLIPBOARD_ERROR)
                    self.assertEqual(self.active(driver), "copyResults", "the focus back on the button")
                    self.assertEqual(driver.execute_async_script(clipboard), "before")
                    self.assertNotEqual(self.status(driver), COPIED)
                self.assertEqual(driver.execute_script("return document.querySelectorAll('textarea').length"), 0,
                                 "the copy command's text area is gone")

    def test_copied_is_announced_each_time(self):
        driver = self.fresh(PHONE)
        self.open_at(driver, self.server.url)
        self.grant_clipboard(driver)
        self.wait_calculations(driver, self.calculate(driver))
        driver.execute_script("""
            window.said = [];
            new MutationObserver(() => said.push(document.getElementById('status').textContent))
                .observe(document.getElementById('status'), {childList: true, characterData: true, subtree: true});""")
        said = "return said.filter(text => text)"
        for times in (1, 2):
            self.click(driver, driver.find_element(By.ID, "copyResults"))
            WebDriverWait(driver, 5).until(lambda d: len(d.execute_script(said)) == times)
        self.assertTrue(self.visible(driver, "status"))
        self.assertEqual(driver.execute_script(said), [COPIED, COPIED],
                         "said each time: a live region says a text only when it changes")
        self.calculate(driver)
        self.wait_calculations(driver, 2)
        self.assertEqual(self.status(driver), "", "a new calculation takes the confirmation away")

    # --- the link ------------------------------------------------------------------------------

    # Each row: the link's query, the inputs it puts in (the others keep their opening texts), and
    # the parts the page says it could not use. The calculation then runs as Enter would, its
    # warnings and error included, and every text is the native core's for those inputs.
    LINKS = [
        ("all four", "edDB=7&edDK=3&edOSB=1&edOSK=20", {}, []),
        ("another exercise", "edDB=12&edDK=4&edOSB=2&edOSK=25",
         {"edDB": "12_", "edDK": "4__", "edOSB": "2__", "edOSK": "25_"}, []),
        ("some parts missing", "edOSB=3", {"edOSB": "3__"}, []),
        ("leading zeros as typed", "edDB=007&edOSK=005", {"edDB": "007", "edOSK": "005"}, []),
        ("an empty diameter gives its warning", "edDB=&edOSB=2", {"edDB": "___", "edOSB": "2__"}, []),
        ("both diameters empty", "edDB=&edDK=", {"edDB": "___", "edDK": "___"}, []),
        ("a decimal never becomes 35", "edDB=3.5", {}, ["edDB=3.5"]),
        ("four digits, letters, a sign: each left out", "edDB=1000&edDK=abc&edOSB=-1&edOSK=5",
         {"edOSK": "5__"}, ["edDB=1000", "edDK=abc", "edOSB=-1"]),
        ("a digit of another script", "edOSK=%D9%A3", {}, ["edOSK=\u0663"]),
        ("encoded digits are digits", "edOSB=%33", {"edOSB": "3__"}, []),
        ("other parameters ignored", "utm=1&edOSB=4", {"edOSB": "4__"}, []),
        ("a power of zero: the error after the link's inputs", "edOSB=0", {"edOSB": "0__"}, []),
    ]

    def test_link_puts_its_inputs_in_and_calculates(self):
        for name, query, inputs, not_used in self.LINKS:
            with self.subTest(name):
                driver = self.open(size=PHONE)
                driver.get(self.server.url + "?" + query)
                self.wait_ready(driver)
                put_in = {**OPENING, **inputs}
                expected = self.native(driver, ",", [put_in[f].rstrip("_").replace("_", " ").ljust(3) for f in INPUTS])
                messages = [self.close_dialog(driver, "message") for _ in expected["messages"]]
                self.assertEqual(messages, expected["messages"])
                if expected["error"]:
                    self.assertEqual(self.close_dialog(driver, "error"), expected["error"])
                WebDriverWait(driver, 5).until(lambda d: d.execute_script(
                    "return document.getElementById('Form1').getAttribute('aria-busy') === 'false'"))
                self.assertFalse(self.dialog_open(driver, "message") or self.dialog_open(driver, "error"))
                for field in OUTPUTS:
                    self.assertEqual(self.value(driver, field), expected["fields"][field], field)
                for field in INPUTS:
                    self.assertEqual(self.shown(driver, field).replace("_", " ").rstrip(),
                                     expected["fields"][field].rstrip(), field)
                if not_used:
                    WebDriverWait(driver, 5).until(lambda d: self.status(d) != "")
                    said = self.status(driver)
                    for part in not_used:
                        self.assertIn(part, said)
                    for field in set(INPUTS) - {part.split("=")[0] for part in not_used}:
                        self.assertNotIn(field + "=", said)
                else:
                    self.assertEqual(self.status(driver), "")
                # The address holds what the calculation read, for the next visit.
                self.assertEqual(self.query(driver),
                                 {**{k: v for k, v in parse_qsl(query, keep_blank_values=True) if k not in INPUTS},
                                  **{f: expected["fields"][f].strip() for f in INPUTS}})

    def test_no_link_no_calculation(self):
        driver = self.open(size=PHONE)
        self.assertEqual(urlsplit(driver.current_url).query, "")
        self.assertEqual([self.value(driver, f) for f in OUTPUTS], [""] * len(OUTPUTS))
        self.assertEqual(self.shown_inputs(driver), OPENING)

    def test_address_follows_each_calculation_and_opens_it_again(self):
        driver = self.fresh(WIDE)
        self.open_at(driver, self.server.url)
        self.assertEqual(urlsplit(driver.current_url).query, "", "no calculation, no inputs in the address")
        entries = driver.execute_script("return history.length")
        self.wait_calculations(driver, self.calculate(driver, "edOSB", ["3"]))
        self.assertEqual(self.query(driver), {"edDB": "7", "edDK": "3", "edOSB": "3", "edOSK": "20"})
        self.wait_calculations(driver, self.calculate(driver, "edDB", ["1", "2"]))
        self.assertEqual(self.query(driver), {"edDB": "12", "edDK": "3", "edOSB": "3", "edOSK": "20"})
        self.assertEqual(driver.execute_script("return history.length"), entries, "no new history entry")
        results = {field: self.value(driver, field) for field in OUTPUTS}
        driver.refresh()
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        WebDriverWait(driver, 5).until(lambda d: self.value(d, "edSS") != "")
        self.assertEqual({field: self.value(driver, field) for field in OUTPUTS}, results)
        self.assertEqual(self.shown_inputs(driver), {"edDB": "12_", "edDK": "3__", "edOSB": "3__", "edOSK": "20_"})

    def test_link_opens_offline(self):
        folder = tempfile.mkdtemp(prefix="telescope-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        server = Server(folder)
        self.addCleanup(server.stop)
        driver = self.fresh(PHONE)
        self.open_at(driver, server.url)
        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")
        server.stop()
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        driver.get(server.url + "?edDB=10&edDK=3&edOSB=2&edOSK=20")
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        WebDriverWait(driver, 5).until(lambda d: self.value(d, "edFRB") != "")
        self.assertEqual(self.value(driver, "edFRB"), "50")
        self.assertEqual(self.value(driver, "edUT"), "10")

    # Each row: what the page is given for navigator.share, and what «Ссылка на расчет» does.
    SHARES = [
        ("no share sheet, as Chromium on Linux: copied", None, "copied"),
        ("a share sheet", "Promise.resolve()", "shared"),
        ("the sheet closed by the user: nothing more", "Promise.reject(new DOMException('closed', 'AbortError'))", "shared"),
        ("the sheet fails: copied instead", "Promise.reject(new DOMException('no', 'NotAllowedError'))", "copied"),
    ]

    def test_link_control_shares_or_copies_the_address(self):
        for name, answer, outcome in self.SHARES:
            with self.subTest(name):
                script = None
                if answer:
                    script = f"""window.shared = [];
                        Navigator.prototype.share = function (data) {{ shared.push(data); return {answer}; }};"""
                driver = self.fresh(PHONE, script=script)
                self.open_at(driver, self.server.url)
                self.activate(driver)
                self.grant_clipboard(driver)
                self.set_clipboard(driver, "before")
                share = driver.find_element(By.ID, "shareLink")
                self.assertFalse(share.is_enabled(), "no calculation yet: no inputs in the address")
                self.assertGreaterEqual(min(share.size["width"], share.size["height"]), 44, "a touch target of 44 px")
                self.wait_calculations(driver, self.calculate(driver, "edOSK", ["2", "5"]))
                address = driver.current_url
                self.assertIn("edOSK=25", address)
                self.click(driver, share)
                if outcome == "copied":
                    self.wait_status(driver, COPIED)
                    self.assertEqual(self.clipboard(driver), address)
                else:
                    WebDriverWait(driver, 5).until(lambda d: d.execute_script("return shared.length") == 1)
                    self.assertEqual(driver.execute_script("return shared[0].url"), address)
                    self.assertEqual(driver.execute_script("return shared[0].title"), driver.title)
                    self.assertEqual(self.clipboard(driver), "before")
                    self.assertNotEqual(self.status(driver), COPIED)
                self.assertFalse(self.dialog_open(driver, "error"))

    # --- look and reach -----------------------------------------------------------------------

    # Each row: the viewport, and the scale of the window's arrangement on it: one CSS pixel a
    # window pixel at 870 wide, in proportion beyond, at most two.
    SCALES = [
        ("the narrowest wide screen", (870, 600), 1.0),
        ("1280 x 800", WIDE, 1280 / 870),
        ("1920 x 1080: twice", LARGE, 2.0),
        ("2560 x 1440: still twice", (2560, 1440), 2.0),
        ("wide but low: held to the height", (1400, 600), 600 / 500),
    ]

    def test_wide_arrangement_grows_with_the_viewport(self):
        places = test_page.form_places()
        for name, size, scale in self.SCALES:
            with self.subTest(name):
                driver = self.fresh(size)
                self.open_at(driver, self.server.url)
                self.wait_calculations(driver, self.calculate(driver, "edOSB", ["3"]))
                width, font, found, right, bottom = driver.execute_script("""
                    const form = document.getElementById('Form1').getBoundingClientRect();
                    const caption = document.querySelector('[data-place="Label3"]');
                    return [form.width, parseFloat(getComputedStyle(caption).fontSize),
                        [...document.querySelectorAll('[data-place]')].map(e => {
                            const box = e.getBoundingClientRect();
                            return [e.dataset.place, box.left - form.left, box.top - form.top];
                        }),
                        Math.max(...[...document.querySelectorAll('#Form1 *')].map(e => e.getBoundingClientRect().right)),
                        Math.max(...[...document.querySelectorAll('[data-place]')].map(e => e.getBoundingClientRect().bottom))];""")
                self.assertAlmostEqual(width, 854 * scale, delta=1)
                self.assertAlmostEqual(font, 11 * scale, delta=0.05)
                for place, x, y in found:
                    self.assertAlmostEqual(x / scale, places[place][0], delta=0.75, msg=place)
                    self.assertAlmostEqual(y / scale, places[place][1], delta=0.75, msg=place)
                self.assertLessEqual(right, size[0], "nothing beyond the right edge")
                # The window's places fit the screen; the drawing under them may be scrolled to.
                self.assertLessEqual(bottom, size[1], "the window's places without scrolling")

    def tap(self, driver, element):
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(driver, mouse=finger)
        actions.pointer_action.move_to(element).pointer_down().pause(0.05).pointer_up()
        actions.perform()

    def test_workings_open_by_keyboard_and_touch_on_a_wide_screen(self):
        for size in (WIDE, LARGE):
            with self.subTest(size=size):
                driver = self.fresh(size)
                self.open_at(driver, self.server.url)
                for explain in driver.find_elements(By.CSS_SELECTOR, ".explain"):
                    self.assertFalse(explain.is_displayed(), "nothing to open before a calculation")
                self.wait_calculations(driver, self.calculate(driver))
                workings = {f: driver.find_element(By.ID, f + "-working").get_attribute("textContent") for f in OUTPUTS}
                self.assertFalse(any(self.visible(driver, f + "-working") for f in OUTPUTS), "hover text only, at first")
                # By keyboard: Tab from the button reaches the first result's button; Enter opens
                # its working, Enter again or Escape closes it.
                self.press(driver, Keys.TAB)
                explain = driver.switch_to.active_element
                self.assertEqual(explain.get_attribute("aria-controls"), "edFRB-working")
                self.assertEqual(explain.get_attribute("aria-expanded"), "false")
                self.assertTrue(explain.get_attribute("aria-label").endswith("Фокусное расстояние объектива"))
                self.press(driver, Keys.ENTER)
                self.assertEqual(explain.get_attribute("aria-expanded"), "true")
                self.assertTrue(self.visible(driver, "edFRB-working"))
                self.assertEqual(driver.find_element(By.ID, "edFRB-working").text, workings["edFRB"])
                self.press(driver, Keys.ESCAPE)
                self.assertFalse(self.visible(driver, "edFRB-working"))
                self.press(driver, Keys.SPACE)
                self.assertTrue(self.visible(driver, "edFRB-working"))
                self.press(driver, Keys.ENTER)
                self.assertFalse(self.visible(driver, "edFRB-working"))
                # By touch: the magnification's, with the exit pupil and the useful range.
                self.tap(driver, driver.find_element(By.CSS_SELECTOR, '[aria-controls="edUT-working"]'))
                self.assertTrue(self.visible(driver, "edUT-working"))
                shown = driver.find_element(By.ID, "edUT-working").text
                self.assertEqual(shown, workings["edUT"])
                self.assertIn("Выходной зрачок", shown)
                self.assertIn("Полезные увеличения", shown)
                box = driver.execute_script("return document.getElementById('edUT-working').getBoundingClientRect().right")
                self.assertLessEqual(box, size[0], "the working fits on the screen")
                # A tap on it leaves it open (its text can be selected); a tap elsewhere closes it,
                # as a popup closes.
                self.tap(driver, driver.find_element(By.ID, "edUT-working"))
                self.assertTrue(self.visible(driver, "edUT-working"))
                self.tap(driver, driver.find_element(By.CSS_SELECTOR, '[data-place="Label22"]'))
                self.assertFalse(self.visible(driver, "edUT-working"))
                # Opening another closes the first; a new calculation closes them all.
                self.tap(driver, driver.find_element(By.CSS_SELECTOR, '[aria-controls="edUT-working"]'))
                driver.find_element(By.CSS_SELECTOR, '[aria-controls="edPZV-working"]').send_keys(Keys.ENTER)
                self.assertTrue(self.visible(driver, "edPZV-working"))
                self.assertFalse(self.visible(driver, "edUT-working"))
                self.wait_calculations(driver, self.calculate(driver))
                self.assertFalse(any(self.visible(driver, f + "-working") for f in OUTPUTS))

    def test_enter_on_a_phone_brings_the_results_into_view(self):
        # Each row: where Enter is pressed; the focus stays there, as in the window.
        for start in ("edOSB", "Button1"):
            with self.subTest(start):
                driver = self.fresh(PHONE)
                self.open_at(driver, self.server.url)
                top = "return document.getElementById(arguments[0]).getBoundingClientRect().top"
                self.assertGreater(driver.execute_script(top, "edSS"), PHONE[1], "the results run below the screen")
                self.wait_calculations(driver, self.calculate(driver, None if start == "Button1" else start))
                heading = driver.find_element(By.CSS_SELECTOR, '[data-place="Label21"]')
                WebDriverWait(driver, 5).until(lambda d: abs(d.execute_script(
                    "return arguments[0].getBoundingClientRect().top", heading)) < 2)
                self.assertLess(driver.execute_script(top, "edUT"), PHONE[1], "the results in view")
                self.assertEqual(self.active(driver), start)
        driver = self.fresh(WIDE)
        self.open_at(driver, self.server.url)
        self.wait_calculations(driver, self.calculate(driver, "edOSB"))
        self.assertEqual(driver.execute_script("return window.scrollY"), 0, "on a wide screen nothing moves")

    # Each row: the field, the keys typed into it after entering it by keyboard, the text it then
    # shows, and whether a character was refused.
    REFUSALS = [
        ("a comma on place 1", "edOSK", [Keys.HOME, Keys.RIGHT, ","], "20_", True),
        ("a full stop", "edDB", [Keys.HOME, "."], "7__", True),
        ("a letter into a full selection: blanked, and refused", "edDB", ["a"], "___", True),
        ("a fourth digit", "edOSK", ["1", "2", "3", "4"], "123", True),
        ("three digits: nothing refused", "edOSK", ["1", "2", "3"], "123", False),
        ("a digit", "edDK", ["5"], "5__", False),
        ("moving and erasing", "edDK", [Keys.END, Keys.BACKSPACE, Keys.LEFT], "3__", False),
    ]

    def test_a_refused_character_gives_a_sign(self):
        for size in (PHONE, WIDE):
            for row, (name, field, keys, shown, refused) in enumerate(self.REFUSALS):
                with self.subTest(name, size=size):
                    driver = self.open(size=size)
                    self.enter_by_keyboard(driver, field)
                    self.press(driver, *keys)
                    self.assertEqual(self.shown(driver, field), shown)
                    sign = field + "-refused"
                    self.assertEqual(driver.find_element(By.ID, sign).get_attribute("aria-live"), "polite")
                    self.assertIn(sign, driver.find_element(By.ID, field).get_attribute("aria-describedby").split())
                    if refused:
                        WebDriverWait(driver, 2).until(
                            lambda d: d.find_element(By.ID, sign).get_attribute("textContent") == REFUSED)
                        self.assertTrue(self.visible(driver, sign))
                        self.assertEqual(self.active(driver), field, "the sign takes no focus")
                        if row == 0:
                            WebDriverWait(driver, 5).until(lambda d: not self.visible(d, sign), "the sign goes")
                    else:
                        self.assertFalse(self.visible(driver, sign))
                        self.assertEqual(driver.find_element(By.ID, sign).get_attribute("textContent"), "")

    def test_a_refused_character_from_an_on_screen_keyboard_gives_a_sign(self):
        # Each row: what a phone's keyboard inserts into the fully selected edDB, and whether a
        # character is refused. A paste's extra characters are dropped silently, as in the window.
        for name, kind, data, refused in [("a letter", "insertText", "x", True),
                                          ("digits", "insertText", "12", False),
                                          ("five digits pasted", "paste", "12345", False)]:
            with self.subTest(name):
                driver = self.open(size=PHONE)
                self.enter_by_keyboard(driver, "edDB")
                if kind == "insertText":
                    driver.execute_cdp_cmd("Input.insertText", {"text": data})
                else:
                    driver.execute_script("""
                        const data = new DataTransfer(); data.setData('text/plain', arguments[1]);
                        arguments[0].dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));""",
                                          driver.find_element(By.ID, "edDB"), data)
                if refused:
                    WebDriverWait(driver, 2).until(lambda d: self.visible(d, "edDB-refused"))
                else:
                    self.assertFalse(self.visible(driver, "edDB-refused"))

    def test_results_of_an_earlier_run_are_marked(self):
        # A run that stops at an error (an eyepiece power of 0: the objective's focal length is
        # written, then the division by zero) leaves the earlier run's other results: dimmed,
        # marked, their texts as they were. The next whole run clears the marks.
        for size in (PHONE, WIDE):
            with self.subTest(size=size):
                driver = self.open(size=size)
                self.wait_calculations(driver, self.calculate(driver))
                first = {f: self.value(driver, f) for f in OUTPUTS}
                colour = "return getComputedStyle(document.getElementById(arguments[0])).color"
                fresh_colour = driver.execute_script(colour, "edFRK")
                self.calculate(driver, "edOSK", ["0"])
                self.close_dialog(driver, "error")
                self.wait_calculations(driver, 2)
                for field in OUTPUTS:
                    earlier = field != "edFRB"
                    self.assertEqual(self.value(driver, field), first[field], field)
                    mark = driver.find_element(By.ID, field + "-previous").get_attribute("textContent")
                    self.assertEqual(mark, EARLIER if earlier else "", field)
                    self.assertIn(field + "-previous", driver.find_element(By.ID, field).get_attribute("aria-describedby"))
                    self.assertEqual(driver.execute_script(colour, field) != fresh_colour, earlier, field)
                if size == PHONE:
                    self.assertTrue(self.visible(driver, "edFRK-previous"), "marked beside each result")
                else:
                    self.assertTrue(self.visible(driver, "previousNote"), "marked as the note says")
                    self.assertEqual(driver.find_element(By.ID, "previousNote").text, EARLIER)
                self.calculate(driver, "edOSK", ["2", "0"])
                self.wait_calculations(driver, 3)
                self.assertEqual([driver.find_element(By.ID, f + "-previous").get_attribute("textContent") for f in OUTPUTS],
                                 [""] * len(OUTPUTS))
                self.assertFalse(self.visible(driver, "previousNote"))

    def test_error_dialog_follows_forced_colours_and_draws_its_stop_sign(self):
        for colours in (None, "dark", "forced"):
            with self.subTest(colours=colours):
                driver = self.open(size=WIDE)
                self.set_colours(driver, colours)
                self.addCleanup(self.set_colours, driver, None)
                self.calculate(driver, "edOSB", ["0"])
                self.wait_dialog(driver, "error")
                found = driver.execute_script("""
                    const probe = document.createElement('div');
                    document.body.append(probe);
                    probe.style.background = 'Canvas';
                    probe.style.color = 'CanvasText';
                    const system = getComputedStyle(probe), dialog = getComputedStyle(document.getElementById('error'));
                    const sign = document.querySelector('#error svg.stop-sign');
                    const stop = document.querySelector('#error .stop');
                    const box = sign ? sign.getBoundingClientRect() : {width: 0, height: 0};
                    const answer = {background: dialog.backgroundColor, color: dialog.color,
                        canvas: system.backgroundColor, canvasText: system.color,
                        face: getComputedStyle(document.body).backgroundColor,
                        sign: [box.width, box.height], before: getComputedStyle(stop, '::before').content,
                        text: stop.textContent, error: document.getElementById('error-text').textContent};
                    probe.remove();
                    return answer;""")
                if colours == "forced":
                    self.assertEqual((found["background"], found["color"]), (found["canvas"], found["canvasText"]),
                                     "the system's colours, not the dialog's own")
                else:
                    self.assertEqual(found["background"], found["face"], "the window's face")
                self.assertGreaterEqual(min(found["sign"]), 16, "the stop sign is drawn")
                self.assertEqual(found["before"], "none", "no character stands for it")
                self.assertEqual(found["text"], found["error"], "nothing but the error's text beside the sign")
                self.press(driver, Keys.ENTER)

    # Each row: the size, the colours, and what stands open when axe looks: the new parts of the
    # page in every state they can be seen in.
    REACH_AXE_STATES = [(size, colours, state)
                  for size in (PHONE, (870, 600), WIDE, LARGE)
                  for colours in (None, "dark", "forced")
                  for state in ("earlier results, a working open, copied", "a refused character")]

    def test_axe_finds_no_violation_in_the_new_states(self):
        with open(AXE, encoding="utf-8") as script:
            axe = script.read()
        for size, colours, state in self.REACH_AXE_STATES:
            with self.subTest(state, size=size, colours=colours):
                driver = self.open(size=size)
                self.grant_clipboard(driver)
                self.set_colours(driver, colours)
                if state.startswith("earlier"):
                    self.wait_calculations(driver, self.calculate(driver))
                    self.calculate(driver, "edOSK", ["0"])
                    self.close_dialog(driver, "error")
                    self.wait_calculations(driver, 2)
                    self.click(driver, driver.find_element(By.ID, "copyResults"))
                    self.wait_status(driver, COPIED)
                    if size != PHONE:
                        self.click(driver, driver.find_element(By.CSS_SELECTOR, '[aria-controls="edFRB-working"]'))
                        self.assertTrue(self.visible(driver, "edFRB-working"))
                else:
                    self.enter_by_keyboard(driver, "edDB")
                    self.press(driver, ",")
                    WebDriverWait(driver, 2).until(lambda d: self.visible(d, "edDB-refused"))
                driver.execute_script(axe)
                violations = driver.execute_async_script(
                    "axe.run(document).then(result => arguments[0](result.violations.map("
                    "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))")
                self.set_colours(driver, None)
                self.assertEqual(violations, [])

    def test_axe_finds_no_violation_while_loading(self):
        with open(AXE, encoding="utf-8") as script:
            axe = script.read()
        server = HeldCoreServer(SITE)
        self.addCleanup(server.stop)
        for size in (PHONE, WIDE):
            with self.subTest(size=size):
                driver = self.fresh(size, load="eager")
                driver.get(server.url)
                driver.execute_script(axe)
                violations = driver.execute_async_script(
                    "axe.run(document).then(result => arguments[0](result.violations.map("
                    "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))")
                self.assertEqual(violations, [])


def load_tests(loader, tests, pattern):
    """This file's own tests only, not test_page's again through the class they share."""
    own = vars(ReachTest)
    return unittest.TestSuite(ReachTest(name) for name in loader.getTestCaseNames(ReachTest) if name in own)


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
