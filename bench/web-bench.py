#!/usr/bin/python3
"""The web page's three figures, in headless Chromium against the site served on 127.0.0.1:

  transfer   every response of the first visit (the page's own requests and the service worker's
             copy of the site for offline use, as the server saw them), each body as gzip -9 sends
             it (none for "not modified"), added up; budget 100 KB (102,400 bytes)
  usable     from the start of navigation to the moment the page is ready to take a key (the core
             loaded and the inputs wired: the page marks <html data-ready>), median of SAMPLES
             first visits with an empty profile and of SAMPLES visits again under the service
             worker; budget 500 ms. Beside it, as a ratio, the same for a page of one input and
             no script (ready once parsed), served by the same server and visited in the same
             browser just before each visit of the page, so that both see the same machine at the
             same moment: the page's own cost over what any page costs; goal within 3x
  calculate  from the key-down of Enter in an input to the last result written into the page, and
             to the start of the frame that paints it (which waits for the display's next refresh),
             median of SAMPLES * 20 calculations; budget 5 ms

The times are taken inside the page by a script of the benchmark, put in before the page's own
(Page.addScriptToEvaluateOnNewDocument): the page carries nothing for it. A benchmark, not a test:
it fails on nothing but an error, and prints each figure beside its budget.

Usage: bench/web-bench.py SITE_FOLDER   (build-web/site; SAMPLES=5 by default)
Run with Debian's /usr/bin/python3, whose selenium package it uses.
"""
import gzip
import os
import re
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from page_browser import WIDE, Server, browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

# Put into every document before its own scripts: when <html> gets data-ready, the time since the
# navigation began; for each Enter in an input, the time to the last result's change and to the
# start of the frame that paints it.
PROBE = """
window.benchmark = {usable: null, parsed: null, calculations: []};
document.addEventListener('DOMContentLoaded', () => { benchmark.parsed = performance.now(); });
// The document has no <html> element yet when this runs: watch the whole document for it.
new MutationObserver((changes, observer) => {
    if (document.documentElement && document.documentElement.dataset.ready) {
        benchmark.usable = performance.now();
        observer.disconnect();
    }
}).observe(document, {attributes: true, attributeFilter: ['data-ready'], subtree: true});
let pressed = null;
document.addEventListener('keydown', event => {
    if (event.key === 'Enter' && event.target.matches('input'))
        pressed = performance.now();
}, true);
// The form is aria-busy from the start of a calculation until its last result is written.
document.addEventListener('DOMContentLoaded', () => {
    const form = document.getElementById('Form1');
    new MutationObserver(() => {
        if (pressed === null || form.getAttribute('aria-busy') !== 'false')
            return;
        const start = pressed;
        pressed = null;
        const written = performance.now() - start;
        requestAnimationFrame(() => benchmark.calculations.push([written, performance.now() - start]));
    }).observe(form, {attributes: true, attributeFilter: ['aria-busy']});
});
"""


def transfer(site):
    """The first visit's files, each gzip-compressed, from the server's own log."""
    log_path = Path(tempfile.mkdtemp(prefix="telescope-bench-")) / "served"
    with open(log_path, "w") as log:
        server = Server(site, log=log)
        driver, profile = browser("ru", WIDE)
        try:
            driver.get(server.url)
            WebDriverWait(driver, 15).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            # The worker is active only once its whole copy of the site is in its cache.
            driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)
            server.stop()
    # Lines of "path status"; the server's standard error may also carry the report of a connection
    # the browser dropped as it quit.
    served = [match.groups() for match in re.finditer(r"^(/\S*) (\d{3})$", log_path.read_text(), re.MULTILINE)]
    shutil.rmtree(log_path.parent, ignore_errors=True)
    rows = []
    for path, status in served:
        path = path.split("?")[0]
        if status != "200":
            rows.append((f"{path} ({status})", 0, 0))  # confirmed unchanged: no body
            continue
        file = Path(site) / (path.lstrip("/") or "index.html")
        if file.is_dir():
            file = file / "index.html"
        data = file.read_bytes()
        rows.append((path, len(data), len(gzip.compress(data, 9))))
    return rows


