#!/usr/bin/env python3
"""Assembles the web page's static site from its sources and the built core.

The page's captions, units and desktop-width places come from the window's stored form
(ui/Unit1.ui), read here at build time, and the fields' names from the core, so that the window and
the page show one text from one home:
  {{text:Label3}}          the text property of the control Label3 (a widget or an action)
  {{name:edDB:Label11}}    what a screen reader names the field edDB with the unit Label11 shows
                           ({{name:edOO:}} for none), as the core composes it: the names tool, the
                           core built for node, is asked once for all of them
  {{title}} {{credit}} {{address}} {{address/}} {{theme}} {{theme-dark}}  settings of the build
  {{build}}                the build's id, the one its service worker names its cache by
Every control the page places (data-place="Name") gets its place and size from the form, as CSS
custom properties (numbers of the window's pixels) that the style sheet's wide layout scales.

Every file the page loads is then named by a digest of its content (style.css -> style.1a2b3c4d5e6f.css)
and each reference to it in the other files rewritten: a page can only ever load the files of its own
build, even from a host halfway through an upload. Only index.html and sw.js keep their names (the
addresses a visitor and the browser ask for). The service worker gets the whole list, each file with
its digest for the browser to check (integrity), and the build's id; every text file gets a gzip copy
beside it (name.gz) for hosts that serve those. The style sheet and the worker go without their
comments (the page's script comes minified from its link). Whatever file the steps above put into
the site is taken in: nothing is listed twice.
"""
import argparse
import base64
import gzip
import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The window's background colour (the classic button face), the page's theme colour, and the style
# sheet's face colour in dark mode (--face), the browser's toolbar there.
THEME = "#d4d0c8"
THEME_DARK = "#2b2b2b"

# The files that keep their names: the page's address and the worker's, which the browser asks for
# by name on every update check.
FIXED = ("index.html", "sw.js")
# Text, which a host should send compressed (the core too: it shrinks to a third).
COMPRESSED = (".html", ".css", ".js", ".svg", ".webmanifest", ".wasm")
# Files whose text may name other files of the site.
TEXT = (".html", ".css", ".js", ".svg", ".webmanifest")


def read_form(path):
    """Name -> {text, name, x, y, width, height} for every widget and action of the form."""
    controls = {}
    for element in ElementTree.parse(path).iter():
        if element.tag not in ("widget", "action") or "name" not in element.attrib:
            continue
        control = {}
        for prop in element.findall("property"):
            key = prop.get("name")
            if key == "text":
                string = prop.find("string")
                control["text"] = string.text or "" if string is not None else ""
            elif key == "geometry":
                rect = prop.find("rect")
                for side in ("x", "y", "width", "height"):
                    control[side] = int(rect.find(side).text)
        controls[element.get("name")] = control
    return controls


def text_of(controls, name):
    if name not in controls or "text" not in controls[name]:
        sys.exit(f"make-site: the form has no text for {name}")
    return controls[name]["text"]


