#!/usr/bin/env python3
"""Checks the layer rules of the source tree (docs/architecture.md).

Reads the layers and their links from the CMake files under src/ (the `kestrune_layer(...)`,
`add_executable(...)` and `target_link_libraries(...)` calls) and the quoted includes of every
file under src/ (and of tests/engine/, which mirrors the engine), then checks:

  engine-includes-game    the engine (src/engine, tests/engine) includes no game code
  game-includes-platform  game code includes no header under engine/platform/ (src/entry/, the
                          platform's entry, may)
  library-reaches-run     the library (src/library) neither includes nor links the run (core,
                          world, or the run's base)
  layer-cycle             the layers' links form no cycle
  link-upward             a layer links only layers below it in the layer order
  include-without-link    a file includes only headers of its own layer or of layers its layer
                          links (directly or through their public links)
  unranked-layer          every layer has a place in the layer order below
  no-layer                every source file belongs to a layer or an executable
  symbol-from-above       (with --archives) a layer's built library uses only symbols defined
                          in itself or in the layers it links

Known violations that are being removed are listed in tools/layer-exceptions.txt, one
`path rule  # why` a line: they are reported as known and do not fail the check. An entry that
no longer matches a violation is itself an error (stale-exception), so the list only shrinks.

Prints each violation as `path:line: rule: message` and exits 1; else prints a summary and exits
0. `--edges` also prints the include edges between layers. Python 3 standard library only.
"""

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

# The layer order: a layer may link only layers of a lower level.
LEVELS = {
    "kestrune_engine": 0,  # runtime, device interfaces
    "kestrune_platform": 1,  # the engine's backends (SDL, GL, FFmpeg, desktop, headless)
    "kestrune_settings": 2,  # the player's settings
    "kestrune_base": 2,  # the run's base: bus, payloads, component base, pools, helpers
    "kestrune_ads": 2,  # the banner's manager
    "kestrune_library": 2,  # the music library
    "kestrune_world": 3,  # the tube
    "kestrune_audio": 3,  # the music's visuals
    "kestrune_ui": 3,  # HUD and menus
    "kestrune_core": 4,  # the session, the player, the points
    "kestrune_libraryui": 4,  # the song list screen
    "kestrune_app": 5,  # the scenes' content, the command line
    "kestrune_boot": 6,  # the one start-up sequence over a platform's services
    "kestrune_entry_headless": 7,  # the headless surface any platform's entry may use
    "kestrune_entry_template": 8,  # the entry a new platform starts from
    "kestrune": 8,  # the executable: the chosen platform's entry and its wiring
}
ENGINE_LAYERS = {"kestrune_engine", "kestrune_platform"}
RUN_LAYERS = {"kestrune_core", "kestrune_world", "kestrune_base"}
RUN_FOLDERS = ("core/", "world/", "base/")
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Violation:
    def __init__(self, path, line, rule, message):
        self.path, self.line, self.rule, self.message = path, line, rule, message

    def __str__(self):
        where = f"{self.path}:{self.line}" if self.line else self.path
        return f"{where}: {self.rule}: {self.message}"


def strip_cmake_comments(text):
    return "\n".join(re.sub(r"(^|\s)#.*$", "", line) for line in text.splitlines())


def cmake_calls(text, command):
    """Argument lists of every call of `command` (no nested parentheses in the arguments)."""
    for match in re.finditer(r"\b" + command + r"\s*\(([^()]*)\)", text):
        yield match.group(1).split(), text[: match.start()].count("\n") + 1


class Graph:
    """Layers (libraries and executables), the folders and files they own, and their links."""

    def __init__(self):
        self.folder_owner = {}  # "world" -> "kestrune_world" (relative to src/)
        self.file_owner = {}  # "app/main.cpp" -> "kestrune"
        self.links = defaultdict(set)
        self.link_lines = {}  # (from, to) -> "src/CMakeLists.txt:12"
        self.where = {}  # layer -> where it is declared
        self.excluded_names = set()  # file names the layers leave to an executable


