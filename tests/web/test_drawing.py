#!/usr/bin/python3
"""The telescope's drawing on the web page, in Debian's headless Chromium driven by python3-selenium:
the SVG the page paints is held element by element to the drawing the native core composes for the
same inputs in the arrangement of the page's width (tests/web/page_drawing, run at test time: narrow
below the page's 870 CSS pixels, wide from there), its labels to what reads on a phone and to being
clear of every line, its repainting to the page crossing its breakpoint, its text alternative to the core's, its
colours to the scheme the user asked for, and its accessibility to axe-core; the saved file is read
back from the browser's download folder.

Usage: test_drawing.py SITE_FOLDER PAGE_DRAWING_PROGRAM AXE_SCRIPT [unittest arguments, e.g. -k save]
Run with Debian's /usr/bin/python3, whose selenium package this is written for.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from page_browser import PHONE, WIDE, SiteTest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, PAGE_DRAWING, AXE = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
INPUTS = ["edDB", "edDK", "edOSB", "edOSK"]
SVG = "{http://www.w3.org/2000/svg}"

# The CSS class the page gives each of the core's roles, and the SVG element each kind of shape
# becomes (a closed polyline is a polygon).
CLASSES = {"Axis": "axis", "Lens": "lens", "Beam": "beam", "ChiefRay": "chief-ray", "Pupil": "pupil",
           "Field": "field", "Moon": "moon", "Label": "label"}
ELEMENTS = {"Line": "line", "Polyline": "polyline", "Circle": "circle", "Arc": "path", "Text": "text"}
ANCHORS = {"Start": "start", "Middle": "middle", "End": "end"}

# Each row: what it probes, and the keys typed into each input after entering it by keyboard
# (everything selected). Enter then calculates; any warning is closed.
DRAWN = [
    ("opening inputs", {}),
    ("magnification below 1: the pupil far beyond the eyepiece", {"edOSB": ["2", "0"], "edOSK": ["2"]}),
    ("magnification 100: the focus crowds the eyepiece", {"edOSB": ["1"], "edOSK": ["1", "0", "0"]}),
    ("diameters 999 against focal lengths of 1 cm", {"edDB": ["9", "9", "9"], "edDK": ["9", "9", "9"],
                                                     "edOSB": ["1", "0", "0"], "edOSK": ["1", "0", "0"]}),
    ("eyepiece diameter 0: no field", {"edDK": ["0"]}),
    ("eyepiece diameter not a number: 1_3", {"edDK": ["1", Keys.RIGHT, "3"]}),
    ("the Moon wider than the field: eyepiece 1 cm at power 1", {"edDK": ["1"], "edOSB": ["1"], "edOSK": ["1"]}),
]

# Runs that stop at an error: the drawing is the core's sentence why there is none.
FAILING = [
    ("objective power 0: division by zero", {"edOSB": ["0"]}),
    ("objective power 101: out of range", {"edOSB": ["1", "0", "1"]}),
    ("eyepiece power 0", {"edOSK": ["0"]}),
    ("objective diameter 0: the resolving power divides by it", {"edDB": ["0"]}),
]

# The SVG's elements as painted: each one's tag, class, attributes and text, and for a path the
# points it starts and ends at and its length, as the browser's geometry finds them.
PAINTED = """
const svg = document.querySelector('#drawing svg');
if (!svg)
    return null;
const shapes = [...svg.children].filter(e => e.localName !== 'desc' && e.localName !== 'title').map(e => {
    const shape = {tag: e.localName, attributes: Object.fromEntries([...e.attributes].map(a => [a.name, a.value])),
                   text: e.textContent};
    if (e.localName === 'path') {
        const length = e.getTotalLength(), start = e.getPointAtLength(0), end = e.getPointAtLength(length);
        Object.assign(shape, {length, start: [start.x, start.y], end: [end.x, end.y]});
    }
    return shape;
});
return {viewBox: svg.getAttribute('viewBox'), role: svg.getAttribute('role'),
        description: svg.querySelector('desc') ? svg.querySelector('desc').textContent : null, shapes};
