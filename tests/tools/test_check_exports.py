"""The export check on a small library: its headers and the symbols a stand-in for nm lists. Each
case adds one header line or one exported symbol to a clean library and names the breach the
check must report (or none), in a build without tests and in one with them."""

import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import check_exports  # noqa: E402
from check_case import assert_breaches  # noqa: E402

PUBLIC_HEADER = """#pragma once
#include <mylib/mylib_export.h>
namespace mylib {
class MYLIB_EXPORT Window : public QWidget {
    Q_OBJECT
public:
    void show_body(const QString &text);
};
MYLIB_EXPORT QString encode(const QString &text);
MYLIB_EXPORT extern const QRegularExpression URL_RE;
} // namespace mylib
"""
PRIVATE_HEADER = """#pragma once
#include <mylib/mylib_export.h>
namespace mylib::detail {
class MYLIB_TEST_EXPORT Filter : public QObject {
};
MYLIB_TEST_EXPORT std::optional<QList<int>> moved_runs(const QList<int> &runs,
                                                       int by);
MYLIB_TEST_EXPORT extern const QRegularExpression TAG_RE;
int hidden_helper(int x);
} // namespace mylib::detail
"""
CLEAN_SYMBOLS = [
    "mylib::Window::show_body(QString const&)",
    "mylib::Window::staticMetaObject",
    "mylib::Window::qt_metacast(char const*)",
    "vtable for mylib::Window",
    "typeinfo for mylib::Window",
    "non-virtual thunk to mylib::Window::~Window()",
    "mylib::encode(QString const&)",
    "mylib::encode[abi:cxx11](QString const&, int)",
    "mylib::URL_RE",
    # Instantiations of the standard library's and Qt's templates are not the library's own.
    "bool std::operator==<mylib::detail::Filter>(std::optional<mylib::detail::Filter> const&, int)",
    "QList<mylib::Window*>::~QList()",
    "QtPrivate::QMetaTypeForType<mylib::detail::Filter>::getDtor()::{lambda()#1}::_FUN()",
]
TEST_SYMBOLS = [
    "mylib::detail::moved_runs(QList<int> const&, int)",
    "mylib::detail::TAG_RE",
    "vtable for mylib::detail::Filter",
    "mylib::detail::Filter::Filter()",
]

# name, a line added to the public header, to the private one, symbols added, the breach expected
# without tests and with them (None: a clean check)
CASES = [
    ("clean", "", "", [], None, None),
    ("what tests call", "", "", TEST_SYMBOLS,
     "exports mylib::detail::moved_runs(QList<int> const&, int), which no public header declares", None),
    ("an unmarked private function", "", "", ["mylib::detail::hidden_helper(int)"],
     "exports mylib::detail::hidden_helper(int), which no public header declares",
     "exports mylib::detail::hidden_helper(int), which no public header declares"),
    ("a private class's table", "", "", ["typeinfo for mylib::detail::Hidden"],
     "exports typeinfo for mylib::detail::Hidden", "exports typeinfo for mylib::detail::Hidden"),
    ("a lambda inside a public function", "", "", ["mylib::encode(QString const&)::{lambda(int)#1}::operator()(int) const"],
     None, None),
    ("a private header with the public mark", "", "MYLIB_EXPORT int leaked(int);", [],
     "is private but carries MYLIB_EXPORT", "is private but carries MYLIB_EXPORT"),
    ("a public header with the test mark", "MYLIB_TEST_EXPORT int odd(int);", "", [],
     "is public but carries MYLIB_TEST_EXPORT", "is public but carries MYLIB_TEST_EXPORT"),
    ("a comment that names the mark", "", "// not MYLIB_EXPORT: only tests call these", [], None, None),
]


class ExportsTest(unittest.TestCase):
    def run_case(self, public_line, private_line, symbols, with_tests):
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, "core", "mylib")
            os.makedirs(os.path.join(folder, "include", "mylib"))
            os.makedirs(os.path.join(folder, "src", "paste"))
            with open(os.path.join(folder, "include", "mylib", "window.h"), "w") as f:
                f.write(PUBLIC_HEADER + public_line + "\n")
            with open(os.path.join(folder, "src", "paste", "filter.h"), "w") as f:
                f.write(PRIVATE_HEADER + private_line + "\n")
            listing = os.path.join(root, "symbols.txt")
            with open(listing, "w") as f:
                f.writelines(f"0000000000001000 T {s}\n" for s in CLEAN_SYMBOLS + symbols)
                f.write("                 U mylib::elsewhere()\n")
            nm = os.path.join(root, "nm")
            with open(nm, "w") as f:
                f.write(f"#!/bin/sh\ncat '{listing}'\n")
            os.chmod(nm, 0o755)
            library = check_exports.Library(f"mylib={os.path.join(root, 'libmylib.so')}={folder}")
            namespaces = check_exports.project_namespaces([folder]) | {"mylib"}
            return check_exports.check([library], nm, with_tests, namespaces, io.StringIO())

    def test_cases(self):
        for name, public_line, private_line, symbols, without_tests, with_tests in CASES:
            for tests_built, expected in ((False, without_tests), (True, with_tests)):
                with self.subTest(name, tests_built=tests_built):
                    breaches = self.run_case(public_line, private_line, symbols, tests_built)
                    assert_breaches(self, breaches, expected)


if __name__ == "__main__":
    unittest.main()
