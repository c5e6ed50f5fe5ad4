#!/usr/bin/env python3
"""Keeps the layers pointing down.

Every source folder has a place in LAYERS, bottom up. A file may include headers of its own
folder and of folders on a lower row; a header of a higher row, or of another folder on the
same row, is refused, as are the lower headers and libraries FORBIDDEN_HEADERS and
FORBIDDEN_LINKS keep from a folder (the shape core never reaches ports, the spooler or files). The libraries that the CMakeLists.txt files build are held to the same
order through their DEPENDS, and each must link a library of every other folder its sources
(and the headers named after them) include, so that no link works only by the luck of the
link order. Qt headers stay inside platform/ and app/.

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
    ["platform/gdiplus", "platform/ui", "platform/fonts"],
    # The picture object decodes, encodes and draws pictures through GDI+.
    ["platform/image"],
    ["foundation"],
    ["fills"],
    ["shapes/core"],
    # The drawing holds shapes of the core's making, with their layers and line types; the core
    # answers to it only through the interfaces it asks for (drawingsource.h, layerrules.h,
    # linetypelookup.h in shapes/core) and never includes it.
    ["shapes/drawing"],
    ["shapes/lines"],
    # The Bezier curve and the poly-curve draw their straight pieces and dashes through lines.
    ["shapes/curves"],
    # The round kinds draw, cut and intersect through lines and become poly-curves of Bezier pieces.
    ["shapes/arcs"],
    # Paths and groups hold shapes of every elementary kind.
    ["shapes/compound"],
    # The picture shape outlines itself as a poly-curve path.
    ["shapes/bitmaps"],
    # Glyph outlines are poly-curves and a vector-font character is a group of its shapes.
    ["text"],
    # A dimension draws its value as a text and its lines and arrowheads as a group.
    ["dimensions"],
    ["output"],
    ["board"],
    # The foreign file formats read into and write from drawings of every kind.
    ["formats/dxf", "formats/hpgl", "formats/acorn", "formats/comms", "formats/pcbwiz", "formats/wmf"],
    ["shell"],
    # The device set-up dialogs and their lists: the output, format and board dialogs share them.
    ["dialogs/devices"],
    # The option, setup and output dialogs take and give plain values: the document and the
    # view open them, they never reach back.
    ["dialogs/tools", "dialogs/setup", "dialogs/output", "dialogs/board", "dialogs/fills", "dialogs/formats"],
    # The shape property dialogs build on the tool dialogs' protocol.
    ["dialogs/properties"],
    # Text Entry is a property dialog of the text; the text settings open the line style dialog.
    ["dialogs/text"],
    # The dimension settings open the text placement dialog.
    ["dialogs/dimensions"],
    ["document/settings"],
    # The start-up registration names every kind (with its property dialogs and the sheet's
    # registration marks) and every stored record class.
    ["kinds"],
    ["document/core"],
    ["document/tools"],
    ["view"],
    ["app"],
]

# Headers of lower rows that a folder still may not include, and folders whose libraries it
# may not link: ports, the print spooler and files are the output channel's, in output/; the
# shape core only names the output slots a drawing is walked through.
FORBIDDEN_HEADERS = {
    "shapes/core": ("platform/io/", "platform/base/cfile.h", "platform/base/safesavefile.h"),
}
FORBIDDEN_LINKS = {
    "shapes/core": ("platform/io",),
}

# Folders where Qt may be named.
QT_FOLDERS = ("platform/", "app/")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")
LIBRARY_CALL = re.compile(r"\b(ostrela_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
LIST_VARIABLE = re.compile(r"\b(?:set|list\s*\(\s*APPEND)\s*\(?\s*(\w+)\s+([^)]*)\)")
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


def included_folders(root, levels, problems):
    """The table folders each source file includes, checking each include on the way."""
    roots = {folder.split("/")[0] for folder in levels}
    includes = {}   # path -> set of table folders it includes
    for path, name in source_files(root, levels):
        if not name.endswith(SOURCE_SUFFIXES):
            continue
        source_key = folder_of(path, levels)
        if source_key is None:
            problems.append(f"{path}: its folder has no row in the layer table")
            continue
        includes[path] = set()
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
                includes[path].add(target_key)
                if header.startswith(FORBIDDEN_HEADERS.get(source_key, ())):
                    problems.append(f"{path}:{number}: {source_key} may not reach {header}: "
                                    "ports, the spooler and files belong to the output channel")
                why = offence(source_key, target_key, levels)
                if why:
                    problems.append(f"{path}:{number}: {source_key} {why} to {target_key} ({header})")
    return includes


def libraries(root, levels):
    """Each library of the CMakeLists.txt files: its folder, its source files and what it links."""
    found = {}   # library -> (CMakeLists path, folder, set of sources, list of dependencies)
    for path, name in source_files(root, levels):
        if name != "CMakeLists.txt":
            continue
        key = folder_of(path, levels)
        if key is None:
            continue
        folder = os.path.dirname(path)
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        text = text.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")
        # Lists kept in variables (set and list(APPEND)) stand for all their words.
        variables = {}
        for name, words in LIST_VARIABLE.findall(text):
            variables.setdefault(name, []).extend(words.split())
        text = re.sub(r"\$\{(\w+)\}", lambda m: " ".join(variables.get(m.group(1), [m.group(0)])), text)
        claimed = set()
        unlisted = []   # libraries whose sources come through a variable: the folder's others
        for call, body in LIBRARY_CALL.findall(text):
            words = re.sub(r"\$<TARGET_NAME_IF_EXISTS:([^>]+)>", r"\1", body).split()
            if not words:
                continue
            library = words[0]
            sources, dependencies = set(), []
            section = "SOURCES" if call == "ostrela_library" else "DEPENDS"
            for word in words[1:]:
                if word in LINK_KEYWORDS:
                    section = "SOURCES" if word == "SOURCES" else "DEPENDS"
                elif section == "SOURCES" and word.endswith(".cpp") and "$" not in word:
                    sources.add(f"{folder}/{word}")
                elif section == "SOURCES":
                    unlisted.append(library)
                elif not word.startswith("$") and "::" not in word:
                    dependencies.append(word)
            if call == "target_link_libraries" and library not in found:
                unlisted.append(library)
            previous = found.get(library, (path, key, set(), []))
            found[library] = (path, key, previous[2] | sources, previous[3] + dependencies)
            claimed |= sources
        others = {f"{folder}/{n}" for n in os.listdir(os.path.join(root, folder)) if n.endswith(".cpp")} - claimed
        for library in unlisted:
            found[library][2].update(others)
    return found


def own_files(sources, includes):
    """A library's sources with the headers named after them: arc.h for arc.cpp, and for
    arc_draw.cpp too unless arc.cpp is another library's."""
    files = set(sources)
    for source in sources:
        stem = source[:-len(".cpp")]
        files.add(stem + ".h")
        head, base = os.path.split(stem)
        family = f"{head}/{base.split('_')[0]}"
        if family + ".cpp" in sources or family + ".cpp" not in includes:
            files.add(family + ".h")
    return {f for f in files if f in includes}


def check_links(levels, includes, found, problems):
    """Each library links only libraries of its own folder or of lower rows, and names a library
    of every other folder its sources include."""
    for library, (path, key, sources, dependencies) in sorted(found.items()):
        linked = {found[d][1] for d in dependencies if d in found}
        for dependency in dependencies:
            if dependency not in found:
                continue
            if found[dependency][1] in FORBIDDEN_LINKS.get(key, ()):
                problems.append(f"{path}: {library} may not link {dependency}: "
                                "ports, the spooler and files belong to the output channel")
            why = offence(key, found[dependency][1], levels)
            if why:
                problems.append(f"{path}: {library} links {dependency}: {key} {why} to {found[dependency][1]}")
        used = set()
        for f in own_files(sources, includes):
            used |= includes[f]
        for folder in sorted(used - linked - {key}):
            problems.append(f"{path}: {library} includes {folder} but links no library of it")


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    levels = level_table()
    problems = []
    includes = included_folders(root, levels, problems)
    check_links(levels, includes, libraries(root, levels), problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layering offence(s); the order of folders is the table in {os.path.basename(__file__)}.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
