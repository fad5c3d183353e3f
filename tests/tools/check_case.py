"""What the tests of the build's checks share: comparing a check's breaches with a case's."""


def assert_breaches(test, breaches, expected):
    """A clean check when expected is None, else a breach that contains expected."""
    if expected is None:
        test.assertEqual(breaches, [])
    else:
        test.assertTrue(any(expected in b for b in breaches), breaches)
