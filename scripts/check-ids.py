#!/usr/bin/env python3
"""Lists resource ids that are defined more than once.

An id is a named integer constant of one of the id families: string ids (IDS_, IDP_, IDU_,
IDN_, kStr..., kMsg..., kMessage..., kPrompt..., or a member of an enum named ...StringId), command ids (ID_, kCmd..., a member of an enum named
...CommandId or any enumerator of a header named like cmdstateids.h), dialog ids (IDD_, kDlg...) and control ids (IDC_).
Each id has one home, so the check fails when
  - one name is defined in two places of the same scope, or
  - one number is given two names within the command family, or within the string family
    when resources/strings.txt holds a string of that number.
A constant defined by naming another one (IDP_WHOLE = IDP_DECIMALS_0) is a second name by
intent, not a second definition, and is not counted.
It also reports a string id whose comment quotes a text other than the one resources/strings.txt
holds for its number: such an id names a different string and one of the two numbers is wrong.

Usage: check-ids.py [source root]   (exit status 1 when anything is reported)
"""
from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass, field

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
SKIPPED_DIRS = {"build", ".git", "resources", "bench"}

STRING_NAME = re.compile(r"^(IDS|IDP|IDU|IDN|AFX_IDS|AFX_IDP)_|^k(Str|Msg|Prompt)[A-Z0-9]|^kMessage(?!Box)[A-Z0-9]")
COMMAND_NAME = re.compile(r"^(ID|AFX_ID)_|^kCmd[A-Z0-9]")
DIALOG_NAME = re.compile(r"^IDD_|^kDlg[A-Z0-9]")
CONTROL_NAME = re.compile(r"^IDC_")
STRING_ENUM = re.compile(r"(String|Message|Prompt)Ids?$")
COMMAND_ENUM = re.compile(r"CommandIds?$")
COMMAND_HEADER = re.compile(r"(^|/)\w*(cmd|command)\w*ids\.h$")

TOKEN = re.compile(
    r"""(?P<comment>//[^\n]*|/\*.*?\*/)
      |(?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
      |(?P<number>0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*)
      |(?P<ident>[A-Za-z_]\w*)
      |(?P<punct>::|[{}();,=:+\-<>\[\]*&|~.#])
      |(?P<newline>\n)
      |(?P<space>[ \t\r\f\v]+|\\\n)
      |(?P<other>.)""",
    re.S | re.X,
)


@dataclass
class Definition:
    name: str
    scope: str
    path: str
    line: int
    expr: list[str]
    enum: str = ""
    comment: str = ""
    value: int | None = None
    family: str = ""
    implicit: bool = False   # an enumerator without a value: the one before it plus one
    group: int = 0           # the enum it belongs to, counted through the file
    aliased: bool = False    # defined by naming another constant

    def where(self) -> str:
        return f"{self.path}:{self.line}"


@dataclass
class Token:
    kind: str
    text: str
    line: int


@dataclass
class Scope:
    kind: str
    name: str