def backend_dirs(src):
    """Every platform's own backend folders (`set(KESTRUNE_BACKEND_DIRS ...)` in
    src/entry/*/Backends.cmake): the chosen platform's join kestrune_platform."""
    dirs = []
    entry = os.path.join(src, "entry")
    for name in sorted(os.listdir(entry)) if os.path.isdir(entry) else []:
        path = os.path.join(entry, name, "Backends.cmake")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                for args, _ in cmake_calls(strip_cmake_comments(f.read()), "set"):
                    if args and args[0] == "KESTRUNE_BACKEND_DIRS":
                        dirs.extend(args[1:])
    return dirs


def read_graph(src):
    graph = Graph()
    backends = backend_dirs(src)
    for folder, _, names in sorted(os.walk(src)):
        if "CMakeLists.txt" not in names:
            continue
        cmake_path = os.path.join(folder, "CMakeLists.txt")
        shown = os.path.relpath(cmake_path, os.path.dirname(src))
        base = os.path.relpath(folder, src)
        base = "" if base == "." else base + "/"
        with open(cmake_path, encoding="utf-8") as f:
            text = strip_cmake_comments(f.read())
        for pattern in re.findall(r'EXCLUDE\s+REGEX\s+"/([A-Za-z0-9_]+)\\\\?\.(\w+)\$"', text):
            graph.excluded_names.add(f"{pattern[0]}.{pattern[1]}")
        for args, line in cmake_calls(text, "kestrune_layer"):
            if not args:
                continue
            name, mode = args[0], None
            graph.where[name] = f"{shown}:{line}"
            graph.links.setdefault(name, set())
            for arg in args[1:]:
                if arg in ("DIRS", "DEPS"):
                    mode = arg
                elif mode == "DIRS" and arg == "${KESTRUNE_BACKEND_DIRS}":
                    for folder_name in backends:
                        graph.folder_owner[base + folder_name] = name
                elif mode == "DIRS":
                    graph.folder_owner[base + arg.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")] = name
                elif mode == "DEPS" and arg.startswith("kestrune_"):
                    graph.links[name].add(arg)
                    graph.link_lines.setdefault((name, arg), f"{shown}:{line}")
        for command in ("add_executable", "add_library", "target_sources"):
            for args, line in cmake_calls(text, command):
                if not args or args[0].startswith("${"):
                    continue
                name = args[0]
                if command != "target_sources":
                    graph.where.setdefault(name, f"{shown}:{line}")
                    graph.links.setdefault(name, set())
                elif name not in graph.links:
                    continue
                for arg in args[1:]:
                    arg = arg.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")
                    if arg.endswith(SOURCE_SUFFIXES) and "${" not in arg:
                        graph.file_owner[base + arg] = name
        for args, line in cmake_calls(text, "target_link_libraries"):
            if not args:
                continue
            name = args[0]
            if name not in graph.links:
                continue
            for arg in args[1:]:
                if arg.startswith("kestrune_") and arg != "kestrune_warnings":
                    graph.links[name].add(arg)
                    graph.link_lines.setdefault((name, arg), f"{shown}:{line}")
    # A folder that holds an executable's sources and is no layer's belongs to that executable
    # (its headers too).
    for rel, name in sorted(graph.file_owner.items()):
        graph.folder_owner.setdefault(os.path.dirname(rel), name)
    # Only links between layers of this tree count (helper targets such as warnings are not layers).
    for name in graph.links:
        graph.links[name] &= set(graph.links)
    return graph


def reachable(graph, start):
    seen, todo = set(), list(graph.links.get(start, ()))
    while todo:
        layer = todo.pop()
        if layer in seen:
            continue
        seen.add(layer)
        todo.extend(graph.links.get(layer, ()))
    return seen


def find_cycles(graph):
    """Each strongly connected group of two or more layers (or a layer linking itself)."""
    index, low, stack, on_stack, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.links.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1 or v in graph.links.get(v, ()):
                groups.append(sorted(group))

    for v in sorted(graph.links):
        if v not in index:
            visit(v)
    return groups


def owner_of(graph, rel):
    """The layer a file under src/ (path relative to src/) belongs to, or None."""
    if rel in graph.file_owner:
        return graph.file_owner[rel]
    folder, name = os.path.split(rel)
    if name in graph.excluded_names and rel.endswith(".cpp"):
        return None
    return graph.folder_owner.get(folder)


def scan_files(root, top):
    base = os.path.join(root, top)
    for folder, dirs, names in os.walk(base):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE.match(text)
            if match:
                yield number, os.path.normpath(match.group(1)).replace(os.sep, "/")


def is_engine_path(rel):
    return rel.startswith("src/engine/") or rel.startswith("tests/engine/")


def check(root):
    src = os.path.join(root, "src")
    graph = read_graph(src)
    found = []
    edges = defaultdict(int)
    files = 0

    for name in sorted(graph.links):
        if name not in LEVELS:
            found.append(Violation(graph.where.get(name, "src"), 0, "unranked-layer",
                                   f"{name} has no place in the layer order (tools/check_layers.py, "
                                   "docs/architecture.md)"))
    for group in find_cycles(graph):
        found.append(Violation(graph.where.get(group[0], "src"), 0, "layer-cycle",
                               "these layers link each other: " + " <-> ".join(group)))
    for name in sorted(graph.links):
        for dep in sorted(graph.links[name]):
            if name in LEVELS and dep in LEVELS and LEVELS[dep] >= LEVELS[name]:
                found.append(Violation(graph.link_lines.get((name, dep), graph.where.get(name)), 0,
                                       "link-upward", f"{name} links {dep}, which is not below it"))
    if "kestrune_library" in graph.links:
        for dep in sorted(reachable(graph, "kestrune_library") & RUN_LAYERS):
            found.append(Violation(graph.where["kestrune_library"], 0, "library-reaches-run",
                                   f"kestrune_library links {dep}"))

    reach = {name: reachable(graph, name) for name in graph.links}
    for top in ("src", "tests/engine"):
        for rel, path in scan_files(root, top):
            files += 1
            layer = owner_of(graph, rel[len("src/"):]) if top == "src" else None
            if top == "src" and layer is None:
                found.append(Violation(rel, 0, "no-layer", "belongs to no layer or executable in src/CMakeLists.txt"))
            for line, header in includes_of(path):
                target = os.path.join(src, header)
                if not os.path.isfile(target):
                    continue  # a system header, or one beside the file
                to_layer = owner_of(graph, header)
                game_header = to_layer is not None and to_layer not in ENGINE_LAYERS
                if is_engine_path(rel) and game_header:
                    found.append(Violation(rel, line, "engine-includes-game", f'includes "{header}" ({to_layer})'))
                if (top == "src" and not is_engine_path(rel) and not rel.startswith("src/entry/")
                        and header.startswith("engine/platform/")):
                    found.append(Violation(rel, line, "game-includes-platform", f'includes "{header}"'))
                if rel.startswith("src/library/") and header.startswith(RUN_FOLDERS):
                    found.append(Violation(rel, line, "library-reaches-run", f'includes "{header}"'))
                if layer is None or to_layer is None:
                    continue
                if to_layer != layer:
                    edges[(layer, to_layer)] += 1
                    if to_layer not in reach.get(layer, ()):
                        found.append(Violation(rel, line, "include-without-link",
                                               f'includes "{header}" ({to_layer}), which {layer} does not link'))
    return graph, found, edges, files


def archive_symbols(archive, nm="nm"):
    """(defined, undefined) external symbols of a static library, read with nm."""
    def run(*flags):
        done = subprocess.run([nm, "-C", *flags, archive], capture_output=True, text=True)
        if done.returncode != 0:
            raise OSError(f"nm failed on '{archive}': {done.stderr.strip()}")
        return done.stdout.splitlines()

    defined, undefined = set(), set()
    for line in run("--defined-only", "-g"):
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] not in ("U", "w", "v"):
            defined.add(parts[2])
    for line in run("-u"):
        text = line.strip()
        if text.startswith("U "):
            undefined.add(text[2:].strip())
    return defined, undefined


