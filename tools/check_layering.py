#!/usr/bin/env python3
"""Checks that every product target links and includes only what its layer allows.

Reads the target list that CMake writes at configure time (cmake/Layering.cmake): one line per
target with its name, type, whether it is imported, its folder, its direct link libraries and
its interface link libraries. What each product target may use is written once, in the map of
the tree in README.md: one row per target with its folder and the Qt modules and project
libraries it may use. For each product target (one whose folder lies in a product folder), it
checks both what the target links and the #include lines of every source file in its folder:

- every product target has a row, in its own folder, and every row names a product target;
- no product target reaches test support (the fakes, a library's private-header target, Qt Test,
  the test and benchmark frameworks, tests/support);
- a target reaches only the Qt modules and project libraries of its row, and what those pass on
  to their users;
- a project library's headers or a Qt module's headers are included only where that library or
  module is linked (directly, or through what a linked library passes on) and its row allows it.

Prints one line per breach and exits 1 when there is any.
"""

import argparse
import os
import re
import sys

# Folders whose targets ship with the product.
PRODUCT_FOLDERS = ("core", "ui", "ai", "auth", "account", "app")

# The map of the tree: a Markdown table whose header starts with these cells.
MAP_FILE = "README.md"
MAP_HEADER = ("library", "folder")

# Test frameworks, by imported target prefix and by include prefix.
TEST_FRAMEWORK_TARGETS = ("Qt6::Test", "benchmark::", "GTest::", "gtest", "gmock")
TEST_FRAMEWORK_INCLUDES = ("benchmark/", "gtest/", "gmock/")

MAP_NAME_RE = re.compile(r"`([^`]+)`")
MAP_QT_RE = re.compile(r"\bQt (\w+)")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
GENEX_RE = re.compile(r"^\$<LINK_ONLY:(.*)>$")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")


class Target:
    def __init__(self, fields):
        self.name, self.type, imported, self.folder, links, interface = fields
        self.imported = imported == "1"
        self.links = split_links(links)
        self.interface = split_links(interface)


def split_links(text):
    names = []
    for item in text.split(";"):
        item = item.strip()
        match = GENEX_RE.match(item)
        if match:
            item = match.group(1)
        if item and not item.startswith("$<"):
            names.append(item)
    return names


