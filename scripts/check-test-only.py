#!/usr/bin/env python3
"""Keeps the list of functions that only the tests call honest.

A member function the program never calls is either a step that was built and not wired, or a
piece of an interface kept on purpose (a platform call the program does not need yet, a query a
test uses to look inside). The second kind is listed, one name a line with its reason, in
scripts/test-only-names.txt; the first kind is a defect, and this check makes it visible when a
change adds one.

What it looks at: every member function defined out of line (`CName::Method(` at the start of a
line) in a .cpp file outside tests/ and bench/, for classes named C... and members named with a
capital (a lower-case member is a toolkit event handler the toolkit calls). Such a function counts
as reached when its bare name appears anywhere outside tests/ and bench/ other than in a definition or
declaration (a call, a pointer to member, a table entry). Matching by bare name is deliberately
coarse: a name shared by two classes counts as reached for both, which keeps the check quiet about
virtual overrides and overloads called through another class, and loud only about names nothing
outside the tests ever mentions. A use inside the body of a function of the same name is no use:
an override calling its base, or a list handing the call on to its members, reaches the name only
when something else calls it first.

A file that defines a free function (at the start of a line, no class before its name) of the same
name as a member keeps its unqualified calls of that name for its own function: only calls through
an object (`.`, `->`) or a qualified name (`::`) there count for the member, so that a helper of a
file does not pass for a use of a member nobody calls.

It fails (exit status 1) and says what to do when
  - a function nothing outside the tests reaches is not listed (call it where the program needs
    it, or list it with a reason),
  - a listed name is no longer defined, or is now reached by the program (take it off the list),
  - a listed name has no reason, or is listed twice.

Usage: check-test-only.py [source root]   (default: the folder above this script)
"""
from __future__ import annotations

import collections
import os
import re
import sys

LIST_FILE = os.path.join("scripts", "test-only-names.txt")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
SKIPPED_DIRS = {".git", "resources", "cmake"}
TEST_DIRS = {"tests", "bench"}

