#!/usr/bin/env python3
"""Writes data/emojis_raw.json, data/emojis.json and data/emoji_sequences.txt from Unicode's
emoji-test.txt.

The raw file keeps the list's groups and subgroups in order:
    {"emojis": {group: {subgroup: [{"emoji": text, "name": name}, ...]}}}
The fallback file holds the catalogue the editor builds from it:
    {"categories": [{"name": group, "icon": text, "emojis": [{"c": text, "k": name}, ...]}]}

Only fully-qualified entries (and the components themselves) are kept, and skin-tone variants
are left out: the picker offers each emoji once; the skin-tone modifiers themselves stay in the
"Component" group, which the editor skips.

The sequence file lists every fully-qualified emoji of the list, skin-tone variants and flags
included, one a line as code points in hexadecimal: the editor shows each as one picture.

Usage: tools/generate_emoji_data.py [--check] [emoji-test.txt] [output folder]
With --check nothing is written: the exit code says whether the files are what would be written.
"""

import json
import os
import re
import sys

DEFAULT_SOURCE = "/usr/share/unicode/emoji/emoji-test.txt"
SKIN_TONES = {chr(cp) for cp in range(0x1F3FB, 0x1F400)}
SKIPPED_GROUPS = {"Component", "Flags"}
CATEGORY_ICONS = {
    "Smileys & Emotion": "\U0001F600",
    "People & Body": "\U0001F44B",
    "Animals & Nature": "\U0001F436",
    "Food & Drink": "\U0001F34E",
    "Travel & Places": "\U0001F697",
    "Activities": "\u26BD",
    "Objects": "\U0001F4A1",
    "Symbols": "\u2764\uFE0F",
}
FULLY_QUALIFIED_RE = re.compile(r"^([0-9A-F ]+?)\s*;\s*fully-qualified\s*#")
ENTRY_RE = re.compile(r"^([0-9A-F ]+?)\s*;\s*(?:fully-qualified|component)\s*#\s*\S+\s+E\d+\.\d+\s+(.*)$")


def read_groups(path):
    groups = {}
    subgroup = None
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith("# group: "):
                group = groups.setdefault(line[len("# group: "):].strip(), {})
            elif line.startswith("# subgroup: "):
                subgroup = group.setdefault(line[len("# subgroup: "):].strip(), [])
            else:
                match = ENTRY_RE.match(line)
                if not match:
                    continue
                emoji = "".join(chr(int(cp, 16)) for cp in match.group(1).split())
                in_component = group is groups.get("Component")
                if not in_component and SKIN_TONES.intersection(emoji):
                    continue
                subgroup.append({"emoji": emoji, "name": match.group(2).strip()})
    return groups


def categories_of(groups):
    categories = []
    for name, subgroups in groups.items():
        if name in SKIPPED_GROUPS:
            continue
        entries = [{"c": e["emoji"], "k": e["name"]} for items in subgroups.values() for e in items]
        if entries:
            icon = CATEGORY_ICONS.get(name, entries[0]["c"])
            categories.append({"name": name, "icon": icon, "emojis": entries})
    return categories


def sequences_text(path):
    with open(path, encoding="utf-8") as source:
        version = next((line.split(":", 1)[1].strip() for line in source if line.startswith("# Version:")), "?")
        source.seek(0)
        lines = [match.group(1) for match in map(FULLY_QUALIFIED_RE.match, source) if match]
    header = [
        f"# Every fully-qualified emoji of Unicode's emoji-test.txt (version {version}), one a line as code",
        "# points in hexadecimal. Written by tools/generate_emoji_data.py; do not edit.",
    ]
    return "\n".join(header + lines) + "\n"


def json_text(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def outputs(source):
    groups = read_groups(source)
    return {
        "emojis_raw.json": json_text({"emojis": groups}),
        "emojis.json": json_text({"categories": categories_of(groups)}),
        "emoji_sequences.txt": sequences_text(source),
    }


def write_text(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, path)


def main(arguments):
    check = "--check" in arguments
    paths = [argument for argument in arguments if argument != "--check"]
    source = paths[0] if paths else DEFAULT_SOURCE
    folder = paths[1] if len(paths) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    stale = []
    for name, text in outputs(source).items():
        path = os.path.join(folder, name)
        if not check:
            write_text(path, text)
            continue
        try:
            with open(path, encoding="utf-8") as current:
                if current.read() == text:
                    continue
        except OSError:
            pass
        stale.append(path)
    for path in stale:
        print(f"{path} is not what {os.path.basename(__file__)} writes from {source}; run it again")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