@dataclass
class Extractor:
    path: str
    definitions: list[Definition] = field(default_factory=list)
    enums: int = 0

    def run(self, text: str) -> None:
        tokens, comments = tokenize(text)
        self.comments = comments
        self.scan(tokens)

    def qualified(self, scopes: list[Scope]) -> str:
        names = []
        for scope in scopes:
            if scope.kind == "block":
                return ""  # function-local constants are private to their function
            if scope.name:
                names.append(scope.name)
        return "::".join(names)

    def scan(self, tokens: list[Token]) -> None:
        scopes: list[Scope] = []
        statement: list[Token] = []
        i = 0
        while i < len(tokens):
            tok = tokens[i]
            if tok.kind == "define":
                self.take_define(tok)
                i += 1
                continue
            if tok.text == "enum":
                end = self.take_enum(tokens, i, scopes)
                if end is not None:
                    i = end
                    statement = []
                    continue
            if tok.text == "{":
                scopes.append(self.opened_scope(statement))
                statement = []
            elif tok.text == "}":
                if scopes:
                    scopes.pop()
                statement = []
            elif tok.text == ";":
                self.take_constant(statement, scopes)
                statement = []
            else:
                statement.append(tok)
            i += 1

    @staticmethod
    def opened_scope(statement: list[Token]) -> Scope:
        texts = [t.text for t in statement]
        for keyword, kind in (("namespace", "ns"), ("class", "class"), ("struct", "class"),
                              ("union", "class")):
            if keyword in texts and "(" not in texts:
                k = texts.index(keyword)
                name = next((t for t in texts[k + 1:] if re.match(r"[A-Za-z_]", t)
                             and t not in ("final", "alignas")), "")
                return Scope(kind, name)
        if texts and texts[0] == "extern":
            return Scope("ns", "")
        if not texts or texts[-1] in ("=", ",", "(", "[", "return"):
            return Scope("init", "")
        return Scope("block", "")

    def take_define(self, tok: Token) -> None:
        m = re.match(r"#\s*define\s+([A-Za-z_]\w*)\s+(\(?\s*[-\w]+\s*\)?)\s*(//.*)?$", tok.text)
        if not m:
            return
        expr = re.sub(r"[()\s]", "", m.group(2))
        self.add(m.group(1), "", tok.line, [expr], None, (m.group(3) or "")[2:].strip())

    def take_enum(self, tokens: list[Token], i: int, scopes: list[Scope]) -> int | None:
        j = i + 1
        scoped = False
        if j < len(tokens) and tokens[j].text in ("class", "struct"):
            scoped = True
            j += 1
        name = ""
        if j < len(tokens) and tokens[j].kind == "ident":
            name = tokens[j].text
            j += 1
        while j < len(tokens) and tokens[j].text not in ("{", ";"):
            j += 1
        if j >= len(tokens) or tokens[j].text != "{":
            return None
        scope = self.qualified(scopes)
        self.enums += 1
        if scoped:
            scope = f"{scope}::{name}" if scope else name
        member: list[Token] = []
        j += 1
        depth = 0
        while j < len(tokens):
            t = tokens[j]
            if t.text in ("(", "{", "["):
                depth += 1
            elif t.text in (")", "]") or (t.text == "}" and depth > 0):
                depth -= 1
            elif depth == 0 and t.text in (",", "}"):
                self.take_member(member, scope, name)
                member = []
                if t.text == "}":
                    return j + 1
                j += 1
                continue
            member.append(t)
            j += 1
        return j

    def take_member(self, member: list[Token], scope: str, enum: str) -> None:
        if not member or member[0].kind != "ident":
            return
        expr = [t.text for t in member[2:]] if len(member) > 2 and member[1].text == "=" else None
        self.add(member[0].text, scope, member[0].line, expr, enum,
                 self.comments.get(member[0].line, ""))

    def take_constant(self, statement: list[Token], scopes: list[Scope]) -> None:
        texts = [t.text for t in statement]
        if "constexpr" not in texts and "const" not in texts:
            return
        if "=" not in texts or "(" in texts[: texts.index("=")]:
            return
        k = texts.index("=")
        if k == 0 or statement[k - 1].kind != "ident":
            return
        expr = texts[k + 1:]
        if not expr or any(t in ("{", "(", '"') for t in expr):
            return
        if scopes and scopes[-1].kind == "block":
            return  # a constant local to a function body is not a shared id
        scope = self.qualified(scopes)
        self.add(statement[k - 1].text, scope or "", statement[k - 1].line, expr, None,
                 self.comments.get(statement[k - 1].line, ""))

    def add(self, name, scope, line, expr, enum, comment) -> None:
        family = id_family(name, enum, self.path.replace(os.sep, "/"))
        if not family:
            return
        self.definitions.append(Definition(name, scope, self.path, line, expr or [], enum or "",
                                           comment, family=family, implicit=expr is None,
                                           group=self.enums if enum is not None else 0))


def id_family(name: str, enum: str, path: str = "") -> str:
    """The family of a constant: by its name's prefix, else by its enum's name, else by its
    header (every enumerator of a command-id header is a command id)."""
    for pattern, family in ((STRING_NAME, "string"), (COMMAND_NAME, "command"),
                            (DIALOG_NAME, "dialog"), (CONTROL_NAME, "control")):
        if pattern.search(name):
            return family
    if enum is not None:
        if STRING_ENUM.search(enum):
            return "string"
        if COMMAND_ENUM.search(enum) or COMMAND_HEADER.search(path):
            return "command"
    return ""


def tokenize(text: str) -> tuple[list[Token], dict[int, str]]:
    tokens: list[Token] = []
    comments: dict[int, str] = {}
    lines = text.split("\n")
    for number, row in enumerate(lines):
        if re.match(r"\s*#", row):
            if re.match(r"\s*#\s*define\b", row):
                tokens.append(Token("define", row.strip(), number + 1))
            lines[number] = ""
    text = "\n".join(lines)
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        value = m.group(0)
        if kind == "comment":
            comments.setdefault(line, value.lstrip("/* ").rstrip("*/ "))
        elif kind not in ("newline", "space"):
            tokens.append(Token(kind, value, line))
        line += value.count("\n")
    tokens.sort(key=lambda t: t.line)
    return tokens, comments


