#!/usr/bin/env python3
"""Writes data/emojis_raw.json and data/emojis.json from Unicode's emoji-test.txt.

The raw file keeps the list's groups and subgroups in order:
    {"emojis": {group: {subgroup: [{"emoji": text, "name": name}, ...]}}}
The fallback file holds the catalogue the editor builds from it:
    {"categories": [{"name": group, "icon": text, "emojis": [{"c": text, "k": name}, ...]}]}

Only fully-qualified entries (and the components themselves) are kept, and skin-tone variants
are left out: the picker offers each emoji once; the skin-tone modifiers themselves stay in the
"Component" group, which the editor skips.

Usage: tools/generate_emoji_data.py [emoji-test.txt] [output folder]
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


def write_json(path, value):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        json.dump(value, out, ensure_ascii=False, indent=1)
        out.write("\n")
    os.replace(temporary, path)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "data")
    groups = read_groups(source)
    write_json(os.path.join(folder, "emojis_raw.json"), {"emojis": groups})
    write_json(os.path.join(folder, "emojis.json"), {"categories": categories_of(groups)})


if __name__ == "__main__":
    main()
