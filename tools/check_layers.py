#!/usr/bin/env python3
"""Keeps the includes and the links of the tree pointing down.

  tools/check_layers.py [--root DIR] [--dot FILE]

The tree: engine/ is below game/, game/ below content/, content/ below app/; nothing
includes a tree above its own. The game folders: game/CMakeLists.txt lists them in layers
(furrow_game_layers) and names each folder's links (furrow_game_folder(...)). An include
from a game folder must go to a layer below its own and to a folder its library links
(PUBLIC when a header includes it), and a link that no include uses is a fault too. The
game never includes device headers (SDL, OpenGL, OpenAL, Bullet, SQLite): it sees the
engine's own types only.

The engine modules: each engine/<module>/CMakeLists.txt declares its library with
furrow_module(<name> SOURCES ... DEPS ... PRIVATE_DEPS ...), DEPS linked PUBLIC. An include of
another engine module must go to a module the library links (in DEPS when a header
includes it), and the links between the engine's own modules form no cycle.

With --dot, the graph `cmake --graphviz=FILE` wrote of the build is checked as well: the
game libraries' arrows form no cycle and every one of them goes down a layer.

Prints one line per fault and exits 1 when there is any.
"""

import argparse
import os
import re
import sys

TREES = ["engine", "game", "content", "app"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Device libraries only the engine's backends may see.
DEVICE_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|GL/|GLES\d*/|EGL/|KHR/|AL/|al\.h$|alc\.h$|bullet/|Bullet|bt[A-Z]\w*\.h$"
    r"|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3\.h$)"
)
GAME_CMAKE = os.path.join("game", "CMakeLists.txt")
AGGREGATE_TARGET = "furrow_game"
TARGET_PREFIX = "furrow_game_"


class GameLayout:
    """The layer order and the links of the game folders, as game/CMakeLists.txt has them."""

    def __init__(self, root):
        path = os.path.join(root, GAME_CMAKE)
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        layers = re.search(r"set\(\s*furrow_game_layers\s+(.*?)\)", text, re.S)
        if not layers:
            raise SystemExit(f"{GAME_CMAKE}: no set(furrow_game_layers ...)")
        self.layer = {}
        for index, line in enumerate(re.findall(r'"([^"]*)"', layers.group(1))):
            for folder in line.split():
                self.layer[folder] = index
        self.public = {}
        self.private = {}
        for args in re.findall(r"\bfurrow_game_folder\(([^)]*)\)", text):
            words = args.split()
            folder, mode = words[0], None
            self.public[folder], self.private[folder] = set(), set()
            for word in words[1:]:
                if word in ("PUBLIC", "PRIVATE"):
                    mode = word
                elif mode == "PUBLIC":
                    self.public[folder].add(word)
                elif mode == "PRIVATE":
                    self.private[folder].add(word)

    def links(self, folder):
        return self.public.get(folder, set()) | self.private.get(folder, set())


class EngineLayout:
    """The engine modules and their declared links, as engine/*/CMakeLists.txt have them."""

    def __init__(self, root):
        self.name = {}  # folder -> library
        self.public = {}  # library -> the libraries it links PUBLIC (DEPS)
        self.private = {}  # library -> the libraries it links PRIVATE (PRIVATE_DEPS)
        engine = os.path.join(root, "engine")
        if not os.path.isdir(engine):
            return
        for folder in sorted(os.listdir(engine)):
            path = os.path.join(engine, folder, "CMakeLists.txt")
            if not os.path.isfile(path):
                continue
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"#[^\n]*", "", f.read())
            for args in re.findall(r"\bfurrow_module\(([^)]*)\)", text):
                words = args.split()
                library, mode = words[0], None
                self.name[folder] = library
                self.public[library], self.private[library] = set(), set()
                for word in words[1:]:
                    if word in ("SOURCES", "DEPS", "PRIVATE_DEPS"):
                        mode = word
                    elif mode == "DEPS":
                        self.public[library].add(word)
                    elif mode == "PRIVATE_DEPS":
                        self.private[library].add(word)

    def links(self, library):
        return self.public.get(library, set()) | self.private.get(library, set())


def check_engine(root, engine):
    faults = []
    for path in source_files(root, "engine"):
        parts = path.split("/")
        if len(parts) < 3:
            continue
        folder = parts[1]
        library = engine.name.get(folder)
        if library is None:
            continue  # a folder of no module (tests of its own, data) links nothing
        is_header = not path.endswith((".cpp", ".cc", ".in"))
        for bracket, target in includes(root, path):
            target_parts = target.split("/")
            if bracket != '"' or len(target_parts) < 3 or target_parts[0] != "engine":
                continue
            other = engine.name.get(target_parts[1])
            if other is None or other == library:
                continue
            if other not in engine.links(library):
                faults.append(f"{path} includes {target}: {library} does not link {other}")
            elif is_header and other not in engine.public.get(library, set()):
                faults.append(
                    f"{path} includes {target}: a header, so {library} links {other} "
                    f"PUBLIC (DEPS)"
                )
    modules = set(engine.public)
    graph = {m: engine.links(m) & modules for m in modules}
    cycle = find_cycle(graph)
    if cycle:
        faults.append(f"engine/: the engine modules link in a cycle: {' -> '.join(cycle)}")
    return faults