def read_targets(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 6:
                target = Target(fields)
                targets[target.name] = target
    return targets


class Row:
    """One row of the map: a target, its folder and what it may use."""

    def __init__(self, name, folder, uses):
        self.name = name
        self.folder = folder
        self.qt = set(MAP_QT_RE.findall(uses))
        self.libs = set(MAP_NAME_RE.findall(uses))


def read_map(path):
    """The rows of the first table in the file whose header starts with MAP_HEADER."""
    rows = {}
    in_table = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.lstrip().startswith("|") else None
            if cells is None:
                if rows:
                    break
                in_table = False
                continue
            if tuple(c.lower() for c in cells[:len(MAP_HEADER)]) == MAP_HEADER:
                in_table = True
                continue
            if not in_table or set("".join(cells)) <= set("-: "):
                continue
            names = MAP_NAME_RE.findall(cells[0])
            folders = MAP_NAME_RE.findall(cells[1])
            if len(names) == 1 and len(folders) == 1 and len(cells) >= 4:
                rows[names[0]] = Row(names[0], folders[0], cells[-1])
    return rows


def qt_module(name):
    """The Qt module of an imported Qt target ("Qt6::Widgets" -> "Widgets"), else None."""
    for prefix in ("Qt6::", "Qt::"):
        if name.startswith(prefix):
            return name[len(prefix):]
    return None


class Checker:
    def __init__(self, targets, rows, source_root, qt_include_dir):
        self.targets = targets
        self.rows = rows
        self.source_root = os.path.realpath(source_root)
        self.qt_include_dir = qt_include_dir
        self.qt_header_modules = {}
        self.breaches = []
        # The folder name under include/ of each project library: "glyphrun/codec.h" -> glyphrun.
        self.include_owner = {}
        for target in targets.values():
            if not target.imported and target.folder:
                include_dir = os.path.join(target.folder, "include")
                if os.path.isdir(include_dir):
                    for entry in os.listdir(include_dir):
                        if os.path.isdir(os.path.join(include_dir, entry)):
                            self.include_owner.setdefault(entry, target.name)

    def relative_folder(self, target):
        if target.imported or not target.folder:
            return None
        folder = os.path.realpath(target.folder)
        if not folder.startswith(self.source_root + os.sep):
            return None
        return os.path.relpath(folder, self.source_root)

    def is_product(self, target):
        rel = self.relative_folder(target)
        return (rel is not None and rel.split(os.sep)[0] in PRODUCT_FOLDERS
                and not target.name.endswith("_private") and target.type != "INTERFACE_LIBRARY")

    def is_test_support(self, name):
        if name.endswith("_private") or name.startswith(TEST_FRAMEWORK_TARGETS):
            return True
        target = self.targets.get(name)
        rel = self.relative_folder(target) if target else None
        return rel is not None and rel.split(os.sep)[0] in ("tests", "bench", "fuzz")

    def passed_on(self, names):
        """The targets named and everything they pass on to their users."""
        seen = []
        stack = list(names)
        while stack:
            name = stack.pop()
            if name in seen:
                continue
            seen.append(name)
            linked = self.targets.get(name)
            if linked:
                stack.extend(linked.interface)
        return seen

    def reach(self, target):
        """Every target the target links, directly or through what those pass on."""
        return self.passed_on(target.links)

    def qt_modules(self, names):
        """The Qt modules with headers of their own among the targets; Qt6::Platform and the like
        only carry build flags."""
        return {m for m in (qt_module(n) for n in names)
                if m and os.path.isdir(os.path.join(self.qt_include_dir, "Qt" + m))}

    def header_module(self, include):
        """The Qt module of a Qt header ("QTextEdit" -> "Widgets"), else None."""
        first = include.split("/")[0]
        if "/" in include and first.startswith("Qt") and os.path.isdir(os.path.join(self.qt_include_dir, first)):
            return first[2:]
        if "/" in include or not include.startswith("Q"):
            return None
        if include not in self.qt_header_modules:
            found = None
            for folder in sorted(os.listdir(self.qt_include_dir)):
                if folder == include or os.path.isfile(os.path.join(self.qt_include_dir, folder, include)):
                    found = folder[2:]
                    break
            self.qt_header_modules[include] = found
        return self.qt_header_modules[include]

    def breach(self, target, what):
        self.breaches.append(f"{target.name}: {what}")

    def check(self):
        products = {t.name: t for t in self.targets.values() if self.is_product(t)}
        for name in sorted(set(self.rows) - set(products)):
            self.breaches.append(f"{name}: has a row in {MAP_FILE} but is no product target")
        for name in sorted(products):
            self.check_target(products[name])
        return self.breaches

    def check_target(self, target):
        row = self.rows.get(target.name)
        if row is None:
            self.breach(target, f"has no row in the map of {MAP_FILE}")
            return
        if row.folder != self.relative_folder(target):
            self.breach(target, f"lives in {self.relative_folder(target)}, not in {row.folder} as {MAP_FILE} says")
        reached = self.reach(target)
        qt_reached = self.qt_modules(reached)
        libs_reached = {n for n in reached if n in self.targets and self.is_product(self.targets[n])}
        allowed = self.passed_on(list(row.libs) + [f"Qt6::{m}" for m in row.qt])
        allowed_qt = self.qt_modules(allowed)
        allowed_libs = set(allowed)

        for name in reached:
            if self.is_test_support(name):
                self.breach(target, f"links test support {name}")
        for module in sorted(qt_reached - allowed_qt):
            self.breach(target, f"links Qt {module}, which its row in {MAP_FILE} does not allow")
        for lib in sorted(libs_reached - allowed_libs):
            self.breach(target, f"links {lib}, which its row in {MAP_FILE} does not allow")

        for path, include in self.includes(target):
            where = f"{os.path.relpath(path, self.source_root)} includes <{include}>"
            owner = self.include_owner.get(include.split("/")[0]) if "/" in include else None
            module = self.header_module(include)
            if include.startswith(TEST_FRAMEWORK_INCLUDES) or module == "Test" \
                    or (owner and self.is_test_support(owner)) or include.endswith("private_x_server.h"):
                self.breach(target, f"{where}: test support")
            elif owner and owner != target.name:
                if owner not in reached:
                    self.breach(target, f"{where} without linking {owner}")
                elif owner not in allowed_libs:
                    self.breach(target, f"{where}, which its row in {MAP_FILE} does not allow")
            elif module:
                if module not in qt_reached:
                    self.breach(target, f"{where} without linking Qt {module}")
                elif module not in allowed_qt:
                    self.breach(target, f"{where}, which its row in {MAP_FILE} does not allow")

    def includes(self, target):
        for folder, _, files in os.walk(target.folder):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        for include in INCLUDE_RE.findall(f.read()):
                            yield path, include


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("targets", help="the target list CMake wrote")
    parser.add_argument("source_root", help="the source tree")
    parser.add_argument("qt_include_dir", help="the folder that holds QtCore, QtGui, QtWidgets...")
    args = parser.parse_args(argv)
    rows = read_map(os.path.join(args.source_root, MAP_FILE))
    if not rows:
        print(f"no map of the tree (a table headed {' | '.join(MAP_HEADER)} ...) in {MAP_FILE}")
        return 1
    breaches = Checker(read_targets(args.targets), rows, args.source_root, args.qt_include_dir).check()
    for line in breaches:
        print(line)
    if breaches:
        print(f"{len(breaches)} layering breach(es); the map in {MAP_FILE} says what each target may use")
        return 1
    print("layering: every product target keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