def field_names(template, controls, names_tool):
    """The core's name of every field the template names, with the unit its label shows."""
    units = {}
    for field, unit in re.findall(r"\{\{name:(\w+):(\w*)\}\}", template):
        units[field] = text_of(controls, unit) if unit else ""
    if not units:
        return {}
    run = subprocess.run(names_tool + [f"{field}={unit}" for field, unit in units.items()],
                         capture_output=True, check=False)
    if run.returncode != 0:
        sys.exit(f"make-site: the names tool failed: {run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout)


def json_text(text):
    """The text as it stands inside a JSON string: '"' -> '\\"', '\\' -> '\\\\'."""
    return json.dumps(text, ensure_ascii=False)[1:-1]


def fill(template, controls, settings, names=None, escape=html.escape):
    """The template with its {{...}} filled, each value escaped once for where it stands (HTML by
    default; json_text for the manifest)."""
    def replace(match):
        key = match.group(1)
        if key.startswith("name:"):
            return escape(names[key.split(":")[1]])
        if key.startswith("text:"):
            return escape(text_of(controls, key.split(":", 1)[1]))
        if key not in settings:
            sys.exit(f"make-site: no setting {key}")
        return escape(settings[key])

    return re.sub(r"\{\{([^}]+)\}\}", replace, template)


def places(page, controls):
    rules = []
    for name in dict.fromkeys(re.findall(r'data-place="([^"]+)"', page)):
        control = controls.get(name)
        if control is None or "x" not in control:
            sys.exit(f"make-site: the form has no place for {name}")
        rules.append(f'[data-place="{name}"]{{--x:{control["x"]};--y:{control["y"]};'
                     f'--w:{control["width"]};--h:{control["height"]}}}')
    return ("/* Places from the window's stored form (ui/Unit1.ui), for the wide layout: in the window's\n"
            "   pixels, which that layout multiplies by its scale. */\n" + "\n".join(rules) + "\n")


def main():
    parser = argparse.ArgumentParser()
    for option in ("web", "form", "icons", "script", "out", "title", "credit", "address", "node",
                   "names-tool", "font"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--copy", nargs="*", default=[], help="files of the web folder the site takes as they are")
    args = parser.parse_args()
    # Node 18 and later have emscripten 3.1.6's loader fetch a .wasm file as from a web address,
    # which fails; the tool carries its .wasm inside (SINGLE_FILE), and the flag keeps node from
    # trying either way.
    names_tool = [args.node, "--no-experimental-fetch", args.names_tool]
    web, out = Path(args.web), Path(args.out)
    controls = read_form(args.form)
    address = args.address if args.address.endswith("/") else args.address + "/"
    settings = {"title": args.title, "credit": args.credit, "address": args.address, "address/": address,
                "theme": THEME, "theme-dark": THEME_DARK, "build": BUILD_MARK}

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    template = (web / "index.html.in").read_text(encoding="utf-8")
    page = fill(template, controls, settings, field_names(template, controls, names_tool))
    (out / "index.html").write_text(page, encoding="utf-8")
    style = (web / "style.css").read_text(encoding="utf-8") + places(page, controls)
    (out / "style.css").write_text(without_comments(style, ".css"), encoding="utf-8")
    script = Path(args.script)
    shutil.copyfile(script, out / script.name)
    shutil.copyfile(script.with_suffix(".wasm"), out / script.with_suffix(".wasm").name)
    icons = Path(args.icons)
    shutil.copyfile(next((icons / "hicolor" / "scalable" / "apps").glob("*.svg")), out / "icon.svg")
    for name in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        shutil.copyfile(icons / "web" / name, out / name)
    shutil.copyfile(Path(args.font), out / "tahoma.woff2")
    for name in args.copy:
        shutil.copyfile(web / name, out / name)
    manifest = fill((web / "manifest.webmanifest.in").read_text(encoding="utf-8"), controls, settings,
                    escape=json_text)
    json.loads(manifest)  # a manifest that does not parse is no manifest
    (out / "manifest.webmanifest").write_text(manifest, encoding="utf-8")

    name_by_digest(out)
    build = build_id(out)
    page = (out / "index.html").read_text(encoding="utf-8").replace(BUILD_MARK, build)
    (out / "index.html").write_text(page, encoding="utf-8")
    files = [("./" if path.name == "index.html" else path.name, integrity(path.read_bytes()))
             for path in sorted(out.iterdir())]
    worker = (web / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", json.dumps(build)).replace("@FILES@", "[\n" + ",\n".join(json.dumps(f) for f in files) + "\n]")
    (out / "sw.js").write_text(without_comments(worker, ".js"), encoding="utf-8")
    for path in sorted(out.iterdir()):
        if path.suffix in COMPRESSED:
            # mtime 0: the same site gives the same bytes.
            (out / (path.name + ".gz")).write_bytes(gzip.compress(path.read_bytes(), 9, mtime=0))


def without_comments(text, suffix):
    """The style sheet or the worker as the browser gets it: their comments are for the reader of
    the sources and make up a third of what they weigh compressed. A style sheet's every comment; a
    script's lines that hold a comment alone (one after code may follow a string with // in it)."""
    if suffix == ".css":
        return re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"^[ \t]*//.*\n", "", text, flags=re.MULTILINE)


# Where index.html names its build (<html data-build>), filled in once every other file is final.
BUILD_MARK = "@BUILD@"


def references(text, names):
    """The names of the site's files that the text refers to, each as a whole name in quotes, in
    parentheses or after a slash: "style.css", url(tahoma.woff2), ./icon.svg."""
    return {name for name in names if re.search(reference_pattern(name), text)}


def reference_pattern(name):
    return r"(?<=[\"'(/])" + re.escape(name) + r"(?=[\"')?#])"


def name_by_digest(out):
    """Renames every file but index.html and sw.js to carry its content's digest, each file only
    once the files it refers to have their final names, so that a file's digest covers what it
    loads: a new core gives the script that loads it a new name too."""
    pending = {path.name for path in out.iterdir() if path.name not in FIXED}
    renamed = {}
    while pending:
        ready = []
        for name in sorted(pending):
            path = out / name
            if path.suffix in TEXT and references(path.read_text(encoding="utf-8"), pending - {name}):
                continue
            ready.append(name)
        if not ready:
            sys.exit(f"make-site: the files {sorted(pending)} refer to each other in a circle")
        for name in ready:
            path = out / name
            digest = hashlib.sha256(path.read_bytes()).hexdigest()[:12]
            final = f"{path.stem}.{digest}{path.suffix}"
            path.rename(out / final)
            renamed[name] = final
            pending.discard(name)
        for path in out.iterdir():
            if path.suffix not in TEXT:
                continue
            text = original = path.read_text(encoding="utf-8")
            for name in ready:
                text = re.sub(reference_pattern(name), renamed[name], text)
            if text != original:
                path.write_text(text, encoding="utf-8")


def build_id(out):
    """A digest of the whole site (index.html as it is before it carries the id)."""
    digest = hashlib.sha256()
    for path in sorted(out.iterdir()):
        digest.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
    return digest.hexdigest()[:16]


def integrity(data):
    """The Subresource Integrity value that the browser checks a response against."""
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


if __name__ == "__main__":
    main()
