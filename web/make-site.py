#!/usr/bin/env python3
"""Assembles the web page's static site from its sources and the built core.

The page's captions, units and desktop-width places come from the window's stored form
(ui/Unit1.ui), read here at build time, and the fields' names from the core, so that the window and
the page show one text from one home:
  {{text:Label3}}          the text property of the control Label3 (a widget or an action)
  {{name:edDB:Label11}}    what a screen reader names the field edDB with the unit Label11 shows
                           ({{name:edOO:}} for none), as the core composes it: the names tool, the
                           core built for node, is asked once for all of them
  {{title}} {{credit}} {{address}} {{address/}} {{theme}}  settings of the build
Every control the page places (data-place="Name") gets its place and size from the form, as CSS
custom properties (numbers of the window's pixels) that the style sheet's wide layout scales. The service worker's cache is named by a
digest of every file it keeps, so that a new build replaces the old cache as a whole.
"""
import argparse
import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The window's background colour (the classic button face), the page's theme colour.
THEME = "#d4d0c8"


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


def fill(template, controls, settings, names=None):
    def replace(match):
        key = match.group(1)
        if key.startswith("name:"):
            return html.escape(names[key.split(":")[1]])
        if key.startswith("text:"):
            return html.escape(text_of(controls, key.split(":", 1)[1]))
        if key not in settings:
            sys.exit(f"make-site: no setting {key}")
        return html.escape(settings[key])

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
    for option in ("web", "form", "icons", "script", "out", "title", "credit", "address", "version", "node",
                   "names-tool", "font"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    # Node 18 and later have emscripten 3.1.6's loader fetch a .wasm file as from a web address,
    # which fails; the tool carries its .wasm inside (SINGLE_FILE), and the flag keeps node from
    # trying either way.
    names_tool = [args.node, "--no-experimental-fetch", args.names_tool]
    web, out = Path(args.web), Path(args.out)
    controls = read_form(args.form)
    address = args.address if args.address.endswith("/") else args.address + "/"
    settings = {"title": args.title, "credit": args.credit, "address": args.address, "address/": address,
                "theme": THEME}

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    template = (web / "index.html.in").read_text(encoding="utf-8")
    page = fill(template, controls, settings, field_names(template, controls, names_tool))
    (out / "index.html").write_text(page, encoding="utf-8")
    (out / "style.css").write_text((web / "style.css").read_text(encoding="utf-8") + places(page, controls),
                                   encoding="utf-8")
    script = Path(args.script)
    shutil.copyfile(script, out / script.name)
    shutil.copyfile(script.with_suffix(".wasm"), out / script.with_suffix(".wasm").name)
    icons = Path(args.icons)
    shutil.copyfile(next((icons / "hicolor" / "scalable" / "apps").glob("*.svg")), out / "icon.svg")
    for name in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        shutil.copyfile(icons / "web" / name, out / name)
    shutil.copyfile(Path(args.font), out / "tahoma.woff2")
    manifest = fill((web / "manifest.webmanifest.in").read_text(encoding="utf-8"), controls,
                    {key: value.replace('"', '\\"') for key, value in settings.items()})
    json.loads(manifest)  # a manifest that does not parse is no manifest
    (out / "manifest.webmanifest").write_text(manifest, encoding="utf-8")

    # Everything the page needs offline, the page itself as "./" so that it opens from a sub-path.
    kept = sorted(path.name for path in out.iterdir())
    digest = hashlib.sha256()
    for name in kept:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (web / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@CACHE@", json.dumps(f"telescope-{args.version}-{digest.hexdigest()[:16]}"))
    worker = worker.replace("@FILES@", json.dumps(["./"] + [name for name in kept if name != "index.html"]))
    (out / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
