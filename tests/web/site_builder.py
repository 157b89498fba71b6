"""Sites of the page built by the web preset's own tool (web/make-site.py), from the web preset's
core (build-web/web/), with settings and small differences of the tests' choosing: two builds that
differ, a title that needs escaping."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def make_site(site, out, title="Расчет параметров телескопа", credit="Telescope Calc, 2026", mark=None):
    """Builds a site into OUT from the sources of this checkout and the core the web preset built
    beside SITE (its build-web/site). MARK, when given, is put into the style sheet (the custom
    property --build-mark on :root) and into each of the page's own scripts (a comment), so that two
    builds differ in more than index.html, and the page shows which style sheet it got."""
    build = os.path.dirname(os.path.abspath(site))
    web = os.path.join(ROOT, "web")
    with open(os.path.join(web, "CMakeLists.txt"), encoding="utf-8") as lists:
        copied = re.search(r"^set\(copied ([^)]*)\)", lists.read(), re.MULTILINE).group(1).split()
    if mark is not None:
        sources = tempfile.mkdtemp(prefix="telescope-web-")
        shutil.copytree(web, sources, dirs_exist_ok=True)
        with open(os.path.join(sources, "style.css"), "a", encoding="utf-8") as style:
            style.write(f'\n:root {{ --build-mark: "{mark}"; }}\n')
        for name in copied:
            with open(os.path.join(sources, name), "a", encoding="utf-8") as script:
                script.write(f"\n// build {mark}\n")
        web = sources
    node = shutil.which("nodejs") or shutil.which("node")
    subprocess.run([sys.executable, os.path.join(ROOT, "web", "make-site.py"),
                    "--web", web, "--form", os.path.join(ROOT, "ui", "Unit1.ui"),
                    "--icons", os.path.join(ROOT, "data", "icons"),
                    "--script", os.path.join(build, "web", "telescope.js"), "--out", out,
                    "--title", title, "--credit", credit, "--address", "https://telescope-calc.example.org",
                    "--node", node, "--names-tool", os.path.join(build, "web", "page-names.js"),
                    "--font", os.path.join(ROOT, "data", "fonts", "tahoma-page.woff2"),
                    "--copy", *copied], check=True)
    if mark is not None:
        shutil.rmtree(web, ignore_errors=True)
    return out


def build_of(site):
    """The build's id, as its worker has it."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as worker:
        return json.loads(re.search(r"^const BUILD = (.*);$", worker.read(), re.MULTILINE).group(1))


def files_of(site):
    """The files the build's worker keeps ("./" for index.html)."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as worker:
        return [file for file, _ in json.loads(re.search(r"^const FILES = (\[.*?\n\]);$", worker.read(),
                                                         re.MULTILINE | re.DOTALL).group(1))]
