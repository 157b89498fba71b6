#!/usr/bin/python3
"""The site as web/make-site.py assembles it, read as files: the names that carry their content's
digest, the worker's list of them with their integrity, the compressed copies, what a first visit
downloads against its budget, and settings escaped once for where they stand (a title with &, "
and \\ in the page and in the manifest); and, in headless Chromium, what its head tells the browser
(the description, the theme colour per scheme).

Usage: test_site.py SITE_FOLDER [unittest arguments]   (the web preset's build-web/site)
"""
import base64
import gzip
import hashlib
import html.parser
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

from page_browser import WIDE, Server, browser
from site_builder import files_of, make_site

SITE = sys.argv[1] if len(sys.argv) >= 2 else None


class Page(html.parser.HTMLParser):
    """The title, the first heading, and every address the page refers to."""

    def __init__(self):
        super().__init__()
        self.texts, self.inside, self.addresses, self.manifest = {}, None, [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("title", "h1", "h2"):
            self.inside = tag
        for key in ("href", "src"):
            if key in attrs and tag != "a":
                self.addresses.append(attrs[key])
        if tag == "link" and attrs.get("rel") == "manifest":
            self.manifest = attrs["href"]

    def handle_endtag(self, tag):
        self.inside = None

    def handle_data(self, data):
        if self.inside:
            self.texts.setdefault(self.inside, data)


def read_page(site):
    page = Page()
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page.feed(f.read())
    return page


class SiteTest(unittest.TestCase):
    def test_names_carry_their_digest_and_the_worker_lists_every_file(self):
        names = sorted(os.listdir(SITE))
        with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as f:
            listed = dict(json.loads(re.search(r"^const FILES = (\[.*?\n\]);$", f.read(), re.M | re.S).group(1)))
        site_files = [n for n in names if not n.endswith(".gz") and n != "sw.js"]
        self.assertEqual(sorted("index.html" if f == "./" else f for f in listed), site_files,
                         "the worker keeps every file of the site, and only those")
        for name in site_files:
            with open(os.path.join(SITE, name), "rb") as f:
                data = f.read()
            digest = hashlib.sha256(data).digest()
            self.assertEqual(listed["./" if name == "index.html" else name],
                             "sha256-" + base64.b64encode(digest).decode(), name)
            if name != "index.html":
                self.assertRegex(name, r"^[\w-]+\.[0-9a-f]{12}\.\w+$")
                self.assertEqual(name.split(".")[1], digest.hex()[:12], name)
        for name in names:
            if name.endswith(".gz"):
                with open(os.path.join(SITE, name), "rb") as packed, open(os.path.join(SITE, name[:-3]), "rb") as plain:
                    self.assertEqual(gzip.decompress(packed.read()), plain.read(), name)
        for text in ("index.html", "style", "telescope", "offline", "manifest"):
            with self.subTest(f"a compressed copy of {text}"):
                self.assertTrue(any(n.startswith(text) and n.endswith((".html.gz", ".css.gz", ".js.gz", ".webmanifest.gz"))
                                    for n in names))

    def test_every_file_the_page_names_is_there(self):
        page = read_page(SITE)
        self.assertGreater(len(page.addresses), 5)
        for address in page.addresses:
            self.assertTrue(os.path.isfile(os.path.join(SITE, address)), address)
        with open(os.path.join(SITE, page.manifest), encoding="utf-8") as f:
            for icon in json.load(f)["icons"]:
                self.assertTrue(os.path.isfile(os.path.join(SITE, icon["src"])), icon["src"])
        core = [f for f in files_of(SITE) if f.endswith(".wasm")]
        self.assertEqual(len(core), 1)
        loader = next(f for f in files_of(SITE) if f.startswith("telescope.") and f.endswith(".js"))
        with open(os.path.join(SITE, loader), encoding="utf-8") as f:
            self.assertIn(f'"{core[0]}"', f.read(), "the loader fetches the core by its new name")

    # What a first visit may download in all, compressed: the page's own requests and the worker's
    # copy of the site for offline use come to every file of the site once (the rest are answered
    # "not modified"), as bench/web-bench.py sees them served.
    FIRST_VISIT_BUDGET = 102_400

    def test_first_visit_within_its_budget(self):
        compressed = {}
        for name in ["index.html" if f == "./" else f for f in files_of(SITE)] + ["sw.js"]:
            with open(os.path.join(SITE, name), "rb") as f:
                compressed[name] = len(gzip.compress(f.read(), 9))
        self.assertLessEqual(sum(compressed.values()), self.FIRST_VISIT_BUDGET,
                             f"bytes gzip -9, file by file: {compressed}")

    # Each row: a title, as the build is given it.
    TITLES = [
        ("ampersand", "Телескоп & окуляр"),
        ("quotes", 'Расчет "телескопа"'),
        ("backslash", "C:\\Телескоп"),
        ("all three and a tag", 'A & "B" \\ <i>'),
    ]

    def test_settings_escaped_once_for_where_they_stand(self):
        for name, title in self.TITLES:
            with self.subTest(name):
                out = tempfile.mkdtemp(prefix="telescope-title-")
                self.addCleanup(shutil.rmtree, out, True)
                make_site(SITE, out, title=title)
                page = read_page(out)
                self.assertEqual(page.texts["title"], title)
                self.assertEqual(page.texts["h1"], title)
                with open(os.path.join(out, page.manifest), encoding="utf-8") as f:
                    self.assertEqual(json.load(f)["name"], title)


class HeadTest(unittest.TestCase):
    """What the page tells the browser about itself, read where the browser reads it."""

    DESCRIPTION = ("Расчет параметров телескопа-рефрактора по диаметрам и оптическим силам объектива и окуляра: "
                   "фокусные расстояния, увеличение, предельная звездная величина, разрешающая способность, "
                   "относительное отверстие, светосила. Работает без сети.")

    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)
        cls.driver, cls.profile = browser("ru", WIDE)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)
        cls.server.stop()

    def test_description_and_a_theme_colour_for_each_scheme(self):
        driver = self.driver
        driver.get(self.server.url)
        self.assertEqual(driver.execute_script("return document.querySelector('meta[name=description]').content"),
                         self.DESCRIPTION)
        for scheme in ("light", "dark"):
            with self.subTest(scheme):
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                # The toolbar takes the colour of the page behind it: the one meta whose media
                # matches now, and the page's own background under the same scheme.
                theme, face = driver.execute_script("""
                    const metas = [...document.querySelectorAll('meta[name=theme-color]')]
                        .filter(m => !m.media || matchMedia(m.media).matches);
                    const probe = document.createElement('div');
                    probe.style.color = metas.length === 1 ? metas[0].content : 'transparent';
                    document.body.append(probe);
                    const colour = getComputedStyle(probe).color;
                    probe.remove();
                    return [metas.length === 1 ? colour : metas.length, getComputedStyle(document.body).backgroundColor];""")
                self.assertEqual(theme, face)
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