def evaluate(expr: list[str], symbols: dict[str, int]) -> int | None:
    total, sign, seen = 0, 1, False
    for t in expr:
        if t in ("+", "-"):
            sign = 1 if t == "+" else -1
            continue
        if t.startswith("static_cast") or t in ("<", ">", "int", "UINT", "WORD", "(", ")"):
            continue
        if re.match(r"\d|0[xX]", t):
            total += sign * int(t.rstrip("uUlL"), 0)
        elif t in symbols:
            total += sign * symbols[t]
        else:
            return None
        seen = True
    return total if seen else None


def resolve(definitions: list[Definition]) -> None:
    """Gives every definition its number, following names and implicit enum steps."""
    symbols: dict[str, int] = {}
    for d in definitions:
        d.aliased = any(re.match(r"[A-Za-z_]", t) for t in d.expr)
    for _ in range(4):  # names may refer to names of headers read later
        previous: dict[tuple[str, int], int] = {}
        for d in definitions:
            key = (d.path, d.group)
            if d.implicit:
                before = previous.get(key, -1)
                d.value = before + 1 if d.group and before is not None else None
            else:
                d.value = evaluate(d.expr, symbols)
            previous[key] = d.value
            if d.value is not None:
                symbols.setdefault(d.name, d.value)


def read_strings(path: str) -> dict[int, str]:
    strings: dict[int, str] = {}
    if not os.path.exists(path):
        return strings
    with open(path, encoding="utf-8") as f:
        for row in f:
            number, _, text = row.rstrip("\n").partition("\t")
            if number.strip().isdigit():
                strings[int(number)] = text
    return strings


def quoted(comment: str) -> str | None:
    m = re.match(r'"(.*)"', comment.strip())
    return m.group(1) if m else None


def text_differs(quote: str, text: str) -> bool:
    """A quote may be shortened with "..." and may spell line breaks as \\n."""
    parts = [p.strip() for p in quote.split("...") if p.strip()]
    if not parts:
        return False
    flat = re.sub(r"\s+", " ", text.replace("\\n", " ")).strip()
    cursor = 0
    for part in parts:
        part = re.sub(r"\s+", " ", part.replace("\\n", " "))
        found = flat.find(part, cursor)
        if found < 0:
            return True
        cursor = found + len(part)
    return False


def collect(root: str) -> list[Definition]:
    definitions: list[Definition] = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not (rel == "." and d in SKIPPED_DIRS)
                         and not d.startswith("."))
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                extractor = Extractor(os.path.relpath(path, root))
                extractor.run(f.read())
            definitions.extend(extractor.definitions)
    resolve(definitions)
    return definitions


def problems(definitions: list[Definition], strings: dict[int, str]) -> list[str]:
    report: list[str] = []
    headers = [d for d in definitions if not d.path.startswith("tests" + os.sep)]

    by_name: dict[tuple[str, str], list[Definition]] = {}
    for d in headers:
        if d.path.endswith(".cpp"):
            continue  # a source file's constants are its own
        by_name.setdefault((d.scope, d.name), []).append(d)
    for (scope, name), found in sorted(by_name.items()):
        if len(found) > 1:
            shown = f"{scope}::{name}" if scope else name
            places = ", ".join(f"{d.where()} = {d.value}" for d in found)
            report.append(f"{shown} is defined {len(found)} times: {places}")

    by_number: dict[tuple[str, int], list[Definition]] = {}
    for d in headers:
        if d.aliased or d.value is None or d.value <= 0:
            continue  # 0 and below stand for "no id"
        if d.family == "command" or (d.family == "string" and d.value in strings):
            by_number.setdefault((d.family, d.value), []).append(d)
    for (family, number), found in sorted(by_number.items()):
        names = sorted({d.name for d in found})
        if len(names) > 1:
            places = ", ".join(f"{d.name} ({d.where()})" for d in found)
            text = strings.get(number)
            about = f' "{text}"' if text is not None else ""
            report.append(f"{family} id {number}{about} has {len(names)} names: {places}")

    for d in headers:
        if d.family != "string" or d.value is None:
            continue
        quote = quoted(d.comment)
        text = strings.get(d.value)
        if quote is not None and text is not None and text_differs(quote, text):
            report.append(f'{d.name} ({d.where()}) = {d.value} quotes "{quote}" but the '
                          f'string of {d.value} is "{text}"')
    return report


def main(argv: list[str]) -> int:
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    definitions = collect(root)
    report = problems(definitions, read_strings(os.path.join(root, "resources", "strings.txt")))
    for row in report:
        print(row)
    if report:
        print(f"{len(report)} id problem(s); give each id one definition in its family's header.",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
