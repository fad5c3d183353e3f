#!/usr/bin/env python3
"""Checks that each product library exports what its public headers declare, and nothing else.

A library marks its public declarations (include/<library>/) with <LIBRARY>_EXPORT, and private
ones that tests, benchmarks or fuzz targets call (src/) with <LIBRARY>_TEST_EXPORT, which exports
only in a build of those (cmake/Zub.cmake). Two checks follow:

- in the sources, whatever the build: no private header carries <LIBRARY>_EXPORT, and no public
  header carries <LIBRARY>_TEST_EXPORT;
- in the built library: every exported symbol of the project's own namespaces belongs to a class,
  function or variable that a public header declares; in a build with tests, or to one that a
  private header marks with <LIBRARY>_TEST_EXPORT. Instantiations of the standard library's and
  Qt's templates, which the toolchain exports as weak symbols, are no part of the library's
  surface and are left out.

Prints the exported symbols of the project's namespaces per library, one line per breach, and
exits 1 when there is any.
"""

import argparse
import os
import re
import subprocess
import sys

HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = HEADER_SUFFIXES + (".cpp",)
# Demangled prefixes of symbols that belong to a class: its tables and type information.
CLASS_PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ")
# Demangled prefixes of symbols that belong to the entity after them.
ENTITY_PREFIXES = ("non-virtual thunk to ", "virtual thunk to ", "guard variable for ",
                   "TLS wrapper function for ", "TLS init function for ")

NAMESPACE_RE = re.compile(r"\bnamespace\s+([\w:]+)\s*\{")
CLASS_RE = re.compile(r"\b(?:class|struct)\s+(?:\w+_EXPORT\s+)?(\w+)\s*(?:final\s*)?[:{]")
NAME_RE = re.compile(r"\b(~?\w+)\s*\(")
ABI_TAG_RE = re.compile(r"\[abi:\w+\]")
VARIABLE_RE = re.compile(r"\b(\w+)\s*(?:;|=|\{|\[)")


