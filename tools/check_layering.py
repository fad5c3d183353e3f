#!/usr/bin/env python3
"""Checks that every product target links and includes only what its layer allows.

Reads the target list that CMake writes at configure time (cmake/Layering.cmake): one line per
target with its name, type, whether it is imported, its folder, its direct link libraries and
its interface link libraries. For each product target (one whose folder lies in a product
folder), it checks both what the target links and the #include lines of every source file in
its folder:

- no product target reaches test support (the fakes, a library's private-header target, Qt Test,
  the test and benchmark frameworks, tests/support);
- a project library's headers or a Qt module's headers are included only where that library or
  module is linked (directly, or through what a linked library passes on);
- the lowest libraries keep to the table LAYERS: `platform` reaches no Qt and no other library,
  `glyphrun`, `resources` and `relaunch` reach Qt Core only, `hotkeys` no widgets.

Prints one line per breach and exits 1 when there is any.
"""

import argparse
import os
import re
import sys

# Folders whose targets ship with the product.
PRODUCT_FOLDERS = ("core", "ui", "ai", "auth", "account", "app")

# What the lowest libraries may reach: Qt modules and project libraries. A library not named here
# may link any Qt module and any project library; test support is never allowed.
LAYERS = {
    "platform": {"qt": set(), "libs": set()},
    "resources": {"qt": {"Core"}, "libs": set()},
    "relaunch": {"qt": {"Core"}, "libs": set()},
    "glyphrun": {"qt": {"Core"}, "libs": set()},
    "hotkeys": {"qt": {"Core"}, "libs": {"glyphrun", "platform"}},
}

# Test frameworks, by imported target prefix and by include prefix.
TEST_FRAMEWORK_TARGETS = ("Qt6::Test", "benchmark::", "GTest::", "gtest", "gmock")
TEST_FRAMEWORK_INCLUDES = ("benchmark/", "gtest/", "gmock/")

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


def qt_module(name):
    """The Qt module of an imported Qt target ("Qt6::Widgets" -> "Widgets"), else None."""
    for prefix in ("Qt6::", "Qt::"):
        if name.startswith(prefix):
            return name[len(prefix):]
    return None


class Checker:
    def __init__(self, targets, source_root, qt_include_dir):
        self.targets = targets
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

    def reach(self, target):
        """Every target the target links, directly or through what those pass on."""
        seen = []
        stack = list(target.links)
        while stack:
            name = stack.pop()
            if name in seen:
                continue
            seen.append(name)
            linked = self.targets.get(name)
            if linked:
                stack.extend(linked.interface)
        return seen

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
        for target in sorted(self.targets.values(), key=lambda t: t.name):
            if self.is_product(target):
                self.check_target(target)
        return self.breaches

    def check_target(self, target):
        reached = self.reach(target)
        # Qt modules with headers of their own; Qt6::Platform and the like only carry build flags.
        qt_reached = {m for m in (qt_module(n) for n in reached)
                      if m and os.path.isdir(os.path.join(self.qt_include_dir, "Qt" + m))}
        libs_reached = {n for n in reached if n in self.targets and self.is_product(self.targets[n])}
        layer = LAYERS.get(target.name)

        for name in reached:
            if self.is_test_support(name):
                self.breach(target, f"links test support {name}")
        if layer:
            for module in sorted(qt_reached - layer["qt"]):
                self.breach(target, f"links Qt {module}, which its layer may not reach")
            for lib in sorted(libs_reached - layer["libs"]):
                self.breach(target, f"links {lib}, which its layer may not reach")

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
                elif layer and owner not in layer["libs"]:
                    self.breach(target, f"{where}, which its layer may not reach")
            elif module:
                if module not in qt_reached:
                    self.breach(target, f"{where} without linking Qt {module}")
                elif layer and module not in layer["qt"]:
                    self.breach(target, f"{where}, which its layer may not reach")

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
    breaches = Checker(read_targets(args.targets), args.source_root, args.qt_include_dir).check()
    for line in breaches:
        print(line)
    if breaches:
        print(f"{len(breaches)} layering breach(es); see CONTRIBUTING.md for what each library may reach")
        return 1
    print("layering: every product target keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
