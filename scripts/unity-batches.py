#!/usr/bin/env python3
"""Shares the sources of one library out among unity batches.

A unity batch puts several source files into one translation unit, so names that a file keeps
to itself (an anonymous namespace, a static function or constant, a macro, a using-directive)
reach the files after it in the batch. Two files that define the same file-local name then fail
to compile together, and a file that merely uses a name another file keeps local may find it
ambiguous or, worse, call the other file's overload.

Usage: unity-batches.py batch-size source...
Prints one line per source: the number of its batch, or "-" for a file that compiles alone.

The sources are taken in the given order; each goes into the first batch that has room and in
which no file meets it: two files meet when a file-local name of one is a file-local name or a
word of the other, or a word of a project header the other reaches and it does not. A
using-directive at namespace scope changes how every later file of the batch reads, so a batch
holds only files with the same using-directives. The scan is textual and errs on the side of
parting two files.
"""
import os
import re
import sys

WORD = re.compile(r"[A-Za-z_]\w*")
STRIP = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)", re.M)
USING_NAMESPACE = re.compile(r"using\s+namespace\s+([\w:]+)")
TYPE_DECL = re.compile(r"\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)")
USING_ALIAS = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=")
KEYWORDS = {"const", "constexpr", "static", "inline", "int", "double", "bool", "char", "void",
            "auto", "unsigned", "long", "short", "float", "operator", "return", "if", "while",
            "for", "switch", "sizeof", "decltype", "noexcept", "override", "final", "template",
            "typename", "std", "volatile", "extern", "thread_local", "mutable"}


def declared_name(statement):
    """The name a file-scope declaration introduces, or None."""
    statement = re.sub(r"^\s*template\s*<[^;{]*?>\s*", "", statement)
    m = TYPE_DECL.match(statement.strip()) or TYPE_DECL.search(statement.split("(")[0])
    if m:
        return m.group(1)
    m = USING_ALIAS.search(statement)
    if m:
        return m.group(1)
    # The identifier right before the first '(', '=', '[' or '{' of the declaration.
    m = re.match(r"[^(=\[{]*?([A-Za-z_]\w*)\s*[(=\[{]", statement, re.S)
    if m and m.group(1) not in KEYWORDS:
        return m.group(1)
    return None


def local_names(text):
    """File-local names (members of anonymous namespaces, statics at namespace scope, macros)
    and the namespaces it uses by using-directives at namespace scope."""
    names = set(DEFINE.findall(text))
    directives = set()
    code = re.sub(r"^[ \t]*#[^\n]*(?:\\\n[^\n]*)*", "", text, flags=re.M)
    # Walk the braces; a frame says whether its body is a namespace and whether it is anonymous.
    frames = []       # (is_namespace, is_local)
    start = 0
    for mark in re.finditer(r"[{};]", code):
        c = mark.group()
        statement = code[start:mark.start()]
        start = mark.end()
        if c == "{":
            head = statement.strip()
            ns = re.search(r"\bnamespace(\s+[\w:]+)?\s*$", head)
            in_ns_scope = all(f[0] for f in frames)
            local_scope = any(f[1] for f in frames)
            if ns:
                frames.append((True, local_scope or ns.group(1) is None))
            else:
                if in_ns_scope:
                    name = declared_name(head)
                    if name and (local_scope or re.match(r"\s*static\b", head)):
                        names.add(name)
                frames.append((False, False))
        elif c == "}":
            if frames:
                frames.pop()
        elif c == ";":
            if all(f[0] for f in frames):
                head = statement.strip()
                local_scope = any(f[1] for f in frames)
                used = USING_NAMESPACE.match(head)
                if used:
                    directives.add(used.group(1))
                if head and (local_scope or re.match(r"static\b", head)):
                    name = declared_name(head)
                    if name:
                        names.add(name)
    return names, frozenset(directives)


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class HeaderWords:
    """The words of the project headers a file reaches, directly or through other headers."""

    def __init__(self):
        self.own = {}   # header path -> (words, included paths)

    def _read(self, path):
        if path not in self.own:
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            self.own[path] = (set(WORD.findall(STRIP.sub(" ", raw))), self._includes(path, raw))
        return self.own[path]

    @staticmethod
    def _includes(path, raw):
        found = []
        for name in INCLUDE.findall(raw):
            for base in (ROOT, os.path.dirname(path)):
                candidate = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        return found

    def reached(self, path, raw):
        words = set()
        seen = set()
        todo = self._includes(path, raw)
        while todo:
            header = todo.pop()
            if header in seen:
                continue
            seen.add(header)
            own_words, included = self._read(header)
            words |= own_words
            todo.extend(included)
        return words


class Source:
    def __init__(self, path, headers):
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        text = STRIP.sub(" ", raw)
        self.words = set(WORD.findall(text))
        self.locals, self.directives = local_names(text)
        self.header_words = headers.reached(path, raw)

    def meets(self, other):
        """Whether a name one of the two keeps to itself would reach the other."""
        return bool(self.locals & other.locals
                    or self.locals & other.words or other.locals & self.words
                    or self.locals & (other.header_words - self.header_words)
                    or other.locals & (self.header_words - other.header_words))


def main(size, paths):
    headers = HeaderWords()
    batches = []   # lists of Source
    for path in paths:
        try:
            source = Source(path, headers)
        except OSError:
            print("-", path)   # a generated source not written yet
            continue
        for number, batch in enumerate(batches):
            if (len(batch) < size and batch[0].directives == source.directives
                    and not any(source.meets(other) for other in batch)):
                batch.append(source)
                break
        else:
            number = len(batches)
            batches.append([source])
        print(number, path)


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2:])
