#!/usr/bin/python3
"""Lighthouse (npm, pinned by tests/web/package-lock.json) on the built site, served on 127.0.0.1 by
web/serve.py, as a phone and as a desktop: every scored audit of accessibility, best practices and
SEO must pass. The audits that judge response headers a static host cannot be assumed to send
(a Content Security Policy or HSTS header, isolation, framing) are Lighthouse's informative ones,
and are only printed; so is the performance score, which depends on the machine.

Usage: test_audits.py SITE_FOLDER LIGHTHOUSE_PROGRAM [unittest arguments]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from page_browser import Server

SITE, LIGHTHOUSE = sys.argv[1:3] if len(sys.argv) >= 3 else (None, None)
JUDGED = ("accessibility", "best-practices", "seo")


def chromium_flags():
    flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    return flags


class AuditTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def lighthouse(self, form):
        folder = tempfile.mkdtemp(prefix="telescope-lighthouse-")
        self.addCleanup(shutil.rmtree, folder, True)
        report = os.path.join(folder, "report.json")
        command = [LIGHTHOUSE, self.server.url, "--output=json", f"--output-path={report}", "--quiet",
                   "--only-categories=" + ",".join(("performance",) + JUDGED),
                   "--chrome-flags=" + " ".join(chromium_flags() + [f"--user-data-dir={folder}/profile"])]
        if form == "desktop":
            command.append("--preset=desktop")
        subprocess.run(command, check=True, timeout=240, env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
        with open(report, encoding="utf-8") as f:
            return json.load(f)

    def test_every_scored_audit_passes(self):
        for form in ("mobile", "desktop"):
            with self.subTest(form):
                report = self.lighthouse(form)
                self.assertIsNone(report.get("runtimeError"), report.get("runtimeError"))
                categories = report["categories"]
                print(f"\nLighthouse {report['lighthouseVersion']}, {form}: " +
                      ", ".join(f"{key} {round(c['score'] * 100)}" for key, c in categories.items()))
                failed = []
                for key in JUDGED:
                    for ref in categories[key]["auditRefs"]:
                        audit = report["audits"][ref["id"]]
                        if audit["score"] is None or audit["score"] >= 1:
                            continue
                        line = f"{key}: {ref['id']} ({audit['title']}) {audit['score']}"
                        if audit["scoreDisplayMode"] in ("informative", "manual", "notApplicable") or ref["weight"] == 0:
                            print("  informative, not judged: " + line)
                        else:
                            failed.append(line)
                self.assertEqual(failed, [])
                for key in JUDGED:
                    self.assertEqual(categories[key]["score"], 1, key)


if __name__ == "__main__":
    if SITE is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
