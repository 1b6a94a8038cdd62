#!/usr/bin/env python3
"""The layer rules' check on small fixture trees: a clean tree passes, and each planted
violation fails the check naming its rule and where it is."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

CMAKE = """\
function(kestrune_layer name)
  list(FILTER sources EXCLUDE REGEX "/main\\\\.cpp$")
endfunction()
kestrune_layer(kestrune_engine DIRS engine engine/platform DEPS glm::glm)
kestrune_layer(kestrune_platform DIRS engine/platform/sdl DEPS kestrune_engine SDL2::SDL2)
kestrune_layer(kestrune_base DIRS base DEPS kestrune_engine)
kestrune_layer(kestrune_world DIRS world DEPS kestrune_base kestrune_engine)
kestrune_layer(kestrune_core DIRS core DEPS kestrune_world kestrune_base kestrune_engine)
kestrune_layer(kestrune_library DIRS library DEPS kestrune_engine)
kestrune_layer(kestrune_app DIRS app DEPS kestrune_library kestrune_core kestrune_platform kestrune_engine)
add_executable(kestrune entry/main.cpp)
target_link_libraries(kestrune PRIVATE kestrune_app kestrune_warnings)
"""

# A tree that keeps every rule: each layer includes only what it links, the entry includes the
# platform.
CLEAN = {
    "src/CMakeLists.txt": CMAKE,
    "src/engine/Object.h": "#pragma once\n#include <vector>\n",
    "src/engine/platform/Window.h": '#pragma once\n#include "engine/Object.h"\n',
    "src/engine/platform/sdl/SdlWindow.h": '#pragma once\n#include "engine/platform/Window.h"\n',
    "src/engine/platform/sdl/SdlWindow.cpp": '#include "engine/platform/sdl/SdlWindow.h"\n',
    "src/base/Bus.h": '#pragma once\n#include "engine/Object.h"\n',
    "src/world/Ring.h": '#pragma once\n#include "base/Bus.h"\n',
    "src/world/Ring.cpp": '#include "world/Ring.h"\n#include "engine/Object.h"\n',
    "src/core/Session.h": '#pragma once\n#include "base/Bus.h"\n',
    "src/core/Session.cpp": '#include "core/Session.h"\n#include "world/Ring.h"\n',
    "src/library/Scan.cpp": '#include "engine/Object.h"\n',
    "src/app/Scene.cpp": '#include "core/Session.h"\n#include "engine/Object.h"\n',
    "src/entry/Wiring.h": '#pragma once\n#include "engine/platform/sdl/SdlWindow.h"\n',
    "src/entry/main.cpp": '#include "entry/Wiring.h"\n#include "app/Scene.h"\n',
    "src/app/Scene.h": "#pragma once\n",
}


def run_check(files, extra_args=()):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root, *extra_args],
                              capture_output=True, text=True, cwd=root)
        return done.returncode, done.stdout + done.stderr


def planted(changes):
    files = dict(CLEAN)
    for rel, text in changes.items():
        files[rel] = files.get(rel, "") + text
    return files


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run_check(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("check_layers: ok", out)

    def test_each_planted_violation_fails_naming_its_rule(self):
        cases = [
            # (what is planted, the changes, the rule, where it is reported)
            ("engine includes game code", {"src/engine/Object.cpp": '#include "engine/Object.h"\n#include "base/Bus.h"\n'},
             "engine-includes-game", "src/engine/Object.cpp:2"),
            ("game code includes engine/platform", {"src/world/Ring.cpp": '#include "engine/platform/sdl/SdlWindow.h"\n'},
             "game-includes-platform", "src/world/Ring.cpp:3"),
            ("the library includes core", {"src/library/Scan.cpp": '#include "core/Session.h"\n'},
             "library-reaches-run", "src/library/Scan.cpp:2"),
            ("the library links the run", {"src/CMakeLists.txt": "target_link_libraries(kestrune_library PUBLIC kestrune_world)\n"},
             "library-reaches-run", "kestrune_library links kestrune_world"),
            ("a cycle", {"src/CMakeLists.txt": "target_link_libraries(kestrune_world PUBLIC kestrune_core)\n"},
             "layer-cycle", "kestrune_core <-> kestrune_world"),
            ("a link upward", {"src/CMakeLists.txt": "target_link_libraries(kestrune_platform PUBLIC kestrune_base)\n"},
             "link-upward", "kestrune_platform links kestrune_base"),
            ("an include of a layer not linked", {"src/world/Ring.cpp": '#include "core/Session.h"\n'},
             "include-without-link", "src/world/Ring.cpp:3"),
            ("a layer outside the order", {"src/CMakeLists.txt": "kestrune_layer(kestrune_extra DIRS extra DEPS kestrune_engine)\n"},
             "unranked-layer", "kestrune_extra"),
            ("a file outside every layer", {"src/stray/Loose.cpp": "int x;\n"},
             "no-layer", "src/stray/Loose.cpp"),
        ]
        for what, changes, rule, where in cases:
            with self.subTest(what):
                code, out = run_check(planted(changes))
                self.assertEqual(code, 1, out)
                lines = [line for line in out.splitlines() if f": {rule}: " in line]
                self.assertTrue(lines, f"{rule} not reported:\n{out}")
                self.assertTrue(any(where in line for line in lines), f"{where} not named:\n{out}")

    def test_known_exception_passes_and_stale_one_fails(self):
        entry = "src/app/Scene.cpp game-includes-platform  # moving out\n"
        files = planted({"src/app/Scene.cpp": '#include "engine/platform/sdl/SdlWindow.h"\n'})
        files["tools/layer-exceptions.txt"] = entry
        code, out = run_check(files)
        self.assertEqual(code, 0, out)
        self.assertIn("known, being removed: src/app/Scene.cpp:3: game-includes-platform", out)

        stale = dict(CLEAN)
        stale["tools/layer-exceptions.txt"] = entry
        code, out = run_check(stale)
        self.assertEqual(code, 1, out)
        self.assertIn("stale-exception: src/app/Scene.cpp game-includes-platform no longer occurs", out)

    def test_exception_without_reason_is_refused(self):
        files = dict(CLEAN)
        files["tools/layer-exceptions.txt"] = "src/app/Scene.cpp game-includes-platform\n"
        code, out = run_check(files)
        self.assertEqual(code, 1, out)
        self.assertIn("bad-exception", out)

    def test_a_library_using_a_symbol_from_above_fails(self):
        # world's library calls a function only core's defines (world does not link core); the
        # same call into base's library is allowed.
        with tempfile.TemporaryDirectory() as build:
            def archive(layer, code):
                source = os.path.join(build, layer + ".cpp")
                with open(source, "w", encoding="utf-8") as f:
                    f.write(code)
                obj = os.path.join(build, layer + ".o")
                subprocess.run([os.environ.get("CXX", "c++"), "-c", source, "-o", obj], check=True)
                subprocess.run([os.environ.get("AR", "ar"), "rcs", os.path.join(build, f"libkestrune_{layer}.a"), obj],
                               check=True)

            archive("base", "int BaseHelper() { return 1; }\n")
            archive("core", "int SessionSpeed() { return 2; }\n")
            archive("world", "int BaseHelper();\nint RingLength() { return BaseHelper(); }\n")
            nm = ["--nm", os.environ["NM"]] if os.environ.get("NM") else []
            code, out = run_check(CLEAN, ["--archives", build, *nm])
            self.assertEqual(code, 0, out)
            self.assertIn("3 libraries", out)

            archive("world", "int SessionSpeed();\nint RingLength() { return SessionSpeed(); }\n")
            code, out = run_check(CLEAN, ["--archives", build, *nm])
            self.assertEqual(code, 1, out)
            self.assertIn("libkestrune_world.a: symbol-from-above: uses SessionSpeed(), defined only in "
                          "kestrune_core, which kestrune_world does not link", out)


if __name__ == "__main__":
    unittest.main()
