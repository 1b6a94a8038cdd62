#!/usr/bin/env python3
"""The package lists' check on small fixture trees: a platform list that covers the setup
script passes; one that lacks a package, or keeps an entry that matches nothing, fails naming it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_package_lists.py")

SETUP = """\
#!/usr/bin/env bash
PACKAGES=(
  build-essential cmake git
  libsdl2-dev libicu-dev  # a comment with a word-dev in it
  # a whole comment line: libnothing-dev
  libbenchmark-dev xvfb
)
"""

PLATFORM = """\
#!/usr/bin/env bash
PACKAGES=(
  crossbuild-essential-arm64 cmake
  libsdl2-dev:arm64 libicu-dev:arm64
  xvfb
)
SETUP_REPLACED=(build-essential=crossbuild-essential-arm64)
SETUP_UNNEEDED=(
  git  # described on the host
  libbenchmark-dev
)
"""


def run_check(platform, setup=SETUP):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "setup.sh"), "w", encoding="utf-8") as f:
            f.write(setup)
        with open(os.path.join(root, "scripts", "build-arm64.sh"), "w", encoding="utf-8") as f:
            f.write(platform)
        # A script without a list of its own is not a platform build: skipped; one whose list
        # does not mirror the setup script's (no SETUP_UNNEEDED list) is named as such.
        with open(os.path.join(root, "scripts", "build-other.sh"), "w", encoding="utf-8") as f:
            f.write("#!/usr/bin/env bash\necho no list\n")
        with open(os.path.join(root, "scripts", "build-web.sh"), "w", encoding="utf-8") as f:
            f.write("#!/usr/bin/env bash\nPACKAGES=(emscripten nodejs)\n")
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class PackageListsTest(unittest.TestCase):
    def test_covering_list_passes(self):
        code, out = run_check(PLATFORM)
        self.assertEqual(code, 0, out)
        self.assertIn("1 platform builds cover the 7 packages", out)
        self.assertIn("with lists of their own: scripts/build-web.sh", out)

    def test_each_gap_fails_naming_the_package(self):
        cases = [
            # (a text of the platform script, what it becomes, the line the check must print)
            ("libicu-dev:arm64", "", "scripts/build-arm64.sh: missing: libicu-dev"),
            ("  xvfb\n", "", "scripts/build-arm64.sh: missing: xvfb"),
            ("  git  # described on the host\n", "", "scripts/build-arm64.sh: missing: git"),
            # A replacement that the list no longer has does not cover its package.
            ("crossbuild-essential-arm64 cmake", "cmake", "scripts/build-arm64.sh: missing: build-essential"),
        ]
        for removed, kept, expected in cases:
            with self.subTest(removed=removed):
                platform = PLATFORM.replace(removed, kept)
                self.assertNotEqual(platform, PLATFORM)
                code, out = run_check(platform)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_new_setup_package_fails_until_listed(self):
        setup = SETUP.replace("libicu-dev", "libicu-dev libharfbuzz-dev")
        code, out = run_check(PLATFORM, setup)
        self.assertEqual(code, 1, out)
        self.assertIn("missing: libharfbuzz-dev", out)
        code, out = run_check(PLATFORM.replace("libicu-dev:arm64", "libicu-dev:arm64 libharfbuzz-dev:arm64"), setup)
        self.assertEqual(code, 0, out)

    def test_stale_entries_fail(self):
        code, out = run_check(PLATFORM, SETUP.replace("libbenchmark-dev ", ""))
        self.assertEqual(code, 1, out)
        self.assertIn("stale: libbenchmark-dev", out)
        code, out = run_check(PLATFORM, SETUP.replace("build-essential ", ""))
        self.assertEqual(code, 1, out)
        self.assertIn("stale: build-essential=crossbuild-essential-arm64", out)

    def test_unreadable_lists_are_refused(self):
        code, out = run_check(PLATFORM, "#!/usr/bin/env bash\necho no list\n")
        self.assertEqual(code, 2, out)
        self.assertIn("no PACKAGES=( list", out)
        code, out = run_check(PLATFORM, "PACKAGES=(\n  cmake\n")
        self.assertEqual(code, 2, out)
        self.assertIn("not closed", out)


if __name__ == "__main__":
    unittest.main()
