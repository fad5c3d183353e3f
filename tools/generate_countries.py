#!/usr/bin/env python3
"""Writes data/countries.json, the profile window's country list, from Debian's iso-codes list.

Every country of ISO 3166-1 is one member, keyed by its two-letter code and sorted by its English
name (the common name where the list has one, so "Bolivia" rather than "Bolivia, Plurinational
State of"), with "Other" last, for a country the service does not serve:

    {"AT": {"name": "Austria", "vat_patterns": ["^(?:AT)?U[0-9]{8}$"], "vat_hint": "ATU + 8 digits"},
     "AF": {"name": "Afghanistan"}, ..., "Other": {"name": "Other"}}

The VAT number patterns below are ours. A number is checked after its surrounding white space,
spaces and hyphens are removed and it is upper-cased, from its first character; every pattern
here carries its own end anchor. The country prefix is optional where numbers are written both
with and without it.

Usage: tools/generate_countries.py [--check] [iso_3166-1.json] [countries.json]
With --check nothing is written: the exit status says whether the output file is up to date.
"""

import json
import sys
import unicodedata
from pathlib import Path

DEFAULT_SOURCE = "/usr/share/iso-codes/json/iso_3166-1.json"
DEFAULT_OUTPUT = Path(__file__).resolve().parent.parent / "data" / "countries.json"
OTHER_KEY = "Other"

# Two-letter code: (patterns, hint). The EU's members first, then the other countries with a
# VAT, GST or similar registration number that invoices carry.
VAT_FORMATS = {
    "AT": (["^(?:AT)?U[0-9]{8}$"], "ATU + 8 digits"),
    "BE": (["^(?:BE)?[01][0-9]{3}\\.?[0-9]{3}\\.?[0-9]{3}$"], "BE + 10 digits, starting with 0 or 1"),
    "BG": (["^(?:BG)?[0-9]{9,10}$"], "BG + 9 or 10 digits"),
    "CY": (["^(?:CY)?[0-9]{8}[A-Z]$"], "CY + 8 digits + 1 letter"),
    "CZ": (["^(?:CZ)?[0-9]{8,10}$"], "CZ + 8 to 10 digits"),
    "DE": (["^(?:DE)?[0-9]{9}$"], "DE + 9 digits"),
    "DK": (["^(?:DK)?[0-9]{8}$"], "DK + 8 digits"),
    "EE": (["^(?:EE)?10[0-9]{7}$"], "EE + 9 digits, starting with 10"),
    "ES": (["^(?:ES)?[A-Z][0-9]{7}[0-9A-Z]$", "^(?:ES)?[0-9]{8}[A-Z]$"],
           "ES + 9 characters: a letter or digit first and last, 7 digits between"),
    "FI": (["^(?:FI)?[0-9]{8}$"], "FI + 8 digits"),
    "FR": (["^(?:FR)?[0-9A-HJ-NP-Z]{2}[0-9]{9}$"], "FR + 2 digits or letters + 9 digits"),
    "GR": (["^(?:EL|GR)?[0-9]{9}$"], "EL + 9 digits"),
    "HR": (["^(?:HR)?[0-9]{11}$"], "HR + 11 digits"),
    "HU": (["^(?:HU)?[0-9]{8}$"], "HU + 8 digits"),
    "IE": (["^(?:IE)?[0-9][0-9A-Z+*][0-9]{5}[A-W]$", "^(?:IE)?[0-9]{7}[A-W][A-I]$"],
           "IE + 8 or 9 characters: 7 digits and 1 or 2 letters"),
    "IT": (["^(?:IT)?[0-9]{11}$"], "IT + 11 digits"),
    "LT": (["^(?:LT)?(?:[0-9]{9}|[0-9]{12})$"], "LT + 9 or 12 digits"),
    "LU": (["^(?:LU)?[0-9]{8}$"], "LU + 8 digits"),
    "LV": (["^(?:LV)?[0-9]{11}$"], "LV + 11 digits"),
    "MT": (["^(?:MT)?[0-9]{8}$"], "MT + 8 digits"),
    "NL": (["^(?:NL)?[0-9]{9}B[0-9]{2}$"], "NL + 9 digits + B + 2 digits"),
    "PL": (["^(?:PL)?[0-9]{10}$"], "PL + 10 digits"),
    "PT": (["^(?:PT)?[0-9]{9}$"], "PT + 9 digits"),
    "RO": (["^(?:RO)?[1-9][0-9]{1,9}$"], "RO + 2 to 10 digits"),
    "SE": (["^(?:SE)?[0-9]{10}01$"], "SE + 12 digits, ending in 01"),
    "SI": (["^(?:SI)?[0-9]{8}$"], "SI + 8 digits"),
    "SK": (["^(?:SK)?[0-9]{10}$"], "SK + 10 digits"),
    # Outside the EU.
    "AE": (["^(?:AE)?100[0-9]{12}$"], "TRN: 15 digits, starting with 100"),
    "AL": (["^(?:AL)?[J-M][0-9]{8}[A-Z]$"], "NIPT: 1 letter + 8 digits + 1 letter"),
    "AU": (["^(?:AU)?[0-9]{11}$"], "ABN: 11 digits"),
    "BY": (["^(?:BY)?[0-9]{9}$"], "UNP: 9 digits"),
    "CA": (["^[0-9]{9}(?:RT[0-9]{4})?$"], "BN: 9 digits, optionally RT + 4 digits"),
    "CH": (["^CHE\\.?[0-9]{3}\\.?[0-9]{3}\\.?[0-9]{3}(?:MWST|TVA|IVA)?$"], "CHE + 9 digits, optionally MWST, TVA or IVA"),
    "GB": (["^(?:GB)?(?:[0-9]{9}|[0-9]{12})$", "^(?:GB)?(?:GD[0-4]|HA[5-9])[0-9]{2}$"],
           "GB + 9 or 12 digits, or GD or HA + 3 digits"),
    "IL": (["^(?:IL)?[0-9]{9}$"], "9 digits"),
    "IN": (["^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][0-9A-Z]Z[0-9A-Z]$"], "GSTIN: 15 characters"),
    "IS": (["^(?:IS)?[0-9]{5,6}$"], "VSK: 5 or 6 digits"),
    "JP": (["^(?:JP)?T[0-9]{13}$"], "T + 13 digits"),
    "KR": (["^(?:KR)?[0-9]{10}$"], "10 digits"),
    "MK": (["^(?:MK)?[0-9]{13}$"], "MK + 13 digits"),
    "NO": (["^(?:NO)?[0-9]{9}(?:MVA)?$"], "NO + 9 digits + MVA"),
    "NZ": (["^(?:NZ)?[0-9]{8,9}$"], "GST: 8 or 9 digits"),
    "RS": (["^(?:RS)?[0-9]{9}$"], "PIB: 9 digits"),
    "RU": (["^(?:RU)?(?:[0-9]{10}|[0-9]{12})$"], "INN: 10 or 12 digits"),
    "SA": (["^(?:SA)?3[0-9]{13}3$"], "15 digits, starting and ending with 3"),
    "SG": (["^(?:SG)?(?:[MR][0-9]{8}[0-9A-Z]|[0-9]{8,9}[A-Z]|[ST][0-9]{2}[A-Z]{2}[0-9]{4}[A-Z])$"],
           "GST registration number: 9 or 10 characters"),
    "TH": (["^(?:TH)?[0-9]{13}$"], "13 digits"),
    "TR": (["^(?:TR)?[0-9]{10}$"], "10 digits"),
    "UA": (["^(?:UA)?[0-9]{12}$"], "12 digits"),
    "ZA": (["^(?:ZA)?4[0-9]{9}$"], "10 digits, starting with 4"),
}