"""


# The page's breakpoint (web/style.css): below it the phone's column and the narrow arrangement.
BREAKPOINT = 870


def arrangement_for(width):
    return "narrow" if width < BREAKPOINT else "wide"


def crosses(segment, box):
    """Whether the segment ((x1, y1), (x2, y2)) passes inside the box (left, top, right, bottom), its
    edges excluded: the parameters t in [0, 1] each bound allows, intersected (Liang and Barsky)."""
    (x1, y1), (x2, y2) = segment
    low, high = 0.0, 1.0
    for start, delta, lower, upper in ((x1, x2 - x1, box[0], box[2]), (y1, y2 - y1, box[1], box[3])):
        if delta == 0:
            if not lower < start < upper:
                return False
            continue
        a, b = (lower - start) / delta, (upper - start) / delta
        low, high = max(low, min(a, b)), min(high, max(a, b))
    return low < high


def numbers(text):
    return [float(value) for value in text.replace(",", " ").split()]


def arc_point(centre, radius, sixteenths):
    """A point of the arc by the core's convention: counterclockwise on the screen from three o'clock."""
    angle = math.radians(sixteenths / 16)
    return [centre[0] + radius * math.cos(angle), centre[1] - radius * math.sin(angle)]


def contrast(first, second):
    """WCAG's contrast ratio of two colours given as [r, g, b] in 0..255."""
    def luminance(colour):
        channels = [c / 255 for c in colour]
        channels = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2]
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class DrawingTest(SiteTest):
    site = SITE

    # --- the page ------------------------------------------------------------------------------

    def open(self, size=WIDE, colours=None, language="ru"):
        """The page, newly loaded, in a browser kept for the class, with the colours asked for."""
        driver = self.kept_browser(language, size)
        features = {"dark": [{"name": "prefers-color-scheme", "value": "dark"}],
                    "forced": [{"name": "forced-colors", "value": "active"}]}.get(colours, [])
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
        self.addCleanup(driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"features": []})
        driver.get(self.server.url)
        WebDriverWait(driver, 15).until(lambda d: d.execute_script(
            "return document.readyState === 'complete' && document.documentElement.dataset.ready"))
        driver.execute_async_script("document.fonts.ready.then(() => arguments[0](true))")
        driver.execute_script("""
            window.seen = {submits: 0};
            document.getElementById('Form1').addEventListener('submit', () => seen.submits++);""")
        return driver

    def press(self, driver, *keys):
        driver.switch_to.active_element.send_keys(*keys)

    def type_inputs(self, driver, keys):
        for field, typed in keys.items():
            # Into the input from the keyboard, everything selected: Shift+Tab back from the button.
            driver.execute_script("document.getElementById('Button1').focus()")
            for _ in range(len(INPUTS) - INPUTS.index(field)):
                self.press(driver, Keys.SHIFT, Keys.TAB)
            self.press(driver, *typed)

    def calculate(self, driver, keys):
        """Types the keys, calculates by Enter on the button and closes every dialog it shows; the
        dialogs' ids in the order they came."""
        self.type_inputs(driver, keys)
        driver.execute_script("document.getElementById('Button1').focus()")
        self.press(driver, Keys.ENTER)
        dialogs = []

        def done(d):
            opened = d.execute_script("return [...document.querySelectorAll('dialog')].filter(x => x.open).map(x => x.id)")
            if opened:
                dialogs.append(opened[0])
                self.press(d, Keys.ENTER)
                return False
            return d.execute_script(
                "return seen.submits === 1 && document.getElementById('Form1').getAttribute('aria-busy') === 'false'")
        WebDriverWait(driver, 10).until(done)
        return dialogs

    def field_texts(self, driver):
        """The inputs' field texts as the core reads them (as tests/web/test_page.py reads them)."""
        texts = []
        for field in INPUTS:
            text = driver.execute_script(f"return document.getElementById('{field}').value").rstrip("_").replace("_", " ")
            texts.append(text + " " * (3 - len(text)))
        return texts

    def native(self, separator, texts, arrangement="wide"):
        """The drawing the native core composes for these field texts, or before any calculation (None),
        in the arrangement named ("wide" or "narrow")."""
        line = "-\n" if texts is None else "\t".join([separator] + texts) + "\n"
        result = subprocess.run([PAGE_DRAWING, arrangement], input=line.encode(), capture_output=True, check=True)
        return json.loads(result.stdout)

    def arrangement(self, driver):
        """The arrangement the page should show at its width now."""
        return arrangement_for(driver.execute_script("return window.innerWidth"))

    def drawn_for(self, driver, keys, separator=","):
        """Calculates with the keys typed; the native drawing for the inputs as the page then holds them
        (typed, before the run puts in any default) under the separator of the browser's language, in
        the arrangement of the page's width, and the SVG the page painted."""
        self.type_inputs(driver, keys)
        expected = self.native(separator, self.field_texts(driver), self.arrangement(driver))
        self.calculate(driver, {})
        return expected, driver.execute_script(PAINTED)

    # --- the shapes at the core's places -------------------------------------------------------

    def assert_painted(self, expected, painted):
        self.assertIsNotNone(painted, "the page shows a drawing")
        self.assertEqual(painted["viewBox"], f"0 0 {expected['width']} {expected['height']}")
        self.assertEqual(painted["role"], "img")
        self.assertEqual(painted["description"], expected["description"])
        self.assertEqual(len(painted["shapes"]), len(expected["shapes"]), "one element for each shape")
        for index, (shape, element) in enumerate(zip(expected["shapes"], painted["shapes"])):
            where = f"shape {index}: {shape['role']} {shape['kind']} {shape['text']}"
            attributes = element["attributes"]
            tag = "polygon" if shape["kind"] == "Polyline" and shape["closed"] else ELEMENTS[shape["kind"]]
            self.assertEqual(element["tag"], tag, where)
            self.assertEqual(attributes["class"].split(),
                             [CLASSES[shape["role"]]] + (["dashed"] if shape["dashed"] else []), where)
            points = shape["points"]
            if shape["kind"] == "Line":
                self.assertEqual([numbers(attributes[a])[0] for a in ("x1", "y1", "x2", "y2")], points[0] + points[1], where)
            elif shape["kind"] == "Polyline":
                self.assertEqual(numbers(attributes["points"]), [c for point in points for c in point], where)
            elif shape["kind"] == "Circle":
                self.assertEqual([float(attributes[a]) for a in ("cx", "cy", "r")], points[0] + [shape["radius"]], where)
            elif shape["kind"] == "Arc":
                start, span = shape["startAngle"], shape["spanAngle"]
                for found, wanted in ((element["start"], arc_point(points[0], shape["radius"], start)),
                                      (element["end"], arc_point(points[0], shape["radius"], start + span))):
                    self.assertAlmostEqual(found[0], wanted[0], delta=0.05, msg=where)
                    self.assertAlmostEqual(found[1], wanted[1], delta=0.05, msg=where)
                length = shape["radius"] * math.radians(min(abs(span), 360 * 16) / 16)
                self.assertAlmostEqual(element["length"], length, delta=max(0.1, length * 0.01), msg=where)
            elif shape["kind"] == "Text":
                self.assertEqual(element["text"], shape["text"], where)
                self.assertEqual([float(attributes["x"]), float(attributes["y"])], points[0], where)
                self.assertEqual(attributes["text-anchor"], ANCHORS[shape["anchor"]], where)
                self.assertEqual(float(attributes["font-size"]), shape["fontSize"], where)

    def test_shapes_at_the_cores_places(self):
        for name, keys in DRAWN:
            for size in (WIDE, PHONE):
                with self.subTest(name, size=size):
                    driver = self.open(size)
                    expected, painted = self.drawn_for(driver, keys)
                    self.assertEqual(expected["sentence"], "", "the core draws this telescope")
                    # The phone's column gets the narrow frame, the wide page the wide one.
                    self.assertEqual(expected["width"], 340 if size == PHONE else 840)
                    self.assert_painted(expected, painted)
                    self.assertTrue(driver.find_element(By.ID, "saveDrawing").is_enabled())

    def test_labels_in_the_separator_of_the_browsers_language(self):
        # An English browser: the core's numbers with a full stop, in the labels as in the results.
        for name, keys in (DRAWN[0], DRAWN[1]):
            with self.subTest(name):
                driver = self.open(WIDE, language="en-US")
                expected, painted = self.drawn_for(driver, keys, ".")
                self.assert_painted(expected, painted)
        self.assertIn("e = 52.5 мм", [shape["text"] for shape in self.native(".", ["7  ", "3  ", "1  ", "20 "])["shapes"]])

    # Arcs by the core's convention (sixteenths of a degree, counterclockwise on the screen from three
    # o'clock), which no drawing of the opening inputs has: each row a start and a span, painted from a
    # drawing of that one arc; the path must start, pass its middle and end where the core means.
    ARCS = [
        ("a quarter counterclockwise: up from three o'clock", 0, 90 * 16),
        ("a quarter clockwise: down from three o'clock", 0, -90 * 16),
        ("more than half a turn", 45 * 16, 270 * 16),
        ("more than half a turn clockwise", 200 * 16, -300 * 16),
        ("a whole turn", 90 * 16, 360 * 16),
        ("a start past a turn", 450 * 16, 30 * 16),
    ]

    def test_arcs_where_the_core_means_them(self):
        driver = self.open()
        centre, radius = [100, 80], 50
        for name, start, span in self.ARCS:
            with self.subTest(name):
                drawing = {"width": 200, "height": 160, "description": "", "sentence": "",
                           "shapes": [{"role": "field", "kind": "arc", "points": [centre], "radius": radius,
                                       "start": start, "span": span}]}
                found = driver.execute_script("""
                    const svg = TelescopeDrawing.paint(arguments[0], 'drawing-title', 'drawing-description');
                    document.body.append(svg);
                    const path = svg.querySelector('path'), length = path.getTotalLength();
                    const at = d => { const p = path.getPointAtLength(d); return [p.x, p.y]; };
                    const found = {length, points: [at(0), at(length / 2), at(length)]};
                    svg.remove();
                    return found;""", drawing)
                wanted = [arc_point(centre, radius, start + span * part) for part in (0, 0.5, 1)]
                for point, expected in zip(found["points"], wanted):
                    self.assertAlmostEqual(point[0], expected[0], delta=0.5, msg=f"{point} for {expected}")
                    self.assertAlmostEqual(point[1], expected[1], delta=0.5, msg=f"{point} for {expected}")
                self.assertAlmostEqual(found["length"], radius * math.radians(min(abs(span), 360 * 16) / 16),
                                       delta=radius * 0.02)

    def test_opening_inputs_drawn_to_scale(self):
        # Enter on the opening inputs, read from the painted elements by their roles alone: the
        # lenses 105 cm apart with the focus (where the beam meets) 100 cm behind the objective, the
        # eye 52.5 mm behind the eyepiece, the Moon (31') about a third of the field's width (98.22').
        driver = self.open()
        expected, painted = self.drawn_for(driver, {})
        self.assert_painted(expected, painted)
        by_class = {}
        for element in painted["shapes"]:
            by_class.setdefault((element["attributes"]["class"], element["tag"]), []).append(element["attributes"])
        lenses = sorted(numbers(lens["points"])[0] for lens in by_class[("lens", "polygon")])
        self.assertEqual(len(lenses), 2, "two lenses")
        [focus] = [float(circle["cx"]) for circle in by_class[("beam", "circle")]]
        [pupil] = [float(line["x1"]) for line in by_class[("pupil", "line")]]
        length = lenses[1] - lenses[0]
        grace = 1.5 / length  # the core's whole units
        self.assertAlmostEqual((focus - lenses[0]) / length, 100 / 105, delta=grace)
        self.assertAlmostEqual((pupil - lenses[1]) / length, 5.25 / 105, delta=grace)
        [field] = [float(circle["r"]) for circle in by_class[("field", "circle")]]
        [moon] = [float(circle["r"]) for circle in by_class[("moon", "circle")]]
        self.assertAlmostEqual(moon / field, 31 / 98.22, delta=1 / field)
        texts = [e["text"] for e in painted["shapes"] if e["tag"] == "text"]
        for label in ("L = 105 см", "e = 52,5 мм"):
            self.assertIn(label, texts)
        self.assertTrue(any("1,637°" in text for text in texts), "the field in degrees")

    def test_labels_fit_the_frame_and_each_other(self):
        # As the browser lays the labels out in the page's font: inside the frame, none over another,
        # no line or shape through one (a dimension's tick through its text, a ray through the
        # focus's F). A character the page's font lacks comes from another font, wider or narrower
        # than the widths the core placed the labels by.
        for (name, keys), size in [(row, size) for size in (WIDE, PHONE) for row in DRAWN]:
            with self.subTest(name, size=size):
                driver = self.open(size)
                self.calculate(driver, keys)
                boxes = driver.execute_script("""
                    const svg = document.querySelector('#drawing svg');
                    return [...svg.querySelectorAll('text')].map(t => {
                        const b = t.getBBox(); return [t.textContent, b.x, b.y, b.x + b.width, b.y + b.height]; });""")
                segments, discs = driver.execute_script("""
                    const svg = document.querySelector('#drawing svg'), segments = [], discs = [];
                    const n = (e, a) => Number(e.getAttribute(a));
                    for (const e of svg.querySelectorAll('line'))
                        segments.push([e.getAttribute('class'), [[n(e, 'x1'), n(e, 'y1')], [n(e, 'x2'), n(e, 'y2')]]]);
                    for (const e of svg.querySelectorAll('polyline, polygon')) {
                        const p = [...e.points].map(q => [q.x, q.y]);
                        if (e.localName === 'polygon') p.push(p[0]);
                        for (let i = 0; i + 1 < p.length; ++i) segments.push([e.getAttribute('class'), [p[i], p[i + 1]]]);
                    }
                    for (const e of svg.querySelectorAll('circle, path'))
                        discs.push([e.getAttribute('class'), e.getBBox()]);
                    return [segments, discs];""")
                for text, left, top, right, bottom in boxes:
                    for cls, segment in segments:
                        self.assertFalse(crosses(segment, (left, top, right, bottom)), f"{cls} {segment} through {text!r}")
                    for cls, disc in discs:
                        cx, cy, r = disc["x"] + disc["width"] / 2, disc["y"] + disc["height"] / 2, disc["width"] / 2
                        nearest = (min(max(cx, left), right), min(max(cy, top), bottom))
                        self.assertGreaterEqual(math.dist(nearest, (cx, cy)), r, f"{cls} circle over {text!r}")
                width, height = numbers(driver.execute_script(
                    "return document.querySelector('#drawing svg').getAttribute('viewBox')"))[2:]
                for text, left, top, right, bottom in boxes:
                    self.assertGreaterEqual(left, -0.5, text)
                    self.assertGreaterEqual(top, -0.5, text)
                    self.assertLessEqual(right, width + 0.5, text)
                    self.assertLessEqual(bottom, height + 0.5, text)
                for i, first in enumerate(boxes):
                    for second in boxes[i + 1:]:
                        # The glyphs' boxes, a pixel's grace for the ascent and descent of a line.
                        apart = (first[3] <= second[1] + 1 or second[3] <= first[1] + 1 or
                                 first[4] <= second[2] + 1 or second[4] <= first[2] + 1)
                        self.assertTrue(apart, f"{first[0]!r} over {second[0]!r}")

    def test_labels_read_on_a_phone(self):
        # At 360 CSS pixels the narrow frame fills the column at about its own size: every label's
        # font, as scaled with the drawing, at least 11 CSS pixels, and its glyphs as laid out as
        # tall; the wide frame would have shrunk them to about 5.
        driver = self.open(PHONE)
        for name, keys in (DRAWN[0], DRAWN[2], DRAWN[5]):
            with self.subTest(name):
                self.calculate(driver, keys)
                driver.execute_script("seen.submits = 0")
                found = driver.execute_script("""
                    const svg = document.querySelector('#drawing svg');
                    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
                    return [...svg.querySelectorAll('text')].map(t => [t.textContent,
                        parseFloat(getComputedStyle(t).fontSize) * scale, t.getBoundingClientRect().height]);""")
                self.assertTrue(found)
                for text, size, height in found:
                    self.assertGreaterEqual(size, 11, text)
                    self.assertGreaterEqual(height, 11, text)

    def test_crossing_the_breakpoint_paints_again(self):
        # The page narrowed below 870 CSS pixels and widened again, with no new calculation: the
        # drawing of the same run repainted in the arrangement of each width, element by element.
        driver = self.open(WIDE)
        self.addCleanup(driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        wide, painted = self.drawn_for(driver, {"edOSK": ["1", "0"]})
        self.assert_painted(wide, painted)
        narrow = self.native(",", self.field_texts(driver), "narrow")
        results = driver.execute_script("return [...document.querySelectorAll('output')].map(o => o.value)")
        for width, expected in ((BREAKPOINT - 1, narrow), (BREAKPOINT, wide), (360, narrow), (1280, wide)):
            with self.subTest(width=width):
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": False})
                WebDriverWait(driver, 5).until(lambda d: d.execute_script(
                    "return document.querySelector('#drawing svg').getAttribute('viewBox')") ==
                    f"0 0 {expected['width']} {expected['height']}")
                self.assert_painted(expected, driver.execute_script(PAINTED))
                self.assertEqual(driver.execute_script("return seen.submits"), 1, "no new calculation")
                self.assertEqual(driver.execute_script("return [...document.querySelectorAll('output')].map(o => o.value)"),
                                 results)

    def test_every_label_character_in_the_page_font(self):
        # The page's own copy of the font (data/fonts/tahoma-page.woff2), loaded under a name of its
        # own so that a Tahoma of the system cannot stand in: a text whose every character it holds
        # measures the same whatever fallback follows it.
        driver = self.open()
        texts = set()
        for name, keys in DRAWN + FAILING:
            self.type_inputs(driver, keys)
            for arrangement in ("wide", "narrow"):
                drawing = self.native(",", self.field_texts(driver), arrangement)
                # Only what the drawing places by the font's widths: the text alternative is running
                # text, free to take a glyph the font lacks (the prime of its minutes) from the next font.
                texts |= {shape["text"] for shape in drawing["shapes"] if shape["kind"] == "Text"}
            driver.refresh()
            WebDriverWait(driver, 15).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        texts.add(self.native(",", None)["sentence"])
        missing = driver.execute_async_script("""
            const [texts, done] = arguments;
            // The file by the name its build gave it (its digest in it), as the page preloads it.
            const file = document.querySelector('link[rel="preload"][as="font"]').href;
            const face = new FontFace('PageFontUnderTest', `url(${file})`);
            face.load().then(loaded => {
                document.fonts.add(loaded);
                const context = document.createElement('canvas').getContext('2d');
                const width = (text, fallback) => { context.font = `20px PageFontUnderTest, ${fallback}`; return context.measureText(text).width; };
                done([...new Set([...texts.join('')])].filter(c => c.trim() && width(c, 'monospace') !== width(c, 'serif')));
            }, error => done(['the font did not load: ' + error]));""", sorted(texts))
        self.assertEqual(missing, [])

    # --- no drawing ----------------------------------------------------------------------------

    def assert_sentence_only(self, driver, expected):
        """The core's sentence why there is no drawing, shown as the page's text in its own size."""
        self.assertNotEqual(expected["sentence"], "")
        self.assertEqual(expected["description"], expected["sentence"])
        self.assertIsNone(driver.execute_script(PAINTED), "no drawing")
        shown = driver.execute_script("""
            const sentence = document.querySelector('#drawing .sentence');
            const box = sentence.getBoundingClientRect();
            return {text: sentence.textContent, size: parseFloat(getComputedStyle(sentence).fontSize),
                    page: parseFloat(getComputedStyle(document.getElementById('Form1')).fontSize),
                    right: box.right, width: window.innerWidth, visible: sentence.checkVisibility()};""")
        self.assertEqual(shown["text"], expected["sentence"])
        self.assertTrue(shown["visible"])
        self.assertGreaterEqual(shown["size"], shown["page"], "as large as the page's text")
        self.assertLessEqual(shown["right"], shown["width"], "wrapped inside the page")

    def test_error_leaves_the_sentence(self):
        for name, keys in FAILING:
            for size in (WIDE, PHONE):
                with self.subTest(name, size=size):
                    driver = self.open(size)
                    self.type_inputs(driver, keys)
                    expected = self.native(",", self.field_texts(driver))
                    self.assertEqual(self.calculate(driver, {}), ["error"], "the error box, nothing more")
                    self.assert_sentence_only(driver, expected)
                    self.assertFalse(driver.find_element(By.ID, "saveDrawing").is_enabled(), "nothing to save")

    def test_a_drawing_after_an_error_after_a_drawing(self):
        # Each run replaces the drawing: a telescope, then the sentence, then a telescope again.
        driver = self.open()
        first, painted = self.drawn_for(driver, {})
        self.assert_painted(first, painted)
        self.type_inputs(driver, {"edOSB": ["0"]})
        failed = self.native(",", self.field_texts(driver))
        driver.execute_script("seen.submits = 0")
        self.calculate(driver, {})
        self.assert_sentence_only(driver, failed)
        driver.execute_script("seen.submits = 0")
        again, painted = self.drawn_for(driver, {"edOSB": ["1"], "edOSK": ["1", "0"]})
        self.assert_painted(again, painted)
        self.assertNotEqual(again["shapes"], first["shapes"])
        self.assertTrue(driver.find_element(By.ID, "saveDrawing").is_enabled())

    def test_before_any_calculation(self):
        driver = self.open(PHONE)
        self.assert_sentence_only(driver, self.native(",", None))
        self.assertFalse(driver.find_element(By.ID, "saveDrawing").is_enabled())

    # --- the text alternative ------------------------------------------------------------------

    def accessible(self, driver, selector):
        """The name and description Chromium's accessibility tree gives the element."""
        document = driver.execute_cdp_cmd("DOM.getDocument", {})
        node = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": selector})
        tree = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {"nodeId": node["nodeId"], "fetchRelatives": False})
        found = tree["nodes"][0]
        return (found["role"]["value"], found.get("name", {}).get("value"), found.get("description", {}).get("value"))

    def test_text_alternative(self):
        for name, keys in [DRAWN[0], DRAWN[4]]:
            with self.subTest(name):
                driver = self.open()
                self.type_inputs(driver, keys)
                expected = self.native(",", self.field_texts(driver))
                self.calculate(driver, {})
                heading = driver.find_element(By.ID, "drawing-title").text
                self.assertEqual(self.accessible(driver, "#drawing svg"), ("image", heading, expected["description"]))
                self.assertTrue(heading)

    def test_description_shown_on_a_phone(self):
        # On a phone, where the drawing's labels are at their least (12 pixels beside the page's
        # larger text), its description stands under it, in the page's size and wrapped to the
        # column; at the window's width only a screen reader has it.
        for size, shown in ((PHONE, True), (WIDE, False)):
            with self.subTest(size=size):
                driver = self.open(size)
                expected, painted = self.drawn_for(driver, {})
                found = driver.execute_script("""
                    const p = document.getElementById('drawing-description'), box = p.getBoundingClientRect();
                    return {text: p.textContent, width: box.width, right: box.right, viewport: window.innerWidth,
                            size: parseFloat(getComputedStyle(p).fontSize),
                            page: parseFloat(getComputedStyle(document.getElementById('Form1')).fontSize)};""")
                self.assertEqual(found["text"], expected["description"])
                if shown:
                    self.assertGreater(found["width"], 200)
                    self.assertLessEqual(found["right"], found["viewport"])
                    self.assertGreaterEqual(found["size"], found["page"])
                else:
                    self.assertLessEqual(found["width"], 1)

    # --- where it stands, how it grows, its colours --------------------------------------------

    def test_under_the_results_as_wide_as_the_page(self):
        for size in (WIDE, PHONE, (600, 800)):
            with self.subTest(size=size):
                driver = self.open(size)
                self.calculate(driver, {})
                found = driver.execute_script("""
                    const box = e => e.getBoundingClientRect();
                    const svg = box(document.querySelector('#drawing svg'));
                    const results = [...document.querySelectorAll('.result, #copyResults')].map(e => box(e).bottom);
                    const [, , w, h] = document.querySelector('#drawing svg').getAttribute('viewBox').split(' ').map(Number);
                    return {top: svg.top, left: svg.left, width: svg.width, height: svg.height, ratio: h / w,
                            results: Math.max(...results), form: box(document.getElementById('Form1')),
                            scroll: document.documentElement.scrollWidth, viewport: window.innerWidth};""")
                self.assertGreater(found["top"], found["results"], "under the results")
                self.assertLessEqual(found["scroll"], found["viewport"], "no horizontal scrolling")
                self.assertAlmostEqual(found["height"], found["width"] * found["ratio"], delta=1, msg="its own proportions")
                if size[0] >= 870:
                    self.assertGreaterEqual(found["top"] - found["form"]["top"], 462, "under the window's places")
                    self.assertAlmostEqual(found["width"], found["form"]["width"], delta=6, msg="across the window's width")
                else:
                    self.assertGreater(found["width"], size[0] - 40, "across the column")
                    save = driver.execute_script(
                        "const b = document.getElementById('saveDrawing').getBoundingClientRect(); return [b.width, b.height]")
                    self.assertGreaterEqual(min(save), 44, "a touch target of 44 px")

    # The colours each role is painted in, against the drawing's background, as the browser
    # computes them.
    COLOURS = """
        const rgb = value => { const m = value.match(/[\\d.]+/g); return m ? m.slice(0, 3).map(Number) : null; };
        const svg = document.querySelector('#drawing svg');
        const style = e => getComputedStyle(e);
        const paint = e => e.localName === 'text' ? style(e).fill : style(e).stroke;
        return {background: rgb(style(svg).backgroundColor),
                shapes: [...svg.children].filter(e => !['desc', 'title', 'style'].includes(e.localName))
                    .map(e => [e.getAttribute('class'), e.localName, rgb(paint(e))])};"""

    def test_colours_follow_the_scheme(self):
        for colours in (None, "dark", "forced"):
            with self.subTest(colours=colours):
                driver = self.open(WIDE, colours)
                self.calculate(driver, {})
                found = driver.execute_script(self.COLOURS)
                self.assertIsNotNone(found["background"])
                roles = set()
                for cls, tag, colour in found["shapes"]:
                    roles.add(cls.split()[0])
                    # WCAG's non-text contrast: 3:1 for a line, 4.5:1 for a text.
                    self.assertGreaterEqual(contrast(colour, found["background"]), 4.5 if tag == "text" else 3,
                                            f"{cls} {tag} {colour} on {found['background']}")
                if colours == "forced":
                    system = driver.execute_script("""
                        const probe = document.createElement('span'); document.body.append(probe);
                        const colours = {};
                        for (const name of ['Canvas', 'CanvasText', 'Highlight', 'LinkText']) {
                            probe.style.color = name; colours[name] = getComputedStyle(probe).color.match(/\\d+/g).slice(0, 3).map(Number);
                        }
                        probe.remove(); return colours;""")
                    self.assertEqual(found["background"], system["Canvas"])
                    for cls, tag, colour in found["shapes"]:
                        self.assertIn(colour, list(system.values()), f"{cls}: a system colour")
                self.assertLessEqual({"axis", "lens", "beam", "label"}, roles)
        backgrounds = []
        for colours in (None, "dark"):
            driver = self.open(WIDE, colours)
            self.calculate(driver, {})
            backgrounds.append(driver.execute_script(self.COLOURS)["background"])
        self.assertNotEqual(backgrounds[0], backgrounds[1], "a dark background in dark mode")

    # --- axe -----------------------------------------------------------------------------------

    AXE_STATES = [
        ("wide, a drawing", WIDE, None, {}),
        ("phone, a drawing", PHONE, None, {}),
        ("wide, dark", WIDE, "dark", {}),
        ("phone, dark", PHONE, "dark", {}),
        ("wide, forced colours", WIDE, "forced", {}),
        ("phone, forced colours", PHONE, "forced", {}),
        ("phone, the sentence of an error", PHONE, None, {"edOSB": ["0"]}),
        ("wide, no field", WIDE, None, {"edDK": ["0"]}),
    ]

    def test_axe_finds_no_violation(self):
        with open(AXE, encoding="utf-8") as script:
            axe = script.read()
        for name, size, colours, keys in self.AXE_STATES:
            with self.subTest(name):
                driver = self.open(size, colours)
                self.calculate(driver, keys)
                driver.execute_script(axe)
                violations = driver.execute_async_script(
                    "axe.run(document).then(result => arguments[0](result.violations.map("
                    "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))")
                self.assertEqual(violations, [])

    # --- the saved file ------------------------------------------------------------------------

    def test_save_downloads_a_self_contained_svg(self):
        folder = tempfile.mkdtemp(prefix="telescope-download-")
        self.addCleanup(shutil.rmtree, folder, True)
        driver = self.open(WIDE, "dark")
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        expected, painted = self.drawn_for(driver, {})
        self.assertEqual(driver.switch_to.active_element.get_attribute("id"), "Button1")
        # By keyboard: Tab from «Рассчитать» past the results' own buttons, «Копировать результаты»
        # and «Ссылка на расчет» to the button, then Enter.
        passed = []
        while driver.switch_to.active_element.get_attribute("id") != "saveDrawing" and len(passed) < 20:
            self.press(driver, Keys.TAB)
            passed.append(driver.switch_to.active_element.get_attribute("id"))
        self.assertEqual(passed[-3:], ["copyResults", "shareLink", "saveDrawing"])
        self.press(driver, Keys.ENTER)
        name = driver.find_element(By.ID, "saveDrawing").get_attribute("data-file")
        path = os.path.join(folder, name)
        WebDriverWait(driver, 10).until(lambda d: os.path.exists(path) and os.path.getsize(path) > 0)
        self.assertTrue(name.endswith(".svg"))
        with open(path, "rb") as file:
            data = file.read()
        root = ElementTree.fromstring(data)
        self.assertEqual(root.tag, SVG + "svg")
        self.assertEqual((root.get("width"), root.get("height")), (str(expected["width"]), str(expected["height"])))
        self.assertEqual(root.find(SVG + "title").text, driver.find_element(By.ID, "drawing-title").text)
        self.assertEqual(root.find(SVG + "desc").text, expected["description"])
        style = root.find(SVG + "style").text
        self.assertIn("@font-face", style)
        self.assertIn("data:font/woff2;base64,", style, "the font inside")
        self.assertNotIn("@media", style)
        shapes = [e for e in root if e.tag not in (SVG + "title", SVG + "desc", SVG + "style")]
        self.assertEqual(len(shapes), len(expected["shapes"]))

        # Opened alone, with nothing of the page: it looks as the page does in light colours, the
        # saved colours those for paper whatever the page showed (dark here).
        light = self.open(WIDE)
        self.calculate(light, {})
        page_colours = light.execute_script(self.COLOURS)
        light.get("file://" + path)
        file_colours = light.execute_script(self.COLOURS.replace("document.querySelector('#drawing svg')",
                                                                 "document.documentElement"))
        self.assertEqual(file_colours, page_colours)
        self.assertEqual(light.execute_script(
            "const box = document.documentElement.getBoundingClientRect(); return [box.width, box.height]"),
            [expected["width"], expected["height"]], "at its own size, not the page's")
        # Its font from inside the file: loaded, where a missing or broken copy would fail.
        self.assertEqual(light.execute_async_script(
            "document.fonts.load('12px Tahoma', 'Фб°').then(faces => arguments[0](faces.map(f => f.status)))"), ["loaded"])


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