def tree_of(path):
    first = path.split("/", 1)[0]
    return first if first in TREES else None


def source_files(root, tree):
    for base, dirs, files in os.walk(os.path.join(root, tree)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                yield m.group(1), m.group(2)


def check_sources(root, layout):
    faults = []
    used = {}  # folder -> the folders its includes reach
    folders_on_disk = set()
    for tree in TREES:
        for path in source_files(root, tree):
            parts = path.split("/")
            folder = parts[1] if tree == "game" and len(parts) > 2 else None
            if folder:
                folders_on_disk.add(folder)
            is_header = not path.endswith((".cpp", ".cc", ".in"))
            for bracket, target in includes(root, path):
                if bracket == "<":
                    if tree == "game" and DEVICE_HEADER.match(target):
                        faults.append(
                            f"{path} includes <{target}>: the game sees the engine's types only"
                        )
                    continue
                target_tree = tree_of(target)
                if target_tree is None:
                    continue
                if TREES.index(target_tree) > TREES.index(tree):
                    faults.append(f"{path} includes {target}: {tree} is below {target_tree}")
                    continue
                if not folder or target_tree != "game":
                    continue
                target_parts = target.split("/")
                other = target_parts[1] if len(target_parts) > 2 else None
                if other is None or other == folder:
                    continue
                used.setdefault(folder, set()).add(other)
                if folder not in layout.layer or other not in layout.layer:
                    continue  # reported once per folder below
                if layout.layer[other] > layout.layer[folder]:
                    faults.append(f"{path} includes {target}: {folder} is below {other}")
                elif layout.layer[other] == layout.layer[folder]:
                    faults.append(
                        f"{path} includes {target}: {folder} and {other} share a layer"
                    )
                elif other not in layout.links(folder):
                    faults.append(
                        f"{path} includes {target}: {TARGET_PREFIX}{folder} does not link "
                        f"{TARGET_PREFIX}{other}"
                    )
                elif is_header and other not in layout.public.get(folder, set()):
                    faults.append(
                        f"{path} includes {target}: a header, so {TARGET_PREFIX}{folder} "
                        f"links {TARGET_PREFIX}{other} PUBLIC"
                    )

    for folder in sorted(folders_on_disk):
        if folder not in layout.layer:
            faults.append(f"game/{folder} is in no layer of furrow_game_layers ({GAME_CMAKE})")
        if folder not in layout.public:
            faults.append(f"game/{folder} has no furrow_game_folder({folder} ...) ({GAME_CMAKE})")
    for folder in sorted(layout.public):
        for other in sorted(layout.links(folder) - used.get(folder, set())):
            faults.append(
                f"{GAME_CMAKE}: {TARGET_PREFIX}{folder} links {TARGET_PREFIX}{other}, "
                f"but nothing in game/{folder} includes game/{other}"
            )
    return faults


def read_dot(path):
    """The target names and the arrows between them of a CMake graphviz file."""
    names, edges = {}, []
    node = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
    edge = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = edge.match(line)
            if m:
                edges.append((m.group(1), m.group(2)))
                continue
            m = node.match(line)
            if m:
                names[m.group(1)] = m.group(2)
    return [(names[a], names[b]) for a, b in edges if a in names and b in names]


def game_folder(target):
    if target.startswith(TARGET_PREFIX):
        return target[len(TARGET_PREFIX) :]
    return None


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}

    def visit(n, trail):
        state[n] = "open"
        trail.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == "open":
                return trail[trail.index(m) :] + [m]
            if m not in state:
                found = visit(m, trail)
                if found:
                    return found
        state[n] = "done"
        trail.pop()
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n, [])
            if found:
                return found
    return None


def check_graph(dot, layout):
    faults = []
    graph = {}
    arrows = 0
    for a, b in read_dot(dot):
        fa, fb = game_folder(a), game_folder(b)
        if fa is None or fb is None:
            continue
        arrows += 1
        graph.setdefault(a, set()).add(b)
        if fa not in layout.layer or fb not in layout.layer:
            faults.append(f"{dot}: {a} -> {b}: a game library outside furrow_game_layers")
        elif layout.layer[fb] >= layout.layer[fa]:
            faults.append(f"{dot}: {a} -> {b}: {fa} is below {fb}")
    cycle = find_cycle(graph)
    if cycle:
        faults.append(f"{dot}: the game libraries link in a cycle: {' -> '.join(cycle)}")
    if arrows == 0:
        faults.append(f"{dot}: no arrow between game libraries (is it the graph of this build?)")
    return faults, arrows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    )
    parser.add_argument("--dot", help="the graph of `cmake --graphviz=FILE` to check too")
    args = parser.parse_args()

    layout = GameLayout(args.root)
    engine = EngineLayout(args.root)
    faults = check_sources(args.root, layout) + check_engine(args.root, engine)
    summary = f"{len(layout.public)} game folders in {max(layout.layer.values()) + 1} layers"
    if engine.public:
        summary += f", {len(engine.public)} engine modules"
    if args.dot:
        graph_faults, arrows = check_graph(args.dot, layout)
        faults += graph_faults
        summary += f", {arrows} arrows between game libraries, all down"
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"check_layers: every include and link goes down ({summary})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
