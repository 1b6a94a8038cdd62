#!/usr/bin/env python3
"""Checks that every platform build's package list covers what scripts/setup.sh installs.

scripts/setup.sh installs the packages of the desktop build (its `PACKAGES=(...)` list). A
platform build of the same program for another machine (scripts/build-*.sh with a
`PACKAGES=(...)` list of its own and a `SETUP_UNNEEDED=(...)` list, which says it mirrors
scripts/setup.sh) needs each of them again, in one of three ways:

  - the same package, for the build machine or for the platform's architecture (`name` or
    `name:arm64`);
  - another package that does its work there, listed as `setup-name=its-name` in the script's
    `SETUP_REPLACED=(...)` list (the cross compiler for build-essential, say);
  - not at all, listed in the script's `SETUP_UNNEEDED=(...)` list (with a comment saying why).

Reports as `script: missing: name` each package of scripts/setup.sh a platform list lacks, and
as `script: stale: name` each entry of SETUP_REPLACED or SETUP_UNNEEDED that names no package of
scripts/setup.sh any more (or whose replacement the list lacks), then exits 1; else prints a
summary and exits 0. Build scripts with a package list but no SETUP_UNNEEDED list (a browser
build, whose libraries come from its own toolchain) are named in the summary as not mirroring
scripts/setup.sh. Python 3 standard library only: it runs in CI's first stage, before any build.
"""

import argparse
import glob
import os
import re
import sys


def bash_array(text, name):
    """The words of the bash array `name=( ... )` in text (comments dropped), or None."""
    match = re.search(rf"^\s*{name}=\(", text, re.MULTILINE)
    if not match:
        return None
    words = []
    for line in text[match.end():].splitlines():
        line = line.split("#", 1)[0]
        end = line.find(")")
        words.extend((line if end < 0 else line[:end]).split())
        if end >= 0:
            return words
    raise ValueError(f"the list {name}=( is not closed")


def check_platform(setup_packages, script_text):
    """(missing, stale) for one platform script."""
    packages = bash_array(script_text, "PACKAGES") or []
    replaced = dict(entry.split("=", 1) for entry in (bash_array(script_text, "SETUP_REPLACED") or [])
                    if "=" in entry)
    unneeded = set(bash_array(script_text, "SETUP_UNNEEDED") or [])
    have = {p.split(":", 1)[0] for p in packages}
    missing = [p for p in setup_packages
               if p not in have and p not in unneeded and not (p in replaced and replaced[p] in have)]
    stale = [p for p in sorted(unneeded) if p not in setup_packages]
    stale += [f"{p}={r}" for p, r in sorted(replaced.items()) if p not in setup_packages or r not in have]
    return missing, stale


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the platform builds' package lists.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the repository's root (default: the one this script is in)")
    parser.add_argument("scripts", nargs="*",
                        help="platform build scripts to check (default: ROOT/scripts/build-*.sh with a PACKAGES list)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    setup_path = os.path.join(root, "scripts", "setup.sh")
    try:
        with open(setup_path, encoding="utf-8") as f:
            setup_packages = bash_array(f.read(), "PACKAGES")
    except (OSError, ValueError) as error:
        print(f"check_package_lists: {setup_path}: {error}", file=sys.stderr)
        return 2
    if not setup_packages:
        print(f"check_package_lists: no PACKAGES=( list in {setup_path}", file=sys.stderr)
        return 2

    scripts = args.scripts or sorted(glob.glob(os.path.join(root, "scripts", "build-*.sh")))
    failed, checked, own = False, 0, []
    for path in scripts:
        name = os.path.relpath(path, root) if path.startswith(root + os.sep) else path
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if bash_array(text, "PACKAGES") is None:
                if args.scripts:
                    raise ValueError("no PACKAGES=( list")
                continue
            if bash_array(text, "SETUP_UNNEEDED") is None and not args.scripts:
                own.append(name)
                continue
            missing, stale = check_platform(setup_packages, text)
        except (OSError, ValueError) as error:
            print(f"check_package_lists: {path}: {error}", file=sys.stderr)
            return 2
        checked += 1
        for p in missing:
            print(f"{name}: missing: {p} (scripts/setup.sh installs it; add it, or list it in "
                  f"SETUP_REPLACED or SETUP_UNNEEDED with the reason)")
        for p in stale:
            print(f"{name}: stale: {p} (no longer matches scripts/setup.sh and the list: delete or mend it)")
        failed = failed or bool(missing or stale)
    if failed:
        return 1
    print(f"package lists: {checked} platform builds cover the {len(setup_packages)} packages of scripts/setup.sh" +
          (f"; with lists of their own: {', '.join(own)}" if own else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
