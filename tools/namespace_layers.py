#!/usr/bin/env python3
"""Puts each game layer of src/ in a namespace named after its folder, and qualifies its names
where other code uses them. Safe to run again: a layer already in its namespace is left as it is.

    python3 tools/namespace_layers.py               rewrite the tree in place
    python3 tools/namespace_layers.py --dry-run     print what would change, change nothing
    python3 tools/namespace_layers.py --layers base,core   only these layers (the rest stay global)
    python3 tools/namespace_layers.py --report      also list every qualification it makes

What it does, file by file (src/, tests/, bench/, fuzz/, tools/; C++ sources and headers):

  * In a file of a layer folder (src/<layer>/), the code after the includes goes into
    `namespace <layer> { ... }`. Blocks that must stay where they are stay outside it: other
    namespaces' blocks (`namespace engine { class GameObject; }`, the menu kit's
    `Quorvel::Kestrune` and `Quorvel::Mivu`, `std`), and definitions of another layer's members.
    The layer's own helper namespaces (`Utils`, `panel`, anonymous ones) go inside.
  * A forward declaration of another layer's class (`class Player;` in a world header) becomes
    `namespace core { class Player; }` beside the file's other namespace blocks.
  * A friend that names a class of no layer (a test's probe) is declared at the global scope
    first and befriended as `::Name`, so the friendship still reaches it.
  * Every use of a layer's name outside its own namespace is qualified (`core::Player`). In a
    .cpp file that uses a layer's names at least USING_THRESHOLD times, `using namespace <layer>;`
    after the includes does instead (names defined in several layers, like each layer's `Utils`,
    are always qualified, which keeps them unambiguous).

Names come from the top-level declarations of the layers' headers (classes, structs, enums,
aliases, functions, variables, and the members of the layers' own namespaces). The scanner is a
C++ tokenizer, not a compiler: it never touches comments, strings or preprocessor lines, and it
leaves a name alone after `.`, `->` or a qualifier. Type names turned into text (demangled names
in messages) read without the layer namespace: base::ReadableTypeName strips it.

Python 3 standard library only.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Layer folder under src/ -> its namespace.
LAYERS = {
    "base": "base",
    "ads": "ads",
    "library": "library",
    "world": "world",
    "audio": "audio",
    "ui": "ui",
    "core": "core",
    "libraryui": "libraryui",
}
# Namespaces that are not a layer's own and whose blocks stay at the global scope.
# TagLib: the tag library's own classes, declared ahead.
FOREIGN_NAMESPACES = {"engine", "std", "Quorvel", "app", "boot", "settings", "nlohmann", "glm", "TagLib"}
SCANNED_FOLDERS = ("src", "tests", "bench", "fuzz", "tools")
USING_THRESHOLD = 3

TOKEN = re.compile(
    r"""
 (?P<pp>(?<![^\n])[ \t]*\#(?:[^\n\\]|\\.)*(?:\\\n(?:[^\n\\]|\\.)*)*)
|(?P<comment>//[^\n]*|/\*.*?\*/)
|(?P<ws>[ \t\r]*\n|[ \t\r]+)
|(?P<rawstr>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
|(?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
|(?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)+')
|(?P<num>\.?[0-9](?:[eEpP][+-]|[0-9a-zA-Z_.']|)*)
|(?P<ident>[A-Za-z_][A-Za-z0-9_]*)
|(?P<punct>::|->\*?|\.\.\.|<<=|>>=|<=>|[-+*/%&|^!=<>]=|&&|\|\||\+\+|--|<<|[{}()\[\];,.<>?:~!+\-*/%&|^=\#@\\])
""",
    re.S | re.X,
)

KEYWORDS = set(
    """alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
    concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
    decltype default delete do double dynamic_cast else enum explicit export extern false float
    for friend goto if inline int long mutable namespace new noexcept not nullptr operator or
    private protected public register reinterpret_cast requires return short signed sizeof static
    static_assert static_cast struct switch template this thread_local throw true try typedef
    typeid typename union unsigned using virtual void volatile wchar_t while override final""".split()
)


class Tok:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end

    def __repr__(self):
        return f"{self.kind}:{self.text!r}"


def tokenize(src, path="?"):
    out, pos = [], 0
    while pos < len(src):
        m = TOKEN.match(src, pos)
        if not m:
            raise SystemExit(f"{path}: cannot read the C++ at offset {pos}: {src[pos:pos + 40]!r}")
        kind = "rawstr" if m.lastgroup == "delim" else m.lastgroup
        if kind != "ws":
            out.append(Tok(kind, m.group(0), m.start(), m.end()))
        pos = m.end()
    return out


def code(tokens):
    """Indexes of the tokens that are code (no comments, no preprocessor lines)."""
    return [i for i, t in enumerate(tokens) if t.kind not in ("comment", "pp")]


class Item:
    """One top-level declaration: tokens [first, last] (code tokens), what it declares."""

    def __init__(self, kind, first, last):
        self.kind, self.first, self.last = kind, first, last
        self.name = None  # declared name, if any
        self.forward = False  # a class declared without a body
        self.qualifier = None  # first component of a qualified declarator (`Foo` of Foo::Bar)
        self.namespace = None  # for namespace blocks: the name ('' for an anonymous one)
        self.inner = None  # for namespace blocks: the items inside
        self.is_static = False


def match_close(tokens, i, open_t, close_t):
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j]
        if t.kind != "punct":
            continue
        if t.text == open_t:
            depth += 1
        elif t.text == close_t:
            depth -= 1
            if depth == 0:
                return j
    raise ValueError("unbalanced " + open_t)


def skip_angles(tokens, i):
    """Index after the template argument list that opens at tokens[i] ('<')."""
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j].text
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
        elif t == ">>":
            depth -= 2
        elif t in ("(",):
            j = match_close(tokens, j, "(", ")")
            continue
        if depth <= 0:
            return j + 1
    return len(tokens)


def parse_items(tokens, begin, end):
    """Top-level items among the code tokens tokens[begin:end] (all code, no comments)."""
    items, i = [], begin
    while i < end:
        t = tokens[i]
        if t.text == ";":
            i += 1
            continue
        if t.text == "namespace":
            j, name = i + 1, []
            while j < end and tokens[j].text not in ("{", "="):
                name.append(tokens[j].text)
                j += 1
            if tokens[j].text == "=":  # alias
                k = j
                while tokens[k].text != ";":
                    k += 1
                item = Item("alias", i, k)
                item.name = "".join(name)
                items.append(item)
                i = k + 1
                continue
            close = match_close(tokens, j, "{", "}")
            item = Item("namespace", i, close)
            item.namespace = "".join(name)
            item.inner = parse_items(tokens, j + 1, close)
            items.append(item)
            i = close + 1
            continue
        if t.text == "extern" and i + 1 < end and tokens[i + 1].kind == "str":
            j = i + 2
            if tokens[j].text == "{":
                close = match_close(tokens, j, "{", "}")
            else:
                close = j
                while tokens[close].text != ";":
                    close += 1
            items.append(Item("extern", i, close))
            i = close + 1
            continue
        # A declaration: up to the ';' at depth 0, or the '}' of a function body.
        j, depth = i, 0
        head_is_type = False
        k = i
        if tokens[k].text == "template":
            k = skip_angles(tokens, k + 1)
        while k < end and tokens[k].text in ("inline", "constexpr", "static", "extern", "typename"):
            k += 1
        if k < end and tokens[k].text in ("class", "struct", "union", "enum", "typedef"):
            head_is_type = True
        while j < end:
            x = tokens[j].text
            if x in ("(", "[", "{"):
                depth += 1
            elif x in (")", "]", "}"):
                depth -= 1
                if depth == 0 and x == "}":
                    nxt = tokens[j + 1].text if j + 1 < end else ""
                    if nxt == ";":
                        j += 1
                        break
                    if not head_is_type and not any(tokens[m].text == "=" for m in range(i, j)):
                        break
            elif x == ";" and depth == 0:
                break
            j += 1
        item = Item("decl", i, min(j, end - 1))
        describe(tokens, item)
        items.append(item)
        i = j + 1
    return items


def describe(tokens, item):
    """Fills in the name a declaration declares."""
    toks = [tokens[k] for k in range(item.first, item.last + 1)]
    texts = [t.text for t in toks]
    k = 0
    if texts and texts[0] == "template":
        k = skip_angles(toks, 1)
    while k < len(texts) and texts[k] in ("inline", "constexpr", "static", "extern", "[[", "typename"):
        if texts[k] == "static":
            item.is_static = True
        k += 1
    if k >= len(texts):
        return
    if texts[k] in ("class", "struct", "union", "enum"):
        k += 1
        if k < len(texts) and texts[k] in ("class", "struct"):
            k += 1
        while k < len(texts) and texts[k] in ("alignas", "[["):
            k += 1
        if k < len(texts) and toks[k].kind == "ident":
            item.name = texts[k]
            nxt = texts[k + 1] if k + 1 < len(texts) else ";"
            item.forward = nxt == ";"
            if nxt == "::":
                item.qualifier, item.name = texts[k], None
        return
    if texts[k] == "using":
        if k + 2 < len(texts) and texts[k + 2] == "=":
            item.name = texts[k + 1]
        return
    if texts[k] == "typedef":
        idents = [t.text for t in toks[k:] if t.kind == "ident" and t.text not in KEYWORDS]
        item.name = idents[-1] if idents else None
        return
    if texts[k] in ("static_assert",):
        return
    # Function or variable: the declarator is the name before the first '(' (or '=', '{', ';').
    depth_angle = 0
    for m in range(k, len(texts)):
        x = texts[m]
        if x == "<":
            depth_angle += 1
        elif x == ">" and depth_angle:
            depth_angle -= 1
        if depth_angle:
            continue
        if x in ("(", "=", "{", ";", "[") or m == len(texts) - 1:
            n = m - 1
            if texts[n] in (">",):  # operator templates and the like: no plain name
                return
            if n >= 0 and toks[n].kind == "ident" and texts[n] != "operator":
                chain = [texts[n]]
                while n - 2 >= 0 and texts[n - 1] == "::" and toks[n - 2].kind == "ident":
                    n -= 2
                    chain.insert(0, texts[n])
                if n - 1 >= 0 and texts[n - 1] == ">" and len(chain) == 1 and texts[n - 2:n] != [">", "::"]:
                    pass
                if len(chain) > 1:
                    item.qualifier = chain[0]
                else:
                    item.name = chain[0]
            else:
                # operator==, operator<< ...: found by argument-dependent lookup; find a qualifier
                op = [q for q in range(k, m) if texts[q] == "operator"]
                if op and op[0] >= 2 and texts[op[0] - 1] == "::":
                    item.qualifier = texts[op[0] - 2]
            return


# ---------------------------------------------------------------------------------------------
# The names each layer declares


class Symbols:
    def __init__(self):
        self.layers_of = defaultdict(set)  # name -> layers declaring it at the top level
        self.members = defaultdict(lambda: defaultdict(set))  # ns name -> layer -> member names
        self.namespaces = defaultdict(set)  # layer namespace names (Utils, panel) -> layers

    def add_items(self, layer, items, inside=None):
        for item in items:
            if item.kind == "namespace":
                ns = item.namespace
                if ns == LAYERS[layer]:
                    self.add_items(layer, item.inner)
                elif ns and ns.split("::")[0] not in FOREIGN_NAMESPACES and ns not in LAYERS.values():
                    if inside is None:
                        self.layers_of[ns].add(layer)
                        self.namespaces[ns].add(layer)
                    for sub in item.inner:
                        if sub.name:
                            self.members[ns][layer].add(sub.name)
                continue
            if item.kind in ("decl", "alias") and item.name and inside is None and not item.is_static:
                if item.forward:
                    continue  # a declaration only: the layer of its definition owns it
                self.layers_of[item.name].add(layer)


def layer_of(path):
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "src" and parts[1] in LAYERS:
        return parts[1]
    return None


def source_files():
    out = []
    for folder in SCANNED_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, folder)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and d not in ("data", "node_modules"))
            for f in sorted(filenames):
                if f.endswith((".h", ".cpp", ".hpp", ".cc")):
                    out.append(os.path.relpath(os.path.join(dirpath, f), ROOT))
    return out


class Parsed:
    def __init__(self, path):
        self.path = path
        self.visible = set()  # the layers whose headers the file includes, directly or not
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            self.text = f.read()
        self.tokens = tokenize(self.text, path)
        self.code_idx = code(self.tokens)
        self.code = [self.tokens[i] for i in self.code_idx]
        try:
            self.items = parse_items(self.code, 0, len(self.code))
        except (ValueError, IndexError) as e:
            raise SystemExit(f"{path}: cannot read its top-level declarations ({e})")


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def visible_layers(parsed):
    """Sets each file's `visible`: its own layer and the layers of every header it includes,
    directly or through other headers (quoted includes, found beside the file, under src/,
    tests/support/, tests/ or the root)."""
    direct = {}
    for path, p in parsed.items():
        found = []
        for inc in INCLUDE.findall(p.text):
            for base in (os.path.dirname(path), "src", "tests/support", "tests", ""):
                candidate = os.path.normpath(os.path.join(base, inc))
                if candidate in parsed:
                    found.append(candidate)
                    break
        direct[path] = found
    closure = {}

    def reach(path, stack=()):
        if path in closure:
            return closure[path]
        if path in stack:
            return set()
        out = {path}
        for inc in direct[path]:
            out |= reach(inc, stack + (path,))
        closure[path] = out
        return out

    declared = {path: {layer_of(path)} | p.forward_layers for path, p in parsed.items()}
    for path, p in parsed.items():
        p.visible = set().union(*(declared[f] for f in reach(path))) - {None}


# ---------------------------------------------------------------------------------------------
# Rewriting one file


class Edits:
    def __init__(self, text):
        self.text = text
        self.inserts = []  # (offset, order, text)
        self.replaces = []  # (start, end, text)

    def insert(self, offset, text, order=0):
        self.inserts.append((offset, order, text))

    def replace(self, start, end, text):
        self.replaces.append((start, end, text))

    def apply(self):
        # At one offset: the inserts in their order (a namespace's end before the next one's
        # start), then the replacement that starts there.
        ops = [(s, 100, e, t) for s, e, t in self.replaces] + [(o, order, o, t) for o, order, t in self.inserts]
        ops.sort(key=lambda x: (x[0], x[1]))
        out, pos = [], 0
        for start, _order, end, text in ops:
            if start < pos:
                raise ValueError("overlapping edits")
            out.append(self.text[pos:start])
            out.append(text)
            pos = end
        out.append(self.text[pos:])
        return "".join(out)


def line_start(text, offset):
    return text.rfind("\n", 0, offset) + 1


def line_end(text, offset):
    n = text.find("\n", offset)
    return len(text) if n < 0 else n + 1


class Rewriter:
    def __init__(self, symbols, active, report):
        self.symbols = symbols
        self.active = active  # layers being put in their namespace
        self.report = report
        self.log = []

    def owner(self, name, next_member=None, context=None, visible=None):
        """The layer that owns `name` as seen from namespace `context` in a file that sees the
        layers `visible` (all when None), or None."""
        layers = {l for l in self.symbols.layers_of.get(name, ()) if l in self.active}
        if visible is not None:
            layers &= visible
        if not layers:
            return None
        if name in self.symbols.namespaces and next_member:
            having = {l for l in layers if next_member in self.symbols.members[name].get(l, ())}
            if having:
                layers = having
        if context in layers:
            return context
        if len(layers) == 1:
            return next(iter(layers))
        return sorted(layers)[0] if layers else None

    def rewrite(self, parsed):
        layer = layer_of(parsed.path)
        if layer and layer not in self.active:
            layer = None
        ctext, toks = parsed.text, parsed.code
        edits = Edits(ctext)
        # Which code tokens end up inside the layer's namespace.
        inside = [False] * len(toks)
        regions = []  # (first item, last item) runs to wrap
        global_friends = []
        skip = [False] * len(toks)  # tokens of rewritten forward declarations
        if layer:
            ns = LAYERS[layer]
            if any(i.kind == "namespace" and i.namespace == ns for i in parsed.items):
                layer_done = True
            else:
                layer_done = False
            run = []
            forward_groups = []  # (layer, [items]) in order
            for item in parsed.items:
                wrap = self.wrappable(item, layer)
                if wrap == "forward":
                    forward_groups.append(item)  # moved ahead of the namespace below
                    continue
                if wrap:
                    if not layer_done:
                        run.append(item)
                    else:
                        pass
                elif run:
                    regions.append(run)
                    run = []
            if run:
                regions.append(run)
            if layer_done:
                regions = []
            for item in parsed.items:
                if item.kind == "namespace" and item.namespace == ns:
                    for k in range(item.first, item.last + 1):
                        inside[k] = True
            for run in regions:
                for item in run:
                    for k in range(item.first, item.last + 1):
                        inside[k] = True
            # Include-only boundaries: an #include between items closes the namespace.
            regions = self.split_at_includes(parsed, regions)
            for run in regions:
                first_tok, last_tok = toks[run[0].first], toks[run[-1].last]
                start = self.leading_comment_start(parsed, run[0].first)
                edits.insert(line_start(ctext, start), f"namespace {ns} {{\n\n", order=5)
                edits.insert(line_end(ctext, last_tok.end), f"\n}}  // namespace {ns}\n", order=-5)
            # friends of classes of no layer
            for k in range(len(toks) - 2):
                if inside[k] and toks[k].text == "friend" and toks[k + 1].text in ("class", "struct"):
                    name = toks[k + 2]
                    if name.kind == "ident" and toks[k + 3].text == ";" and not self.owner(name.text):
                        if name.text not in self.symbols.layers_of:
                            global_friends.append((toks[k + 1].text, name.text))
                            edits.insert(name.start, "::")
            if global_friends and regions:
                first = self.leading_comment_start(parsed, regions[0][0].first)
                decls = "".join(f"{kw} {n};\n" for kw, n in global_friends)
                edits.insert(line_start(ctext, first), decls + "\n", order=4)
            if regions and forward_groups:
                first = self.leading_comment_start(parsed, regions[0][0].first)
                self.hoist_forward_declarations(parsed, edits, forward_groups, skip, line_start(ctext, first))
            else:
                self.move_forward_declarations(parsed, edits, forward_groups, skip)
        else:
            forward_groups = [
                item for item in parsed.items
                if item.kind == "decl" and item.forward and item.name and self.owner(item.name)
            ]
            self.move_forward_declarations(parsed, edits, forward_groups, skip)
        # Tokens in a block of a layer's namespace (in any file: a run already made, forward
        # declarations) are seen from that layer.
        layer_of_namespace = {ns: folder for folder, ns in LAYERS.items() if folder in self.active}
        block_layer = [None] * len(toks)
        for item in parsed.items:
            if item.kind == "namespace" and item.namespace in layer_of_namespace:
                for k in range(item.first, item.last + 1):
                    block_layer[k] = layer_of_namespace[item.namespace]
        # Qualify the uses of the layers' names.
        counts = defaultdict(int)
        pending = []
        # Tokens inside a block of one of the layer's own namespaces (`namespace Utils { ... }`):
        # there an unqualified name may be a member of the namespace of the same name in another
        # layer (each layer's `Utils` was one namespace before).
        inner_ns = [None] * len(toks)
        if layer:
            for item in parsed.items:
                if item.kind == "namespace" and item.namespace in self.symbols.members:
                    for k in range(item.first, item.last + 1):
                        inner_ns[k] = item.namespace
                elif item.kind == "decl" and item.qualifier in self.symbols.namespaces:
                    for k in range(item.first, item.last + 1):  # `Utils::Name(...) { ... }`
                        inner_ns[k] = item.qualifier
        for k, t in enumerate(toks):
            if t.kind != "ident" or skip[k]:
                continue
            if inner_ns[k] and (k == 0 or toks[k - 1].text not in (".", "->", "::")):
                members = self.symbols.members[inner_ns[k]]
                if t.text not in members.get(layer, ()):
                    others = [l for l, names in members.items() if t.text in names and l != layer and l in self.active]
                    if len(others) == 1:
                        edits.insert(t.start, f"{LAYERS[others[0]]}::{inner_ns[k]}::")
                        self.note(parsed.path, t, f"{LAYERS[others[0]]}::{inner_ns[k]}::{t.text}")
                        continue
            layers = self.symbols.layers_of.get(t.text)
            if not layers:
                continue
            prev = toks[k - 1].text if k else ""
            if prev in (".", "->"):
                continue
            global_qualified = False
            if prev == "::":
                before = toks[k - 2] if k >= 2 else None
                if before is not None and (before.kind == "ident" or before.text == ">"):
                    continue
                global_qualified = True
            if k >= 2 and toks[k - 1].text == "~" and toks[k - 2].text == "::":
                continue
            if t.text in self.symbols.namespaces and not (
                (k + 1 < len(toks) and toks[k + 1].text == "::") or prev == "namespace"
            ):
                continue  # a layer's namespace is named only as a qualifier
            nxt_member = toks[k + 2].text if k + 2 < len(toks) and toks[k + 1].text == "::" else None
            context = layer if inside[k] else block_layer[k]
            owner = self.owner(t.text, nxt_member, context, parsed.visible)
            if owner is None or owner == context:
                continue
            if self.declares_other(toks, k, parsed):
                self.note(parsed.path, t, f"left alone: '{t.text}' here declares something else")
                continue
            ambiguous = len({l for l in layers if l in self.active}) > 1
            pending.append((k, owner, global_qualified, ambiguous))
            if not ambiguous:
                counts[owner] += 1
        use_directive = set()
        if parsed.path.endswith(".cpp"):
            use_directive = {o for o, n in counts.items() if n >= USING_THRESHOLD}
        for k, owner, global_qualified, ambiguous in pending:
            if owner in use_directive and not ambiguous and not global_qualified:
                continue
            edits.insert(toks[k].start, LAYERS[owner] + "::")
            self.note(parsed.path, toks[k], f"{LAYERS[owner]}::{toks[k].text}")
        if use_directive:
            where = self.after_includes(parsed)
            lines = "".join(f"using namespace {LAYERS[o]};\n" for o in sorted(use_directive))
            existing = set(re.findall(r"^using namespace (\w+);$", ctext, re.M))
            lines = "".join(l for l in lines.splitlines(True) if l.split()[2].rstrip(";") not in existing)
            first_code = next((t for t in parsed.tokens if t.start >= where and t.kind != "comment"), None)
            if first_code is not None and re.match(r"using\s+namespace\b", ctext[first_code.start:first_code.start + 40]) \
                    and not ctext[where:first_code.start].strip():
                # Beside the file's own `using namespace engine;`.
                edits.insert(line_start(ctext, first_code.start), lines, order=3)
            elif lines:
                edits.insert(where, "\n" + lines, order=3)
        new = edits.apply()
        return new

    def move_forward_declarations(self, parsed, edits, forward_items, skip):
        """Puts forward declarations of layers' classes into their layer's namespace, one block
        for a run of declarations of the same layer."""
        toks, ctext = parsed.code, parsed.text
        position = {id(item): n for n, item in enumerate(parsed.items)}
        groups = []
        for item in forward_items:
            owner = self.owner(item.name)
            last = groups[-1] if groups else None
            if last and last[0] == owner and position[id(last[1][-1])] + 1 == position[id(item)]:
                last[1].append(item)
            else:
                groups.append((owner, [item]))
        for owner, items in groups:
            for item in items:
                for k in range(item.first, item.last + 1):
                    skip[k] = True
            t0, t1 = toks[items[0].first], toks[items[-1].last]
            ns = LAYERS[owner]
            edits.replace(t0.start, t1.end, f"namespace {ns} {{\n{ctext[t0.start:t1.end]}\n}}  // namespace {ns}")
            self.note(parsed.path, t0, f"forward declarations moved into {ns}")

    def hoist_forward_declarations(self, parsed, edits, forward_items, skip, where):
        """Moves a layer file's forward declarations of other layers' classes to `where`
        (ahead of the file's namespace), grouped by layer."""
        toks, ctext = parsed.code, parsed.text
        by_layer = defaultdict(list)
        for item in forward_items:
            for k in range(item.first, item.last + 1):
                skip[k] = True
            t0, t1 = toks[item.first], toks[item.last]
            start, end = line_start(ctext, t0.start), line_end(ctext, t1.end)
            if ctext[start:t0.start].strip() or ctext[t1.end:end].strip():
                start, end = t0.start, t1.end
            edits.replace(start, end, "")
            by_layer[LAYERS[self.owner(item.name)]].append(ctext[t0.start:t1.end])
            self.note(parsed.path, t0, f"forward declaration moved into {LAYERS[self.owner(item.name)]}")
        blocks = "".join(
            f"namespace {ns} {{\n" + "".join(d + "\n" for d in decls) + f"}}  // namespace {ns}\n"
            for ns, decls in by_layer.items()
        )
        edits.insert(where, blocks + "\n", order=3)

    def note(self, path, tok, what):
        if self.report:
            self.log.append(f"{path}: {what}")

    def wrappable(self, item, layer):
        """True when the item goes into the layer's namespace; 'forward' for another layer's
        forward declaration; False when it stays at the global scope."""
        if item.kind == "namespace":
            ns = item.namespace
            if ns == LAYERS[layer]:
                return False
            root = ns.split("::")[0]
            return not (root in FOREIGN_NAMESPACES or root in LAYERS.values())
        if item.kind == "extern":
            return False
        if item.kind == "decl":
            if item.forward and item.name:
                owner = self.owner(item.name)
                if owner and owner != layer:
                    return "forward"
                return True
            if item.qualifier:
                owner = self.owner(item.qualifier, context=layer)
                if item.qualifier in FOREIGN_NAMESPACES:
                    return False
                if owner and owner != layer:
                    return False
            if item.name == "main":
                return False
        return True

    def declares_other(self, toks, k, parsed):
        """Whether the name at toks[k] is the declarator of a variable, member or function of the
        same spelling (`Player* Player;`) rather than a use of the layer's name."""
        prev, nxt = toks[k - 1] if k else None, toks[k + 1] if k + 1 < len(toks) else None
        if prev is None or nxt is None:
            return False
        type_end = (prev.kind == "ident" and prev.text not in KEYWORDS - {"auto", "bool", "int", "float", "double", "void", "char", "long", "unsigned", "short", "const"}) or prev.text in ("*", "&", "&&", ">")
        if prev.text in ("const",):
            type_end = False
        if prev.kind == "ident" and prev.text in ("return", "new", "case", "throw", "typename", "co_return", "co_yield", "else", "do", "friend", "using", "class", "struct", "enum", "sizeof"):
            return False
        return type_end and nxt.text in (";", "=", ",", ")", "(", "[", "{")

    def leading_comment_start(self, parsed, code_index):
        """Offset of the comments (doc comments) right before a code token."""
        tok_index = parsed.code_idx[code_index]
        start = parsed.tokens[tok_index].start
        j = tok_index - 1
        while j >= 0 and parsed.tokens[j].kind == "comment":
            between = parsed.text[parsed.tokens[j].end:start]
            if between.count("\n") > 1:
                break
            # A comment that ends a line of code (`}  // namespace engine`) belongs to that line.
            if parsed.text[line_start(parsed.text, parsed.tokens[j].start):parsed.tokens[j].start].strip():
                break
            start = parsed.tokens[j].start
            j -= 1
        return start

    def split_at_includes(self, parsed, regions):
        out = []
        for run in regions:
            current = [run[0]]
            for a, b in zip(run, run[1:]):
                lo = parsed.code_idx[a.last]
                hi = parsed.code_idx[b.first]
                has_include = any(
                    parsed.tokens[j].kind == "pp" and re.match(r"\s*#\s*(include|import|pragma|if|ifdef|ifndef|else|elif|endif)", parsed.tokens[j].text)
                    for j in range(lo + 1, hi)
                )
                if has_include:
                    out.append(current)
                    current = [b]
                else:
                    current.append(b)
            out.append(current)
        return out

    def after_includes(self, parsed):
        last = None
        for t in parsed.tokens:
            if t.kind == "pp" and re.match(r"\s*#\s*include", t.text):
                last = t
            elif t.kind not in ("pp", "comment"):
                break
        if last is None:
            return 0
        return line_end(parsed.text, last.end)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dry-run", action="store_true")
    parser.add_argument("--report", action="store_true")
    parser.add_argument("--layers", default=",".join(LAYERS))
    args = parser.parse_args()
    active = [l for l in args.layers.split(",") if l]
    for l in active:
        if l not in LAYERS:
            raise SystemExit(f"unknown layer {l}; the layers are {', '.join(LAYERS)}")

    files = source_files()
    parsed = {f: Parsed(f) for f in files}
    symbols = Symbols()
    for f, p in parsed.items():
        layer = layer_of(f)
        if layer in active and f.endswith((".h", ".hpp")):
            symbols.add_items(layer, p.items)
    for p in parsed.values():
        p.forward_layers = {
            owner
            for item in p.items
            if item.kind == "decl" and item.forward and item.name
            for owner in symbols.layers_of.get(item.name, ())
            if owner in active and owner != layer_of(p.path)
        }
    visible_layers(parsed)
    rewriter = Rewriter(symbols, set(active), args.report)
    changed = 0
    for f in files:
        new = rewriter.rewrite(parsed[f])
        if new != parsed[f].text:
            changed += 1
            if not args.dry_run:
                with open(os.path.join(ROOT, f), "w", encoding="utf-8") as out:
                    out.write(new)
            else:
                print(f"would change {f}")
    for line in rewriter.log:
        print(line)
    clash = {n: sorted(ls) for n, ls in symbols.layers_of.items() if len(ls & set(active)) > 1}
    if clash:
        print("names declared by several layers (always qualified):", clash, file=sys.stderr)
    print(f"namespace_layers: {changed} files {'would change' if args.dry_run else 'changed'}", file=sys.stderr)


if __name__ == "__main__":
    main()