# The least page that takes a key: one input, no script, no style.
REFERENCE = '<!doctype html><html lang="ru"><meta charset="utf-8"><title>Ввод</title><input aria-label="Ввод">\n'


def usable(site, samples):
    """Navigation to ready, in ms: first visits (fresh profile), then visits again (the worker's),
    each just after the same visit of the reference page, which is ready once parsed."""
    first, again, reference_first, reference_again = [], [], [], []
    folder = tempfile.mkdtemp(prefix="telescope-bench-site-")
    shutil.copytree(site, folder, dirs_exist_ok=True)
    Path(folder, "reference.html").write_text(REFERENCE, encoding="utf-8")
    server = Server(folder)
    try:
        for _ in range(samples):
            driver, profile = browser("ru", WIDE)
            try:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
                for visit, reference in ((first, reference_first), (again, reference_again)):
                    driver.get(server.url + "reference.html")
                    WebDriverWait(driver, 15).until(lambda d: d.execute_script("return benchmark.parsed"))
                    reference.append(driver.execute_script("return benchmark.parsed"))
                    driver.get(server.url)
                    WebDriverWait(driver, 15).until(lambda d: d.execute_script("return benchmark.usable"))
                    visit.append(driver.execute_script("return benchmark.usable"))
                    if visit is first:
                        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")
            finally:
                driver.quit()
                shutil.rmtree(profile, ignore_errors=True)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return first, again, reference_first, reference_again


def calculate(site, runs):
    """Enter in an input to the last result written, and to the frame that paints it, in ms."""
    server = Server(site)
    driver, profile = browser("ru", WIDE)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        driver.get(server.url)
        WebDriverWait(driver, 15).until(lambda d: d.execute_script("return benchmark.usable"))
        field = driver.find_element(By.ID, "edOSK")
        driver.execute_script("arguments[0].focus()", field)
        for i in range(runs):
            field.send_keys(Keys.ENTER)
            WebDriverWait(driver, 5).until(lambda d: d.execute_script("return benchmark.calculations.length") > i)
        return driver.execute_script("return benchmark.calculations")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.stop()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    samples = int(os.environ.get("SAMPLES", "5"))

    rows = transfer(site)
    print("transfer of the first visit (gzip -9 of each file served):")
    for path, size, compressed in rows:
        print(f"  {path:28} {size:9,} B {compressed:9,} B gzip")
    total = sum(compressed for _, _, compressed in rows)
    print(f"  {'all':28} {sum(size for _, size, _ in rows):9,} B {total:9,} B gzip   (budget 102,400 B)")

    first, again, reference_first, reference_again = usable(site, samples)
    print(f"usable after navigation, median of {samples}: first visit {statistics.median(first):.1f} ms "
          f"(min {min(first):.1f}, max {max(first):.1f}), again under the service worker "
          f"{statistics.median(again):.1f} ms (min {min(again):.1f}, max {max(again):.1f})   (budget 500 ms)")
    print(f"  a page of one input and no script, visited just before each: first visit "
          f"{statistics.median(reference_first):.1f} ms, again {statistics.median(reference_again):.1f} ms; "
          f"the page takes {statistics.median(first) / statistics.median(reference_first):.2f}x and "
          f"{statistics.median(again) / statistics.median(reference_again):.2f}x that   (goal within 3x)")

    runs = samples * 20
    times = calculate(site, runs)
    written = [t[0] for t in times]
    shown = [t[1] for t in times]
    print(f"Enter to the last result, median of {runs}: written {statistics.median(written):.2f} ms "
          f"(max {max(written):.2f}), its frame begun {statistics.median(shown):.2f} ms "
          f"(max {max(shown):.2f})   (budget 5 ms)")


if __name__ == "__main__":
    main()
