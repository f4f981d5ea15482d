#!/usr/bin/env python3
"""Checks every #include "..." of engine/, game/ and app/ against the module table of README.md.

A module may include its own headers, the modules its row names, and whatever those may include. The
table itself must have no cycle, so no two folders can include each other. Every folder with code needs
a row. Prints one line per fault, file:line first, and exits 1 when there is any.

    tests/layers/check_includes.py [--quiet] [SOURCE_DIR]   (--quiet: nothing printed when all is well)
"""

import os
import re
import sys

SCANNED = ("engine", "game", "app")
CODE = (".h", ".hpp", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ROW = re.compile(r"^\|\s*`([a-z_]+)`\s*\|\s*`([a-z/]+)`\s*\|([^|]*)\|")


def read_table(readme):
    """The module table: {module: (folder, [modules it may include])}, in the README's order."""
    modules = {}
    faults = []
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = ROW.match(line)
            if not m:
                continue
            name, folder, deps = m.group(1), m.group(2), re.findall(r"`([a-z_]+)`", m.group(3))
            if name in modules:
                faults.append(f"{readme}:{number}: module {name} has two rows")
            modules[name] = (folder, deps)
    if not modules:
        faults.append(f"{readme}: no module table (rows of | `module` | `folder` | `may include` |)")
    for name, (_, deps) in modules.items():
        for d in deps:
            if d not in modules:
                faults.append(f"{readme}: module {name} may include {d}, which has no row")
    return modules, faults


def allowed_sets(modules):
    """For each module everything it may include, through the rows it names; faults for each cycle."""
    closure = {}
    faults = []

    def visit(name, path):
        if name in closure:
            return closure[name]
        if name in path:
            cycle = path[path.index(name):] + [name]
            faults.append("module table: cycle " + " -> ".join(cycle))
            return set()
        reach = set()
        for d in modules[name][1]:
            if d in modules:
                reach |= {d} | visit(d, path + [name])
        closure[name] = reach
        return reach

    for name in modules:
        visit(name, [])
    return closure, faults


def module_of(path, folders):
    """The module whose folder holds `path` (relative to the source root), the deepest folder first."""
    for folder, name in folders:
        if path == folder or path.startswith(folder + "/"):
            return name
    return None


def check(root):
    modules, faults = read_table(os.path.join(root, "README.md"))
    closure, cycle_faults = allowed_sets(modules)
    faults += cycle_faults
    folders = sorted(((folder, name) for name, (folder, _) in modules.items()), key=lambda fn: -len(fn[0]))
    edges = 0
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for filename in sorted(filenames):
                if not filename.endswith(CODE):
                    continue
                full = os.path.join(dirpath, filename)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                owner = module_of(rel, folders)
                if owner is None:
                    faults.append(f"{rel}:1: no row of the module table holds this folder")
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if not target.startswith(tuple(t + "/" for t in SCANNED)):
                            beside = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                            if not os.path.exists(os.path.join(root, beside)):
                                continue  # a library's header (stb, epoxy), not ours
                            target = beside.replace(os.sep, "/")
                        used = module_of(target, folders)
                        edges += 1
                        if used is None:
                            faults.append(f"{rel}:{number}: {owner} includes {target}, which no module holds")
                        elif used != owner and used not in closure.get(owner, set()):
                            may = ", ".join(sorted(closure.get(owner, set()))) or "nothing"
                            faults.append(f"{rel}:{number}: {owner} -> {used} ({target}) is against the module "
                                          f"table: {owner} may include {may}")
    return faults, edges


def main():
    args = sys.argv[1:]
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    faults, edges = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} include(s) against the module table of README.md")
        return 1
    if edges == 0:
        print("layers: no include found: the check read nothing")
        return 1
    if not quiet:
        print(f"layers: {edges} includes, all along the module table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