def check_archives(graph, folder, nm="nm"):
    """symbol-from-above: a layer's library uses a symbol that only layers it does not link
    define (a call that the includes do not show, e.g. a class whose definitions are spread
    over layers)."""
    found, symbols = [], {}
    for name in sorted(graph.links):
        archive = os.path.join(folder, f"lib{name}.a")
        if os.path.isfile(archive):
            symbols[name] = archive_symbols(archive, nm)
    owners = defaultdict(set)
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            owners[symbol].add(name)
    for name, (defined, undefined) in sorted(symbols.items()):
        allowed = reachable(graph, name) | {name}
        by_layer = defaultdict(list)
        for symbol in sorted(undefined - defined):
            where = owners.get(symbol)
            if where and not where & allowed:
                by_layer[min(where)].append(symbol)
        for above, used in sorted(by_layer.items()):
            more = f" and {len(used) - 1} more" if len(used) > 1 else ""
            found.append(Violation(f"lib{name}.a", 0, "symbol-from-above",
                                   f"uses {used[0]}{more}, defined only in {above}, which {name} does not link"))
    return found, len(symbols)


def read_exceptions(path):
    entries, problems = [], []
    if not os.path.isfile(path):
        return entries, problems
    shown = os.path.relpath(path)
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            body, _, comment = text.partition("#")
            words = body.split()
            if not words:
                continue
            if len(words) != 2 or not comment.strip():
                problems.append(Violation(shown, number, "bad-exception",
                                          "an entry is `path rule  # why`"))
                continue
            entries.append((words[0], words[1], number))
    return entries, problems


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the layer rules of the source tree.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the repository's root (default: the one this script is in)")
    parser.add_argument("--exceptions", help="the known violations (default: ROOT/tools/layer-exceptions.txt)")
    parser.add_argument("--edges", action="store_true", help="also print the include edges between layers")
    parser.add_argument("--archives", metavar="DIR",
                        help="also check the built layers' libraries in DIR (build/src): each uses only "
                             "symbols of itself and of the layers it links")
    parser.add_argument("--nm", default="nm", help="the nm that reads those libraries (a cross build's own)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check_layers: no src/ folder under '{root}'", file=sys.stderr)
        return 2

    graph, found, edges, files = check(root)
    archives = 0
    if args.archives:
        try:
            from_archives, archives = check_archives(graph, args.archives, args.nm)
        except OSError as error:
            print(f"check_layers: {error}", file=sys.stderr)
            return 2
        if archives == 0:
            print(f"check_layers: no layer's library under '{args.archives}'", file=sys.stderr)
            return 2
        found.extend(from_archives)
    entries, problems = read_exceptions(args.exceptions or os.path.join(root, "tools", "layer-exceptions.txt"))
    known, failing, used = [], list(problems), set()
    for v in found:
        match = next((e for e in entries if e[0] == v.path and e[1] == v.rule), None)
        if match:
            used.add(match)
            known.append(v)
        else:
            failing.append(v)
    for entry in entries:
        if entry not in used:
            failing.append(Violation(os.path.relpath(args.exceptions) if args.exceptions else "tools/layer-exceptions.txt",
                                     entry[2], "stale-exception",
                                     f"{entry[0]} {entry[1]} no longer occurs: delete the line"))

    for v in known:
        print(f"known, being removed: {v}")
    for v in failing:
        print(v)
    if args.edges or not failing:
        total = sum(edges.values())
        print(f"include edges between layers: {total} in {len(edges)} pairs")
        if args.edges:
            for (a, b), n in sorted(edges.items()):
                print(f"  {a} -> {b}: {n}")
    if failing:
        print(f"check_layers: {len(failing)} violation(s) of the layer rules (docs/architecture.md)")
        return 1
    layers = sum(1 for name in graph.links)
    links = sum(len(deps) for deps in graph.links.values())
    libraries = f", {archives} libraries" if archives else ""
    print(f"check_layers: ok: {layers} layers, {links} links, {files} files{libraries}; "
          f"{len(known)} known violation(s) being removed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
