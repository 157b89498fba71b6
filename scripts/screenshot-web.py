#!/usr/bin/python3
"""Takes the README's two pictures of the web page, after Enter on the inputs it opens with, as the
window's picture is taken: at desktop width (1280 x 800) and on a phone (360 x 640), in headless
Chromium with a Russian browser language. Needs the page built (the web preset: scripts/serve-web
or cmake --build --preset web) and Debian's chromium, chromium-driver and python3-selenium.
Usage: scripts/screenshot-web.py [SITE_FOLDER]   (build-web/site; writes docs/web-1280x800.png and
docs/web-360x640.png, and docs/web-drawing-1280x800.png and docs/web-drawing-360x640.png with the
telescope's drawing in view)"""
import shutil
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tests" / "web"))
from page_browser import PHONE, WIDE, Server, browser  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else str(root / "build-web" / "site")
server = Server(site)
try:
    for size in (WIDE, PHONE):
        driver, profile = browser("ru", size)
        try:
            driver.get(server.url)
            WebDriverWait(driver, 15).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            driver.switch_to.active_element.send_keys(Keys.ENTER)
            WebDriverWait(driver, 5).until(lambda d: d.execute_script(
                "return document.getElementById('Form1').getAttribute('aria-busy') === 'false'"))
            driver.execute_async_script("document.fonts.ready.then(() => arguments[0](true))")
            # As the user sees it: after the phone's smooth scroll to the results has ended.
            driver.execute_async_script("""
                const done = arguments[0];
                let last = -1;
                const settle = () => { if (window.scrollY === last) done(true); else { last = window.scrollY; setTimeout(settle, 200); } };
                settle();""")
            out = root / "docs" / f"web-{size[0]}x{size[1]}.png"
            driver.save_screenshot(str(out))
            print(out)
            # And the drawing of that calculation, scrolled into view under the results.
            driver.execute_script("document.getElementById('drawing').scrollIntoView({block: 'start', behavior: 'instant'})")
            out = root / "docs" / f"web-drawing-{size[0]}x{size[1]}.png"
            driver.save_screenshot(str(out))
            print(out)
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)
finally:
    server.stop()
