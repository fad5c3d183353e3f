"""The layering check on a small tree: each case adds one include or one link to a clean tree, or
changes its map, and names the breach the check must report (or none)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import check_layering  # noqa: E402
from check_case import assert_breaches  # noqa: E402

QT_HEADERS = {"QtCore": ["QString"], "QtGui": ["QColor"], "QtWidgets": ["QTextEdit"], "QtTest": ["QTest"]}

# name: (folder, direct links, interface links, a source file's includes)
CLEAN_TREE = {
    "platform": ("core/platform", ["Threads::Threads"], [], ["platform/keyboard.h", "X11/Xlib.h"]),
    "glyphrun": ("core/glyphrun", ["Qt6::Core"], ["Qt6::Core"], ["glyphrun/codec.h", "QString"]),
    "hotkeys": ("core/hotkeys", ["glyphrun", "platform", "Qt6::Core"], ["glyphrun", "platform", "Qt6::Core"],
                ["hotkeys/hotkeys.h", "glyphrun/codec.h", "platform/keyboard.h", "office/word_paste.h"]),
    "shellview": ("ui/shellview", ["Qt6::Widgets", "glyphrun"], ["Qt6::Widgets", "glyphrun"],
                  ["shellview/body_load.h", "QTextEdit", "QtGui/QColor", "glyphrun/codec.h"]),
    "zub-snippets": ("app", ["hotkeys", "Qt6::Gui"], [], ["hotkeys/hotkeys.h", "QColor", "glyphrun/codec.h"]),
    "glyphrun_private": ("core/glyphrun", [], ["glyphrun"], []),
    "platform_fakes": ("tests/support/platform_fakes", ["platform"], ["platform"], ["platform_fakes/fake_platform.h"]),
    "a_test": ("tests/glyphrun", ["glyphrun_private", "platform_fakes", "Qt6::Test"], [], ["QTest"]),
}
QT_TARGETS = {"Qt6::Core": ["Qt6::Platform"], "Qt6::Platform": [], "Qt6::Gui": ["Qt6::Core"], "Qt6::Widgets": ["Qt6::Gui"], "Qt6::Test": ["Qt6::Core"],
              "Threads::Threads": []}
# The map of the clean tree, as README.md writes it: name: (folder, what it may use).
CLEAN_MAP = {
    "platform": ("core/platform", "nothing of Qt or the project"),
    "glyphrun": ("core/glyphrun", "Qt Core"),
    "hotkeys": ("core/hotkeys", "Qt Core, `glyphrun`, `platform`"),
    "shellview": ("ui/shellview", "Qt Widgets, `glyphrun`"),
    "zub-snippets": ("app", "Qt Gui, `hotkeys`"),
}
INCLUDE_DIRS = {"platform": "platform", "glyphrun": "glyphrun", "hotkeys": "hotkeys", "shellview": "shellview",
                "platform_fakes": "platform_fakes"}

# name, target changed, includes added, links added, map rows changed (None: removed), the breach
# expected (None: a clean check)
CASES = [
    ("clean tree", None, [], [], {}, None),
    ("platform includes Qt", "platform", ["QString"], [], {}, "includes <QString> without linking Qt Core"),
    ("platform links Qt", "platform", [], ["Qt6::Core"], {},
     "platform: links Qt Core, which its row in README.md does not allow"),
    ("glyphrun includes a widget header", "glyphrun", ["QTextEdit"], [], {}, "without linking Qt Widgets"),
    ("glyphrun links widgets", "glyphrun", ["QtWidgets/QTextEdit"], ["Qt6::Widgets"], {},
     "glyphrun: links Qt Widgets, which its row in README.md does not allow"),
    ("glyphrun includes a higher library", "glyphrun", ["hotkeys/hotkeys.h"], [], {}, "without linking hotkeys"),
    ("an arrow back up", "glyphrun", ["hotkeys/hotkeys.h"], ["hotkeys"], {},
     "glyphrun: links hotkeys, which its row in README.md does not allow"),
    ("hotkeys links the window module", "hotkeys", ["shellview/body_load.h"], ["shellview"], {},
     "hotkeys: links shellview, which its row in README.md does not allow"),
    ("the window module includes a library it does not use", "shellview", ["platform/keyboard.h"], ["platform"], {},
     "shellview: links platform, which its row in README.md does not allow"),
    ("what a used library passes on", "zub-snippets", ["glyphrun/codec.h", "QString"], [], {}, None),
    ("program links the fakes", "zub-snippets", [], ["platform_fakes"], {}, "links test support platform_fakes"),
    ("program includes a fake", "zub-snippets", ["platform_fakes/fake_platform.h"], [], {}, "test support"),
    ("library links private headers", "shellview", [], ["glyphrun_private"], {}, "links test support glyphrun_private"),
    ("library includes Qt Test", "shellview", ["QTest"], [], {}, "includes <QTest>: test support"),
    ("library links Qt Test", "shellview", [], ["Qt6::Test"], {}, "links test support Qt6::Test"),
    ("a new library without a row", "newlib", [], ["Qt6::Widgets"], {}, "newlib: has no row in the map of README.md"),
    ("a new library with its row", "newlib", ["QTextEdit", "shellview/body_load.h"], ["Qt6::Widgets", "shellview"],
     {"newlib": ("ui/newlib", "Qt Widgets, `shellview`")}, None),
    ("a row in another folder", None, [], [], {"glyphrun": ("core/codec", "Qt Core")},
     "glyphrun: lives in core/glyphrun, not in core/codec"),
    ("a row of no target", None, [], [], {"oldlib": ("core/oldlib", "Qt Core")},
     "oldlib: has a row in README.md but is no product target"),
]


class LayeringTest(unittest.TestCase):
    def run_case(self, changed, includes, links, map_changes):
        with tempfile.TemporaryDirectory() as root:
            qt_dir = os.path.join(root, "qt")
            for module, headers in QT_HEADERS.items():
                os.makedirs(os.path.join(qt_dir, module))
                for header in headers:
                    open(os.path.join(qt_dir, module, header), "w").close()
            tree = {name: (folder, list(direct), list(interface), list(incs))
                    for name, (folder, direct, interface, incs) in CLEAN_TREE.items()}
            if changed == "newlib":
                tree["newlib"] = ("ui/newlib", [], [], [])
            if changed:
                tree[changed][1].extend(links)
                tree[changed][3].extend(includes)
            lines = []
            for name, (folder, direct, interface, incs) in tree.items():
                path = os.path.join(root, "src", folder)
                if name in INCLUDE_DIRS:
                    os.makedirs(os.path.join(path, "include", INCLUDE_DIRS[name]), exist_ok=True)
                os.makedirs(os.path.join(path, "src"), exist_ok=True)
                kind = "INTERFACE_LIBRARY" if name.endswith("_private") else "SHARED_LIBRARY"
                if incs:
                    with open(os.path.join(path, "src", name + ".cpp"), "w") as f:
                        f.writelines(f"#include <{inc}>\n" for inc in incs)
                lines.append("\t".join([name, kind, "0", path, ";".join(direct), ";".join(interface)]))
            for name, interface in QT_TARGETS.items():
                lines.append("\t".join([name, "SHARED_LIBRARY", "1", "", "", ";".join(interface)]))
            list_file = os.path.join(root, "targets.tsv")
            with open(list_file, "w") as f:
                f.write("\n".join(lines) + "\n")
            rows = dict(CLEAN_MAP, **map_changes)
            with open(os.path.join(root, "src", "README.md"), "w") as f:
                f.write("# A tree\n\nIts map:\n\n| library | folder | its one job | may use |\n| --- | --- | --- | --- |\n")
                f.writelines(f"| `{name}` | `{folder}` | a job | {uses} |\n" for name, (folder, uses) in rows.items())
                f.write("\nAnother table:\n\n| name | folder |\n| --- | --- |\n| `x` | `y` |\n")
            targets = check_layering.read_targets(list_file)
            map_rows = check_layering.read_map(os.path.join(root, "src", "README.md"))
            return check_layering.Checker(targets, map_rows, os.path.join(root, "src"), qt_dir).check()

    def test_cases(self):
        for name, changed, includes, links, map_changes, expected in CASES:
            with self.subTest(name):
                breaches = self.run_case(changed, includes, links, map_changes)
                assert_breaches(self, breaches, expected)


if __name__ == "__main__":
    unittest.main()
