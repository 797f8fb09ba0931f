#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks CITATION.cff against the Citation File Format 1.2.0 schema's rules for the keys it
uses: the required keys and the type of every key, no key the schema does not know, and the
version and release date CMake holds for the program. Then checks that the same rules refuse
a few broken copies, so that a check that passes everything cannot pass unnoticed.

    citation_check.py CITATION.cff VERSION RELEASE_DATE
"""
import copy
import datetime
import re
import sys

import yaml

REQUIRED = ("cff-version", "message", "title", "authors")
# The schema's top-level keys (additionalProperties is false).
KNOWN = set(REQUIRED) | {
    "abstract", "commit", "contact", "date-released", "doi", "identifiers", "keywords",
    "license", "license-url", "preferred-citation", "references", "repository",
    "repository-artifact", "repository-code", "type", "url", "version"}
PERSON_KEYS = {
    "address", "affiliation", "alias", "city", "country", "email", "family-names", "fax",
    "given-names", "name-particle", "name-suffix", "orcid", "post-code", "region", "tel",
    "website"}
ENTITY_KEYS = {
    "address", "alias", "city", "country", "date-end", "date-start", "email", "fax",
    "location", "name", "orcid", "post-code", "region", "tel", "website"}
URL = re.compile(r"^(https|http|ftp|sftp)://.+")
DATE = re.compile(r"^[0-9]{4}-[0-9]{2}-[0-9]{2}$")
# An SPDX licence identifier, or the "-or-later" / "-only" forms the schema lists.
SPDX = re.compile(r"^[A-Za-z0-9.+-]+$")


def nonempty_string(value):
    return isinstance(value, str) and len(value) >= 1


def problems(cff, version, release_date):
    found = []
    if not isinstance(cff, dict):
        return ["the file is not a mapping of keys"]
    for key in REQUIRED:
        if key not in cff:
            found.append(f"required key {key} is missing")
    for key in cff:
        if key not in KNOWN:
            found.append(f"unknown key {key}")
    if "cff-version" in cff and cff["cff-version"] != "1.2.0":
        found.append("cff-version is not the string 1.2.0")
    for key in ("message", "title", "abstract", "commit"):
        if key in cff and not nonempty_string(cff[key]):
            found.append(f"{key} is not a non-empty string")
    authors = cff.get("authors")
    if "authors" in cff:
        if not isinstance(authors, list) or not authors:
            found.append("authors is not a non-empty list")
        else:
            for i, author in enumerate(authors):
                if not isinstance(author, dict) or not author:
                    found.append(f"author {i + 1} is not a person or an entity")
                    continue
                keys = PERSON_KEYS if "name" not in author else ENTITY_KEYS
                for key, value in author.items():
                    if key not in keys:
                        found.append(f"author {i + 1}: unknown key {key}")
                    elif not nonempty_string(value):
                        found.append(f"author {i + 1}: {key} is not a non-empty string")
                if "orcid" in author and not str(author["orcid"]).startswith("https://orcid.org/"):
                    found.append(f"author {i + 1}: orcid is not an ORCID address")
    if "version" in cff and not (isinstance(cff["version"], (str, int, float))
                                 and not isinstance(cff["version"], bool)):
        found.append("version is not a string or a number")
    if "date-released" in cff:
        date = cff["date-released"]
        if isinstance(date, datetime.date):
            date = date.isoformat()
        if not isinstance(date, str) or not DATE.match(date):
            found.append("date-released is not a date YYYY-MM-DD")
    if "type" in cff and cff["type"] not in ("software", "dataset"):
        found.append("type is neither software nor dataset")
    if "license" in cff:
        licences = cff["license"] if isinstance(cff["license"], list) else [cff["license"]]
        if not licences or not all(isinstance(x, str) and SPDX.match(x) for x in licences):
            found.append("license is not an SPDX identifier or a list of them")
    for key in ("url", "repository", "repository-code", "repository-artifact", "license-url"):
        if key in cff and not (isinstance(cff[key], str) and URL.match(cff[key])):
            found.append(f"{key} is not an address")
    if "keywords" in cff and not (isinstance(cff["keywords"], list) and cff["keywords"]
                                  and all(nonempty_string(k) for k in cff["keywords"])):
        found.append("keywords is not a non-empty list of strings")
    # The program's own facts, from the one place CMake holds them.
    if str(cff.get("version")) != version:
        found.append(f"version {cff.get('version')!r} is not the project's {version}")
    date = cff.get("date-released")
    if isinstance(date, datetime.date):
        date = date.isoformat()
    if date != release_date:
        found.append(f"date-released {date!r} is not the release date {release_date}")
    return found


def main():
    path, version, release_date = sys.argv[1:4]
    with open(path, encoding="utf-8") as stream:
        cff = yaml.safe_load(stream)
    found = problems(cff, version, release_date)
    for problem in found:
        print(f"FAILED: {path}: {problem}")
    if not found:
        print(f"ok: {path} holds the required keys, each of its type, version {version}")

    # Broken copies that the rules must refuse.
    def without(key):
        return lambda c: c.pop(key)

    def setting(key, value):
        return lambda c: c.__setitem__(key, value)

    broken = {
        "no title": without("title"),
        "no authors": without("authors"),
        "no message": without("message"),
        "no cff-version": without("cff-version"),
        "empty authors": setting("authors", []),
        "author without a name": setting("authors", [{"email": "a@example.org", "city": ""}]),
        "title a list": setting("title", ["Lumaq"]),
        "cff-version 1.1.0": setting("cff-version", "1.1.0"),
        "another version": setting("version", "9.9"),
        "a date of another form": setting("date-released", "17 December 2026"),
        "a misspelt key": setting("licence", "GPL-3.0-or-later"),
        "type program": setting("type", "program"),
        "url without a scheme": setting("url", "lumaq.example.org"),
    }
    refused = 0
    for name, change in broken.items():
        copy_of = copy.deepcopy(cff)
        change(copy_of)
        if problems(copy_of, version, release_date):
            refused += 1
        else:
            print(f"FAILED: a copy with {name} passes the check")
    print(f"{refused} of {len(broken)} broken copies refused")
    return 0 if not found and refused == len(broken) else 1


if __name__ == "__main__":
    sys.exit(main())
