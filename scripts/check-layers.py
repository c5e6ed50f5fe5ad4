#!/usr/bin/env python3
"""Keeps the layers pointing down.

Every source folder has a place in LAYERS, bottom up. A file may include headers of its own
folder and of folders on a lower row; a header of a higher row, or of another folder on the
same row, is refused. The libraries that the CMakeLists.txt files build are held to the same
order through their DEPENDS, and Qt headers stay inside platform/ and app/.

Usage: check-layers.py [source root]   (default: the folder above this script)
Exits 1 and names every offence when the layering is broken.
"""
import os
import re
import sys

# Bottom up. Folders on one row are siblings: neither may include the other.
LAYERS = [
    ["resources"],
    ["platform/base"],
    ["platform/gdi", "platform/io", "platform/metafile"],
    ["platform/gdiplus", "platform/ui"],
    ["foundation"],
    ["fills"],
    ["shapes/core"],
    ["shapes/lines", "text"],
    ["output"],
    ["board"],
    ["shell"],
    # The option, setup and output dialogs take and give plain values: the document and the
    # view open them, they never reach back.
    ["dialogs/tools", "dialogs/setup", "dialogs/output", "dialogs/board"],
    ["document/settings"],
    ["document/core"],
    ["document/tools"],
    ["view"],
    ["app"],
]

# Folders where Qt may be named.
QT_FOLDERS = ("platform/", "app/")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")
LIBRARY_CALL = re.compile(r"\b(ostrela_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"SOURCES", "DEPENDS", "PRIVATE_DEPENDS", "PUBLIC", "PRIVATE", "INTERFACE"}


def level_table():
    levels = {}
    for row, folders in enumerate(LAYERS):
        for folder in folders:
            levels[folder] = row
    return levels


def folder_of(path, levels):
    """The table folder that holds a root-relative path, or None."""
    parts = path.split("/")
    for depth in (2, 1):
        key = "/".join(parts[:depth])
        if key in levels and len(parts) > depth:
            return key
    return None


def offence(source_key, target_key, levels):
    """Why including target from source breaks the layers; None when it does not."""
    if target_key == source_key:
        return None
    if levels[target_key] > levels[source_key]:
        return "reaches up"
    if levels[target_key] == levels[source_key]:
        return "reaches sideways"
    return None


def source_files(root, levels):
    roots = sorted({folder.split("/")[0] for folder in levels})
    for top in roots:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                yield path, name


def check_includes(root, levels, problems):
    roots = {folder.split("/")[0] for folder in levels}
    for path, name in source_files(root, levels):
        if not name.endswith(SOURCE_SUFFIXES):
            continue
        source_key = folder_of(path, levels)
        if source_key is None:
            problems.append(f"{path}: its folder has no row in the layer table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                bracket, header = m.groups()
                if bracket == "<":
                    if QT_HEADER.match(header) and not path.startswith(QT_FOLDERS):
                        problems.append(f"{path}:{number}: Qt header <{header}> outside platform/ and app/")
                    continue
                if header.split("/")[0] not in roots:
                    continue
                target_key = folder_of(header, levels)
                if target_key is None:
                    problems.append(f"{path}:{number}: {header} lies in a folder with no row in the layer table")
                    continue
                why = offence(source_key, target_key, levels)
                if why:
                    problems.append(f"{path}:{number}: {source_key} {why} to {target_key} ({header})")


def check_links(root, levels, problems):
    """Each library's DEPENDS may name only libraries of its own folder or of lower rows."""
    owner = {}     # library -> table folder
    links = []     # (CMakeLists path, library, dependency)
    for path, name in source_files(root, levels):
        if name != "CMakeLists.txt":
            continue
        key = folder_of(path, levels)
        if key is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for call, body in LIBRARY_CALL.findall(text):
            words = re.sub(r"\$<TARGET_NAME_IF_EXISTS:([^>]+)>", r"\1", body).split()
            if not words:
                continue
            library = words[0]
            if call == "ostrela_library":
                owner[library] = key
            else:
                owner.setdefault(library, key)
            in_sources = call == "ostrela_library"
            for word in words[1:]:
                if word in LINK_KEYWORDS:
                    in_sources = word == "SOURCES"
                    continue
                if not in_sources and not word.startswith("$") and "::" not in word:
                    links.append((path, library, word))
    for path, library, dependency in links:
        if dependency not in owner:
            continue
        why = offence(owner[library], owner[dependency], levels)
        if why:
            problems.append(f"{path}: {library} links {dependency}: {owner[library]} {why} to {owner[dependency]}")


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    levels = level_table()
    problems = []
    check_includes(root, levels, problems)
    check_links(root, levels, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layering offence(s); the order of folders is the table in {os.path.basename(__file__)}.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