def source_files(folder, suffixes):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(suffixes):
                yield os.path.join(root, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


class Declared:
    """The classes and the functions and variables that a set of headers declares."""

    def __init__(self):
        self.classes = set()
        self.names = set()

    def add_header(self, text, only_marked_with=None):
        text = without_comments(text)
        if only_marked_with is None:
            self.classes.update(CLASS_RE.findall(text))
            self.names.update(NAME_RE.findall(text))
            self.names.update(VARIABLE_RE.findall(text))
            return
        # Only declarations that carry the macro: a class, or a function or variable up to the
        # end of its declaration.
        for match in re.finditer(r"\b" + only_marked_with + r"\b", text):
            before = text[max(0, match.start() - 16):match.start()]
            after = text[match.end():]
            if re.search(r"\b(?:class|struct)\s*$", before):
                name = re.match(r"\s*(\w+)", after)
                if name:
                    self.classes.add(name.group(1))
                continue
            declaration = re.match(r"[^;{]*", after).group(0)
            called = NAME_RE.findall(declaration)
            if called:
                self.names.add(called[0])
            else:
                self.names.update(VARIABLE_RE.findall(declaration + ";")[-1:])


def top_level_path(name):
    """The components of the entity's qualified name at the top level: "a::B<x>::f(int) const" ->
    ["a", "B", "f"]; a leading return type of a template function and ABI tags are skipped."""
    name = ABI_TAG_RE.sub("", name)
    parts, current, depth = [], "", 0
    i = 0
    while i < len(name):
        c = name[i]
        if c in "<(" and not (c == "<" and current.startswith("operator")):
            if depth == 0 and c == "(":
                break
            depth += 1
        elif c in ">)" and depth > 0 and not (c == ">" and current.startswith("operator") and depth == 0):
            depth -= 1
        elif depth == 0 and name.startswith("::", i):
            parts.append(current)
            current = ""
            i += 2
            continue
        elif depth == 0 and c == " " and not current.startswith("operator"):
            parts, current = [], ""  # a return type before the name
            i += 1
            continue
        elif depth == 0:
            current += c
        i += 1
    parts.append(current)
    return [p for p in parts if p]


class Library:
    def __init__(self, spec):
        self.name, self.file, self.folder = spec.split("=", 2)
        self.macro = self.name.upper() + "_EXPORT"
        self.test_macro = self.name.upper() + "_TEST_EXPORT"
        self.public = [p for p in source_files(os.path.join(self.folder, "include"), HEADER_SUFFIXES)]
        self.private = [p for p in source_files(os.path.join(self.folder, "src"), SOURCE_SUFFIXES)]


def exported_symbols(nm, path):
    out = subprocess.run([nm, "-D", "-C", "--defined-only", path], check=True, capture_output=True,
                         text=True).stdout
    symbols = []
    for line in out.splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[1] not in "UuNn":
            symbols.append(fields[2])
    return symbols


def project_namespaces(roots):
    names = set()
    for root in roots:
        for path in source_files(root, SOURCE_SUFFIXES):
            for spec in NAMESPACE_RE.findall(read(path)):
                names.update(spec.split("::"))
    return names


def check(libraries, nm, with_test_exports, namespaces, out):
    # Each library's code lives in the namespace of its name.
    owners = {lib.name for lib in libraries}
    breaches = []
    for lib in libraries:
        for path in lib.private:
            if re.search(r"\b" + lib.macro + r"\b", without_comments(read(path))):
                breaches.append(f"{lib.name}: {path} is private but carries {lib.macro}; "
                                f"use {lib.test_macro} for what tests call")
        for path in lib.public:
            if re.search(r"\b" + lib.test_macro + r"\b", without_comments(read(path))):
                breaches.append(f"{lib.name}: {path} is public but carries {lib.test_macro}")

        declared = Declared()
        for path in lib.public:
            declared.add_header(read(path))
        if with_test_exports:
            for path in lib.private:
                declared.add_header(read(path), only_marked_with=lib.test_macro)

        own = []
        for symbol in exported_symbols(nm, lib.file):
            of_class = symbol.startswith(CLASS_PREFIXES)
            entity = symbol
            for prefix in CLASS_PREFIXES + ENTITY_PREFIXES:
                if entity.startswith(prefix):
                    entity = entity[len(prefix):]
            if " for " in entity and entity.startswith("construction vtable for "):
                entity, of_class = entity.split("-in-")[-1], True
            path = top_level_path(entity)
            if not path or path[0] not in owners:
                continue
            own.append(symbol)
            scopes = [p.split("<")[0] for p in path]
            first_class = next((i for i, p in enumerate(scopes) if p not in namespaces), None)
            if first_class is None:
                continue
            if of_class or first_class < len(scopes) - 1:
                allowed = scopes[first_class] in declared.classes
            else:
                allowed = scopes[first_class] in declared.names or scopes[first_class] in declared.classes
            if not allowed:
                breaches.append(f"{lib.name}: exports {symbol}, which no public header declares")
        print(f"{lib.name}: {len(own)} exported symbols of its own", file=out)
    return breaches


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", default="nm", help="the nm that reads the libraries")
    parser.add_argument("--test-exports", action="store_true",
                        help="the build exports what private headers mark for tests")
    parser.add_argument("source_root", help="the source tree")
    parser.add_argument("libraries", nargs="+", help="name=built file=source folder, one per library")
    args = parser.parse_args(argv)
    libraries = [Library(spec) for spec in args.libraries]
    namespaces = project_namespaces([lib.folder for lib in libraries]) | {lib.name for lib in libraries}
    breaches = check(libraries, args.nm, args.test_exports, namespaces, sys.stdout)
    for line in breaches:
        print(line)
    if breaches:
        print(f"{len(breaches)} export breach(es); CONTRIBUTING.md says how tests reach private code")
        return 1
    mode = "and what private headers mark for tests" if args.test_exports else "only"
    print(f"exports: every library exports what its public headers declare, {mode}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
