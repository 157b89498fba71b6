#!/usr/bin/python3
"""The web page in a real browser: Debian's headless Chromium driven by python3-selenium, against
the site of the web preset served on 127.0.0.1. The page's texts are held to what the native core
writes for the same inputs (tests/web/page_texts, run at test time), its places to the window's
stored form (ui/Unit1.ui), and its accessibility to axe-core (npm, tests/web/package-lock.json).

Usage: test_page.py SITE_FOLDER PAGE_TEXTS_PROGRAM AXE_SCRIPT [unittest arguments, e.g. -k enter]
Run with Debian's /usr/bin/python3, whose selenium package this is written for.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from page_browser import PHONE, WIDE, Server, SiteTest, browser
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, PAGE_TEXTS, AXE = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FIELDS = ["edDB", "edDK", "edOSB", "edOSK", "edFRB", "edFRK", "edUT", "edPZV", "edRST", "edOO", "edSS"]
INPUTS, OUTPUTS = FIELDS[:4], FIELDS[4:]


def form_places():
    """Each control's place (x, y) in the window's stored form."""
    places = {}
    for element in ElementTree.parse(os.path.join(ROOT, "ui", "Unit1.ui")).iter("widget"):
        for prop in element.findall("property"):
            if prop.get("name") == "geometry":
                rect = prop.find("rect")
                places[element.get("name")] = (int(rect.find("x").text), int(rect.find("y").text))
    return places


class PageTest(SiteTest):
    site = SITE

    # --- the page and its state ----------------------------------------------------------------

    def open(self, language="ru", size=WIDE, fresh=False):
        """The page, newly loaded, in a browser of that language and size (one kept for the class,
        or a fresh one for this test alone)."""
        if fresh:
            driver, profile = browser(language, size)
            self.addCleanup(shutil.rmtree, profile, True)
            self.addCleanup(driver.quit)
        else:
            driver = self.kept_browser(language, size)
        driver.get(self.server.url)
        self.wait_ready(driver)
        return driver

    def wait_ready(self, driver):
        WebDriverWait(driver, 15).until(
            lambda d: d.execute_script("return document.readyState === 'complete' && document.documentElement.dataset.ready"))
        # The test's own count of what the page does: calculations started, dialogs closed.
        driver.execute_script("""
            window.seen = {submits: 0, closed: {message: 0, error: 0}};
            document.getElementById('Form1').addEventListener('submit', () => seen.submits++);
            for (const id of ['message', 'error'])
                document.getElementById(id).addEventListener('close', () => seen.closed[id]++);""")

    def shown(self, driver, field):
        return driver.execute_script(f"return document.getElementById('{field}').value")

    def active(self, driver):
        return driver.execute_script("return document.activeElement && document.activeElement.id")

    def calculations(self, driver):
        """How many calculations the page has started and finished showing."""
        return driver.execute_script(
            "return document.getElementById('Form1').getAttribute('aria-busy') === 'true' ? -1 : seen.submits")

    def wait_calculations(self, driver, count):
        WebDriverWait(driver, 5).until(lambda d: self.calculations(d) >= count)
        self.assertEqual(self.calculations(driver), count)

    def press(self, driver, *keys):
        driver.switch_to.active_element.send_keys(*keys)

    def enter_by_keyboard(self, driver, field):
        """The focus into an input from the keyboard (everything selected): Shift+Tab from the
        button, which goes back through the inputs from the last."""
        driver.execute_script("document.getElementById('Button1').focus()")
        for _ in range(len(INPUTS) - INPUTS.index(field)):
            self.press(driver, Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active(driver), field)

    def text_and_selection(self, driver, element):
        return driver.execute_script(
            "const e = document.getElementById(arguments[0]); return [e.value, e.selectionStart, e.selectionEnd]", element)

    def dialog_open(self, driver, dialog):
        return driver.execute_script(f"return document.getElementById('{dialog}').open")

    def wait_dialog(self, driver, dialog):
        WebDriverWait(driver, 5).until(lambda d: self.dialog_open(d, dialog))
        self.assertEqual(driver.execute_script(
            f"return document.activeElement.closest('dialog') && document.activeElement.closest('dialog').id"),
            dialog, "the focus is inside the dialog")
        return driver.find_element(By.ID, dialog + "-text").get_attribute("textContent")

    def closed(self, driver, dialog):
        return driver.execute_script(f"return seen.closed.{dialog}")

    def close_dialog(self, driver, dialog, key=Keys.ENTER):
        text = self.wait_dialog(driver, dialog)
        closed = self.closed(driver, dialog)
        self.press(driver, key)
        WebDriverWait(driver, 5).until(lambda d: self.closed(d, dialog) > closed)
        return text

    def units(self, driver):
        return driver.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('[data-field]')].map(e => [e.id, e.dataset.unit]))")

    def native(self, driver, separator, inputs):
        """What the native core writes for these four field texts under this separator, with the
        units and title this page shows."""
        units = self.units(driver)
        line = "\t".join([separator] + inputs) + "\n"
        result = subprocess.run([PAGE_TEXTS, driver.title] + [f"{f}={units[f]}" for f in FIELDS],
                                input=line.encode(), capture_output=True, check=True)
        return json.loads(result.stdout)

    def field_texts(self, driver):
        """The inputs' field texts as the core reads them: blanks as spaces, trailing blanks
        dropped first, then padded to three."""
        texts = []
        for field in INPUTS:
            text = self.shown(driver, field).rstrip("_").replace("_", " ")
            texts.append(text + " " * (3 - len(text)))
        return texts

    def grant_clipboard(self, driver):
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def clipboard(self, driver):
        return driver.execute_async_script("arguments[0]; navigator.clipboard.readText().then(arguments[0])")

    def set_clipboard(self, driver, text):
        driver.execute_async_script("navigator.clipboard.writeText(arguments[0]).then(() => arguments[1](true))", text)

    # --- the same texts as the native core -----------------------------------------------------

    # Each row: the browser's language, the separator it brings, and the keys typed into each input
    # after entering it by keyboard (everything selected). Every text the page shows after Enter
    # on the button (messages, results, workings, error) must be the native core's.
    CASES = [
        ("initial inputs, Russian: comma", "ru", ",", {}),
        ("initial inputs, English: full stop", "en-US", ".", {}),
        ("objective power 3: a long result shown whole", "ru", ",", {"edOSB": ["3"]}),
        ("diameter 999, English", "en-US", ".", {"edDB": ["9", "9", "9"]}),
        ("digits apart: 1_3 reads with its space", "en-US", ".", {"edDB": ["1", Keys.RIGHT, "3"]}),
        ("both diameters blanked: two warnings, then defaults", "ru", ",",
         {"edDB": [Keys.DELETE], "edDK": [Keys.DELETE]}),
        ("powers blanked: silent defaults", "en-US", ".", {"edOSB": [Keys.DELETE], "edOSK": [Keys.DELETE]}),
        ("objective power 0: division by zero", "en-US", ".", {"edOSB": ["0"]}),
        ("objective power 101: out of range, nothing written", "ru", ",", {"edOSB": ["1", "0", "1"]}),
        ("eyepiece power 0: the objective's result stays", "ru", ",", {"edOSK": ["0"], "edOSB": ["1", "5"]}),
        ("magnification below the useful range", "ru", ",", {"edOSK": ["2"]}),
        ("magnification above the useful range", "en-US", ".", {"edDB": ["1"], "edOSK": ["1", "0", "0"]}),
    ]

    def test_texts_equal_the_native_core(self):
        for name, language, separator, keys in self.CASES:
            with self.subTest(name):
                driver = self.open(language)
                for field, typed in keys.items():
                    self.enter_by_keyboard(driver, field)
                    self.press(driver, *typed)
                expected = self.native(driver, separator, self.field_texts(driver))
                driver.execute_script("document.getElementById('Button1').focus()")
                self.press(driver, Keys.ENTER)
                messages = [self.close_dialog(driver, "message") for _ in expected["messages"]]
                self.assertEqual(messages, expected["messages"])
                if expected["error"]:
                    self.assertEqual(self.close_dialog(driver, "error"), expected["error"])
                self.wait_calculations(driver, 1)
                self.assertFalse(self.dialog_open(driver, "message") or self.dialog_open(driver, "error"))
                for field in OUTPUTS:
                    output = driver.find_element(By.ID, field)
                    self.assertEqual(output.get_attribute("value"), expected["fields"][field], field)
                    working = driver.find_element(By.ID, field + "-working").get_attribute("textContent")
                    self.assertEqual(working.split("\n") if working else [],
                                     expected["workings"].get(field, []), field)
                    self.assertEqual(driver.execute_script(
                        "return arguments[0].parentElement.title", output), expected["hovers"][field], field)
                for field in INPUTS:
                    self.assertEqual(self.shown(driver, field).replace("_", " ").rstrip(),
                                     expected["fields"][field].rstrip(), field)

    def test_names_and_copied_text_equal_the_native_core(self):
        for language, separator in (("ru", ","), ("en-US", ".")):
            with self.subTest(language):
                driver = self.open(language)
                self.grant_clipboard(driver)
                self.assertFalse(driver.find_element(By.ID, "copyResults").is_enabled(),
                                 "nothing to copy before a calculation")
                expected = self.native(driver, separator, self.field_texts(driver))
                for field in FIELDS:
                    label = driver.find_element(By.CSS_SELECTOR, f'label[for="{field}"]').get_attribute("textContent")
                    self.assertEqual(label, expected["names"][field], field)
                driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
                self.wait_calculations(driver, 1)
                self.set_clipboard(driver, "")
                driver.find_element(By.ID, "copyResults").click()
                WebDriverWait(driver, 5).until(lambda d: self.clipboard(d) != "")
                self.assertEqual(self.clipboard(driver), expected["copied"])

    # --- the four inputs -----------------------------------------------------------------------

    # Masked editing by keys: each row enters the field by keyboard, presses keys, reads the text.
    EDITS = [
        ("digit into a full selection", "edDB", ["5"], "5__"),
        ("letter into a full selection blanks it", "edDB", ["a"], "___"),
        ("full stop on place 1 is refused", "edOSK", [Keys.HOME, Keys.RIGHT, "."], "20_"),
        ("four digits: the fourth changes nothing", "edOSK", ["1", "2", "3", "4"], "123"),
        ("backspace at the end position", "edOSK", ["1", "2", "3", Keys.BACKSPACE], "12_"),
        ("backspace on place 0 changes nothing", "edOSK", [Keys.HOME, Keys.BACKSPACE], "20_"),
        ("delete at the end position changes nothing", "edOSK", [Keys.END, Keys.DELETE], "20_"),
        ("delete on place 0", "edDK", [Keys.HOME, Keys.DELETE], "___"),
        ("delete does not move the others", "edOSK", [Keys.HOME, Keys.DELETE], "_0_"),
        ("left from the end, then a digit on place 2", "edOSK", [Keys.END, Keys.LEFT, "7"], "207"),
        ("up and down change nothing", "edOSK", [Keys.HOME, Keys.UP, Keys.DOWN, "5"], "50_"),
        ("escape puts back the text of entering", "edDB", ["9", Keys.ESCAPE], "7__"),
        ("shift+right then a digit blanks two places", "edOSK", [Keys.HOME, Keys.SHIFT, Keys.RIGHT, Keys.NULL, "5"], "5__"),
    ]

    def test_masked_editing_by_keys(self):
        for name, field, keys, shown in self.EDITS:
            with self.subTest(name):
                driver = self.open()
                self.enter_by_keyboard(driver, field)
                self.press(driver, *keys)
                self.assertEqual(self.shown(driver, field), shown)

    def test_click_places_the_cursor(self):
        # A click on place 1 of '7__' makes it the cursor; 0 typed there gives '70_'.
        driver = self.open()
        field = driver.find_element(By.ID, "edDB")
        x = driver.execute_script("""
            const input = arguments[0], style = getComputedStyle(input);
            const context = document.createElement('canvas').getContext('2d');
            context.font = style.font;
            const left = parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
            return left + context.measureText('7').width * 1.3 - input.getBoundingClientRect().width / 2;""", field)
        ActionChains(driver).move_to_element_with_offset(field, int(round(x)), 0).click().perform()
        self.press(driver, "0")
        self.assertEqual(self.shown(driver, "edDB"), "70_")

    # What comes without a key: each row enters edDB by keyboard (everything selected), sets up the
    # caret, then sends input events as an on-screen keyboard or the clipboard does.
    INPUT_EVENTS = [
        ("on-screen digit", [], [("insertText", "5")], "5__"),
        ("on-screen letter blanks the selection", [], [("insertText", "x")], "___"),
        ("on-screen word of digits", [], [("insertText", "123")], "123"),
        ("on-screen backspace at the end", [Keys.END], [("deleteContentBackward", None)], "7__"),
        ("on-screen backspace on place 1", [Keys.HOME, Keys.RIGHT], [("deleteContentBackward", None)], "___"),
        ("paste of five digits into a full selection", [], [("paste", "12345")], "123"),
        ("paste with a letter on place 0 of 123", [Keys.NULL], [("insertText", "123"), ("home", None), ("paste", "4a")], "4_3"),
    ]

    def test_input_events_follow_the_same_rules(self):
        for name, keys, events, shown in self.INPUT_EVENTS:
            with self.subTest(name):
                driver = self.open(size=PHONE)
                self.enter_by_keyboard(driver, "edDB")
                if keys:
                    self.press(driver, *keys)
                for kind, data in events:
                    if kind == "insertText":
                        # As a phone's keyboard sends it: a trusted beforeinput of insertText.
                        driver.execute_cdp_cmd("Input.insertText", {"text": data})
                    elif kind == "home":
                        self.press(driver, Keys.HOME)
                    elif kind == "paste":
                        # The input event a paste brings, after its clipboard event, which the
                        # page lets through.
                        driver.execute_script("""
                            const data = new DataTransfer(); data.setData('text/plain', arguments[1]);
                            arguments[0].dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertFromPaste',
                                dataTransfer: data, bubbles: true, cancelable: true}));""",
                                              driver.find_element(By.ID, "edDB"), data)
                    else:
                        driver.execute_script(
                            "arguments[0].dispatchEvent(new InputEvent('beforeinput', {inputType: arguments[1], bubbles: true, cancelable: true}))",
                            driver.find_element(By.ID, "edDB"), kind)
                self.assertEqual(self.shown(driver, "edDB"), shown)
        self.assertEqual(driver.find_element(By.ID, "edDB").get_attribute("inputmode"), "numeric")

    # The clipboard by keys: each row enters the field by keyboard, puts a text on the clipboard,
    # presses keys, and reads the field and the clipboard.
    CLIPBOARD = [
        ("ctrl+c copies the selection as shown", "edOSK", [Keys.CONTROL, "c"], "20_", "20_"),
        ("ctrl+c of one place", "edOSK", [Keys.HOME, Keys.CONTROL, "c"], "20_", "2"),
        ("ctrl+x copies, then blanks", "edOSK", [Keys.CONTROL, "x"], "___", "20_"),
        ("shift+delete cuts", "edDB", [Keys.SHIFT, Keys.DELETE], "___", "7__"),
        ("ctrl+v pastes by the field's rules", "edDB", [Keys.CONTROL, "v"], "4_6", "4a6"),
        ("ctrl+v at the end position changes nothing", "edDB", [Keys.END, Keys.CONTROL, "v"], "7__", "4a6"),
    ]

    def test_clipboard_keys(self):
        for name, field, keys, shown, clipboard in self.CLIPBOARD:
            with self.subTest(name):
                driver = self.open()
                self.grant_clipboard(driver)
                self.set_clipboard(driver, "4a6")
                self.enter_by_keyboard(driver, field)
                self.press(driver, *keys)
                self.assertEqual(self.shown(driver, field), shown)
                self.assertEqual(self.clipboard(driver), clipboard)

    # --- keyboard between the controls ---------------------------------------------------------

    # Each row: where the focus starts, the keys pressed one after another, and where the focus is
    # after each.
    FOCUS_MOVES = [
        ("tab through the inputs to the button", "edDB", [Keys.TAB] * 4, ["edDK", "edOSB", "edOSK", "Button1"]),
        ("shift+tab back from the button", "Button1", [(Keys.SHIFT, Keys.TAB)] * 4, ["edOSK", "edOSB", "edDK", "edDB"]),
        ("right on the button: the first input", "Button1", [Keys.RIGHT], ["edDB"]),
        ("down on the button: the first input", "Button1", [Keys.DOWN], ["edDB"]),
        ("left on the button: the last input", "Button1", [Keys.LEFT], ["edOSK"]),
        ("up on the button: the last input", "Button1", [Keys.UP], ["edOSK"]),
        ("arrows stay in an input", "edOSB", [Keys.RIGHT] * 4 + [Keys.LEFT] * 4 + [Keys.UP, Keys.DOWN], ["edOSB"] * 10),
        ("tab from the button: the link (the copy button is off)", "Button1", [Keys.TAB], ["Label24"]),
    ]

    def test_focus_moves(self):
        driver = self.open()
        self.assertEqual(self.active(driver), "Button1", "the page starts on the button")
        for name, start, keys, focused in self.FOCUS_MOVES:
            with self.subTest(name):
                driver = self.open()
                if start == "Button1":
                    driver.execute_script("document.getElementById('Button1').focus()")
                else:
                    self.enter_by_keyboard(driver, start)
                seen = []
                for key in keys:
                    self.press(driver, *(key if isinstance(key, tuple) else (key,)))
                    seen.append(self.active(driver))
                self.assertEqual(seen, focused)

    # Each row: where the focus is, the keys, and whether they calculate. The focus stays.
    ENTER = [
        ("enter on the button", "Button1", [Keys.ENTER], True),
        ("space on the button", "Button1", [Keys.SPACE], True),
        ("enter in an input", "edOSB", [Keys.ENTER], True),
        ("shift+enter in an input", "edOSB", [Keys.SHIFT, Keys.ENTER], False),
        ("ctrl+enter in an input", "edOSB", [Keys.CONTROL, Keys.ENTER], False),
        ("alt+enter in an input", "edOSB", [Keys.ALT, Keys.ENTER], False),
        ("shift+enter on the button", "Button1", [Keys.SHIFT, Keys.ENTER], False),
        ("ctrl+enter on the button", "Button1", [Keys.CONTROL, Keys.ENTER], False),
        ("alt+enter on the button", "Button1", [Keys.ALT, Keys.ENTER], False),
        ("escape on the button", "Button1", [Keys.ESCAPE], False),
        ("escape in an unmodified input", "edOSB", [Keys.ESCAPE], False),
    ]

    def test_enter_calculates(self):
        for name, start, keys, calculates in self.ENTER:
            with self.subTest(name):
                driver = self.open()
                if start == "Button1":
                    driver.execute_script("document.getElementById('Button1').focus()")
                else:
                    self.enter_by_keyboard(driver, start)
                self.press(driver, *keys)
                if calculates:
                    self.wait_calculations(driver, 1)
                    self.assertEqual(driver.find_element(By.ID, "edUT").get_attribute("value"), "20")
                else:
                    # A plain Enter after it calculates once: had the keys calculated, twice.
                    self.press(driver, Keys.NULL, Keys.ENTER)
                    self.wait_calculations(driver, 1)
                self.assertEqual(self.active(driver), start, "the focus stays")

    # --- dialogs by keyboard -------------------------------------------------------------------

    # Each row: the input blanked or set (entered by keyboard), the dialogs that follow Enter in it,
    # each with the way it is closed, and the keys that must leave it open first.
    DIALOGS = [
        ("warning closed by enter", "edDB", [Keys.DELETE], [("message", Keys.ENTER, [])]),
        ("warning closed by escape", "edDB", [Keys.DELETE], [("message", Keys.ESCAPE, [])]),
        ("warning closed by space on OK", "edDB", [Keys.DELETE], [("message", Keys.SPACE, [])]),
        ("warning closed by a click on OK", "edDB", [Keys.DELETE], [("message", "click", [])]),
        ("warning stays under shift+escape, ctrl+enter, alt+enter", "edDB", [Keys.DELETE],
         [("message", Keys.ENTER, [(Keys.SHIFT, Keys.ESCAPE), (Keys.CONTROL, Keys.ENTER), (Keys.ALT, Keys.ENTER)])]),
        ("eyepiece warning", "edDK", [Keys.DELETE], [("message", Keys.ENTER, [])]),
        ("error closed by escape", "edOSB", ["0"], [("error", Keys.ESCAPE, [])]),
        ("error closed by enter", "edOSB", ["0"], [("error", Keys.ENTER, [])]),
        ("warning, then the error", "edDB", [Keys.DELETE, Keys.TAB, Keys.TAB, "0"],
         [("message", Keys.ESCAPE, []), ("error", Keys.ENTER, [])]),
    ]

    def test_dialogs_by_keyboard(self):
        for name, field, keys, dialogs in self.DIALOGS:
            with self.subTest(name):
                driver = self.open()
                self.enter_by_keyboard(driver, field)
                self.press(driver, *keys)
                focus = self.active(driver)
                before = self.text_and_selection(driver, focus)
                self.press(driver, Keys.ENTER)
                for dialog, close, stay in dialogs:
                    self.wait_dialog(driver, dialog)
                    self.assertEqual(driver.find_element(By.ID, dialog + "-title").get_attribute("textContent"),
                                     driver.title, "titled with the application title")
                    self.assertEqual(driver.find_element(By.ID, dialog).get_attribute("role"), "alertdialog")
                    self.assertEqual(self.calculations(driver), -1, "the calculation waits")
                    closed = self.closed(driver, dialog)
                    for keys_held in stay:
                        self.press(driver, *keys_held)
                        self.press(driver, Keys.NULL)
                        self.assertTrue(self.dialog_open(driver, dialog), keys_held)
                        self.assertEqual(self.closed(driver, dialog), closed, keys_held)
                    if close == "click":
                        driver.find_element(By.CSS_SELECTOR, f"#{dialog} button").click()
                    else:
                        self.press(driver, close)
                    WebDriverWait(driver, 5).until(lambda d: self.closed(d, dialog) > closed)
                self.wait_calculations(driver, 1)
                self.assertEqual(self.active(driver), focus, "the focus is back where it was")
                after = self.text_and_selection(driver, focus)
                if after[0] == before[0]:
                    self.assertEqual(after, before, "an input the calculation left alone keeps its selection")

    # --- layout --------------------------------------------------------------------------------

    def test_wide_layout_keeps_the_window_places(self):
        # The arrangement grows with the viewport: every place is the form's, times one scale, the
        # form's width (854 of the window's pixels) to the page's.
        driver = self.open(size=WIDE)
        places = form_places()
        scale, found = driver.execute_script("""
            const form = document.getElementById('Form1').getBoundingClientRect();
            return [form.width / 854, [...document.querySelectorAll('[data-place]')].map(e => {
                const box = e.getBoundingClientRect();
                return [e.dataset.place, box.left - form.left, box.top - form.top];
            })];""")
        self.assertGreater(len(found), 20)
        for name, x, y in found:
            self.assertAlmostEqual(x / scale, places[name][0], delta=0.75, msg=name)
            self.assertAlmostEqual(y / scale, places[name][1], delta=0.75, msg=name)

    def test_results_shown_whole(self):
        # An objective power of 3 writes 33.3333333333333, which the window's box cuts off.
        for size in (WIDE, PHONE):
            with self.subTest(size=size):
                driver = self.open(size=size)
                self.enter_by_keyboard(driver, "edOSB")
                self.press(driver, "3", Keys.ENTER)
                self.wait_calculations(driver, 1)
                for field in OUTPUTS:
                    cut = driver.execute_script("""
                        const o = document.getElementById(arguments[0]);
                        return o.scrollWidth > o.clientWidth || o.getBoundingClientRect().right > window.innerWidth;""", field)
                    self.assertFalse(cut, field)

    def test_phone_width(self):
        driver = self.open(size=PHONE)
        self.enter_by_keyboard(driver, "edOSB")
        self.press(driver, "3", Keys.ENTER)
        self.wait_calculations(driver, 1)
        self.assertEqual(driver.execute_script("return window.innerWidth"), PHONE[0])
        self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"), PHONE[0],
                             "no horizontal scrolling")
        for field in INPUTS:
            size = driver.execute_script(
                f"return parseFloat(getComputedStyle(document.getElementById('{field}')).fontSize)")
            self.assertGreaterEqual(size, 16, f"{field}: a smaller text makes a phone zoom in")
        for target in INPUTS + ["Button1", "copyResults", "Label24"]:
            box = driver.execute_script(
                f"const b = document.getElementById('{target}').getBoundingClientRect(); return [b.width, b.height]")
            self.assertGreaterEqual(min(box), 44, f"{target}: a touch target of 44 px")

    # --- offline, installable, safe, accessible ------------------------------------------------

    def test_reload_without_network_still_calculates(self):
        folder = tempfile.mkdtemp(prefix="telescope-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        server = Server(folder)
        self.addCleanup(server.stop)
        driver, profile = browser("ru", WIDE)
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(driver.quit)
        driver.get(server.url)
        self.wait_ready(driver)
        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")
        self.assertEqual(driver.execute_async_script(
            "caches.keys().then(arguments[0])"), [self.cache_name(server.url)], "one cache, this build's")
        server.stop()
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        driver.refresh()
        self.wait_ready(driver)
        driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
        self.wait_calculations(driver, 1)
        self.assertEqual(driver.find_element(By.ID, "edUT").get_attribute("value"), "20")

    def test_served_from_a_sub_path(self):
        # Published under a folder of a host: every file, the worker's scope and its copy follow.
        folder = tempfile.mkdtemp(prefix="telescope-host-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(SITE, os.path.join(folder, "tools", "telescope"))
        server = Server(folder)
        self.addCleanup(server.stop)
        driver, profile = browser("en-US", WIDE)
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(driver.quit)
        driver.get(server.url + "tools/telescope/")
        self.wait_ready(driver)
        scope = driver.execute_async_script(
            "navigator.serviceWorker.ready.then(registration => arguments[0](registration.scope))")
        self.assertEqual(scope, server.url + "tools/telescope/")
        driver.find_element(By.ID, "Button1").send_keys(Keys.ENTER)
        self.wait_calculations(driver, 1)
        self.assertEqual(driver.find_element(By.ID, "edPZV").get_attribute("value"), "8.6")

    def cache_name(self, scope):
        """The cache the site's worker keeps its build in at that scope."""
        with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as worker:
            for line in worker:
                if line.startswith("const BUILD = "):
                    return f"telescope-calculator {scope} " + json.loads(line[len("const BUILD = "):].rstrip().rstrip(";"))
        self.fail("sw.js names no build")

    def test_manifest_makes_it_installable(self):
        driver = self.open()
        manifest = driver.execute_async_script(
            "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json()).then(arguments[0])")
        self.assertEqual(manifest["name"], driver.title)
        self.assertTrue(manifest["short_name"])
        self.assertTrue(manifest["theme_color"].startswith("#"))
        sizes = {}
        for icon in manifest["icons"]:
            if icon["type"] != "image/png":
                continue
            # The image's own size, as the browser decodes it, is the size the manifest claims.
            natural = driver.execute_async_script("""
                const image = new Image(); const done = arguments[1];
                image.onload = () => done(image.naturalWidth + 'x' + image.naturalHeight);
                image.onerror = () => done('unreadable'); image.src = arguments[0];""", icon["src"])
            self.assertEqual(natural, icon["sizes"], icon["src"])
            sizes.setdefault(icon["sizes"], set()).add(icon["purpose"])
        self.assertIn("any", sizes.get("192x192", set()))
        self.assertIn("any", sizes.get("512x512", set()))
        self.assertIn("maskable", sizes.get("512x512", set()))

    def test_nothing_stored_and_nothing_fetched_elsewhere(self):
        driver = self.open()
        page = driver.page_source
        policy = driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        words = policy.replace(";", " ").split()
        self.assertNotIn("'unsafe-eval'", words)
        self.assertNotIn("'unsafe-inline'", words)
        self.assertIn("'wasm-unsafe-eval'", words)
        self.assertEqual(driver.execute_script("return [...document.scripts].filter(s => !s.src).length"), 0,
                         "no inline script")
        self.enter_by_keyboard(driver, "edDB")
        self.press(driver, "5", Keys.ENTER)
        self.wait_calculations(driver, 1)
        stored = driver.execute_async_script("""
            const done = arguments[0];
            indexedDB.databases().then(databases => done({
                cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
                databases: databases.length}));""")
        self.assertEqual(stored, {"cookie": "", "local": 0, "session": 0, "databases": 0})
        origins = driver.execute_script(
            "return [...new Set(performance.getEntriesByType('resource').map(e => new URL(e.name).origin))]")
        self.assertTrue(all(origin == self.server.url.rstrip("/") for origin in origins), origins)
        self.assertIn('lang="ru"', page)

    # Each row: the page's size, the colours the user asked for, and what is open when axe looks.
    AXE_STATES = [
        ("wide, after a calculation", WIDE, None, None),
        ("phone, after a calculation", PHONE, None, None),
        ("wide, dark", WIDE, "dark", None),
        ("phone, dark", PHONE, "dark", None),
        ("wide, forced colours", WIDE, "forced", None),
        ("the warning open", WIDE, None, "message"),
        ("the error open", PHONE, None, "error"),
    ]

    def test_axe_finds_no_violation(self):
        with open(AXE, encoding="utf-8") as script:
            axe = script.read()
        for name, size, colours, dialog in self.AXE_STATES:
            with self.subTest(name):
                driver = self.open(size=size)
                features = []
                if colours == "dark":
                    features = [{"name": "prefers-color-scheme", "value": "dark"}]
                elif colours == "forced":
                    features = [{"name": "forced-colors", "value": "active"}]
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
                if dialog == "message":
                    self.enter_by_keyboard(driver, "edDB")
                    self.press(driver, Keys.DELETE, Keys.ENTER)
                elif dialog == "error":
                    self.enter_by_keyboard(driver, "edOSB")
                    self.press(driver, "0", Keys.ENTER)
                else:
                    self.press(driver, Keys.ENTER)
                    self.wait_calculations(driver, 1)
                if dialog:
                    self.wait_dialog(driver, dialog)
                driver.execute_script(axe)
                violations = driver.execute_async_script(
                    "axe.run(document).then(result => arguments[0](result.violations.map("
                    "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))")
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
                self.assertEqual(violations, [])


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