def sort_key(name):
    """Alphabetical as a reader expects it: accents and case do not count."""
    folded = unicodedata.normalize("NFD", name.casefold())
    return "".join(c for c in folded if not unicodedata.combining(c))


def countries_from(source_path):
    with open(source_path, encoding="utf-8") as source:
        entries = json.load(source)["3166-1"]
    names = {entry["alpha_2"]: entry.get("common_name", entry["name"]) for entry in entries}
    unknown = set(VAT_FORMATS) - set(names)
    if unknown:
        raise SystemExit(f"VAT formats for codes the list does not hold: {sorted(unknown)}")
    countries = {}
    for code in sorted(names, key=lambda code: sort_key(names[code])):
        member = {"name": names[code]}
        if code in VAT_FORMATS:
            patterns, hint = VAT_FORMATS[code]
            member["vat_patterns"] = patterns
            member["vat_hint"] = hint
        countries[code] = member
    countries[OTHER_KEY] = {"name": OTHER_KEY}
    return countries


def main(arguments):
    check = "--check" in arguments
    paths = [argument for argument in arguments if argument != "--check"]
    source = paths[0] if paths else DEFAULT_SOURCE
    output = Path(paths[1]) if len(paths) > 1 else DEFAULT_OUTPUT
    text = json.dumps(countries_from(source), ensure_ascii=False, indent=2) + "\n"
    if check:
        current = output.read_text(encoding="utf-8") if output.exists() else None
        if current != text:
            print(f"{output} is not what {Path(__file__).name} writes from {source}; run it again")
            return 1
        return 0
    output.write_text(text, encoding="utf-8")
    print(f"{output}: {len(text.splitlines())} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