# Comments and literals are blanked first so that a name in a comment or a message is no call.
LEXEMES = re.compile(r"""//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.S)
# An out-of-line definition: optional return type words, then Class::Method( at the line start.
# The program's own members are named in capitals; a lower-case member overrides a toolkit event
# that the toolkit calls.
DEFINITION = re.compile(r"^(?:[\w:<>,\*&]+[ \t\*&]+)*(C[A-Za-z0-9_]*)::([A-Z]\w*)\s*\(", re.M)
# A free function's definition: the same, with no class before the name and nothing in front.
FREE_DEFINITION = re.compile(r"^(?:[\w<>,\*&]+[ \t\*&]+)+([A-Z]\w*)\s*\(", re.M)
IDENT = re.compile(r"[A-Za-z_]\w*")
QUALIFIERS = re.compile(r"(?:[A-Za-z_]\w*(?:<[^<>]*>)?::)+$")
# Words that may stand before a call and are not a type.
NOT_TYPES = {"return", "co_return", "co_await", "else", "new", "delete", "case", "throw", "do",
             "not", "and", "or", "sizeof", "decltype", "typeid"}


def blank(text: str) -> str:
    return LEXEMES.sub(lambda m: "" if m.group(0).startswith("/") else '""', text)


def source_files(root: str):
    """Yields (relative path, is test) for every source file under root."""
    for here, dirs, files in os.walk(root):
        rel_here = os.path.relpath(here, root)
        # A build tree (any name) holds generated sources, not the program's.
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build")
                         and not (rel_here == "." and d.startswith("."))
                         and not os.path.exists(os.path.join(here, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.normpath(os.path.join(rel_here, name))
                yield rel, rel.split(os.sep)[0] in TEST_DIRS


def is_declaration(line: str, start: int, end: int) -> bool:
    """Whether the name at line[start:end] is declared or defined there rather than used."""
    after = line[end:].lstrip()
    if not after.startswith("(") and after != "":
        return False
    before = line[:start]
    qualified = QUALIFIERS.search(before)
    head = before[: qualified.start()] if qualified else before
    stripped = head.rstrip()
    if qualified and stripped == "" and not line[:1].isspace():
        return True  # an out-of-line definition with its return type on the line above
    if not stripped or stripped.endswith((".", "->")):
        return False
    last = stripped.split()[-1]
    if re.search(r"[\w>]$", stripped) and last not in NOT_TYPES:
        return True  # `void Name(`, `virtual BOOL Name(`
    # `CShape* Name(` declares; `&CView::Name` and `*Name(` take an address or dereference.
    return bool(re.search(r"[\w>][ \t]*[\*&]+$", stripped)) and head[-1:].isspace()


def scan(root: str):
    """Returns ({(class, method): first definition}, uses outside tests, uses in tests)."""
    texts = {}
    for rel, is_test in source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            texts[rel] = (blank(f.read()), is_test)
    defined = {}
    for rel, (text, is_test) in texts.items():
        if is_test or not rel.endswith(".cpp"):
            continue
        for m in DEFINITION.finditer(text):
            cls, method = m.group(1), m.group(2)
            if cls == method or method.startswith("operator"):
                continue
            line = text.count("\n", 0, m.start()) + 1
            defined.setdefault((cls, method), f"{rel}:{line}")
    methods = {method for _, method in defined}
    uses = collections.Counter()
    test_uses = collections.Counter()
    for rel, (text, is_test) in texts.items():
        count = test_uses if is_test else uses
        free = set()
        if rel.endswith(".cpp"):
            free = {m.group(1) for m in FREE_DEFINITION.finditer(text)
                    if m.group(1) in methods and not m.group(0).split("(")[0].rstrip().startswith("return")}
        offset = 0
        bodies = []  # (end, name, free) of the function bodies around the current position
        for line in text.split("\n"):
            for m in IDENT.finditer(line):
                name = m.group(0)
                if name not in methods:
                    continue
                at = offset + m.start()
                if is_declaration(line, m.start(), m.end()):
                    body = body_after(text, offset + m.end())
                    if body:
                        # A free function's body hands nothing on to a member: what it calls
                        # through an object is a use.
                        own = name in free and not line[:1].isspace() and "::" not in line[: m.start()]
                        bodies.append((body[1], name, own))
                    continue
                bodies = [b for b in bodies if b[0] > at]
                through = line[: m.start()].rstrip().endswith((".", "->", "::"))
                if name in free and not through:
                    continue  # the file's own free function of that name
                if not any(owner == name and not (own and through) for _, owner, own in bodies):
                    count[name] += 1
            offset += len(line) + 1
    return defined, uses, test_uses


# What may stand between a function's parameter list and its body.
BODY_LEAD = re.compile(r"(?:\s|const\b|override\b|final\b|noexcept\b|volatile\b|&)*")


def matching(text: str, start: int, opening: str, closing: str) -> int:
    """The index after the bracket that closes the one at text[start], or -1."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def body_after(text: str, end: int):
    """(start, end) of the body of the function whose name ends at text[end], or None for a
    declaration without one."""
    params = end + len(text[end:end + 200]) - len(text[end:end + 200].lstrip())
    if text[params:params + 1] != "(":
        return None
    close = matching(text, params, "(", ")")
    if close < 0:
        return None
    lead = BODY_LEAD.match(text, close).end()
    if text[lead:lead + 1] != "{":
        return None
    finish = matching(text, lead, "{", "}")
    return (lead, finish if finish >= 0 else len(text))


def read_list(path: str):
    """Returns ({name: reason}, problems) from the list file."""
    entries, problems = {}, []
    if not os.path.exists(path):
        return entries, problems
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            name, _, reason = line.partition(" ")
            where = f"{LIST_FILE}:{number}"
            if not re.fullmatch(r"C\w*::\w+", name):
                problems.append(f"{where}: '{name}' is not a Class::Method name")
            elif not reason.strip():
                problems.append(f"{where}: {name} has no reason")
            elif name in entries:
                problems.append(f"{where}: {name} is listed twice")
            entries.setdefault(name, reason.strip())
    return entries, problems


def check(root: str) -> list[str]:
    defined, uses, test_uses = scan(root)
    listed, problems = read_list(os.path.join(root, LIST_FILE))
    names = {f"{c}::{m}": (m, where) for (c, m), where in defined.items()}
    for name in sorted(listed):
        if name not in names:
            problems.append(f"{name} is listed but no longer defined: take it off {LIST_FILE}")
        elif uses[names[name][0]]:
            problems.append(f"{name} is listed but the program now calls it: take it off {LIST_FILE}")
    for name, (method, where) in sorted(names.items()):
        if uses[method] or name in listed:
            continue
        reached = "only the tests call it" if test_uses[method] else "nothing calls it"
        problems.append(f"{where}: {name}: {reached}; call it where the program needs it, "
                        f"or list it in {LIST_FILE} with a reason")
    return problems


def main() -> int:
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
