#!/usr/bin/env python3
"""Collect the program's string table from the design documents.

Usage: gather-strings.py DOCS_FOLDER [-o OUTPUT] [-v]

Every user message, prompt, caption and command text of the program is shown by a numeric
string id, and the design documents quote those ids with their texts in many shapes:
inline (`message 20151 "Too many ..."`, `prompt 296 "Locate start point"`), in parentheses
(`string 18420 ("Default")`), and in tables whose columns pair an id with its text. Numbers
followed by quoted texts are also used for dialog controls, dialog templates and list values
(`radio 382 "Not Shown"`, `dialog 287 "..."`, `0 "None", 1 "Dot"`); those are not strings of
the table and are left out by the words that govern them.

The output has one line per id, sorted by id: the id, a tab and the text, with line feeds
written as \\n, tabs as \\t and backslashes as \\\\ (the escapes the loader undoes).
"""

import argparse
import os
import re
import sys
from collections import defaultdict

# The framework's document prompts, which every load and save failure needs: kept even when
# the documents quote none of them (where they do, the texts agree).
FRAMEWORK_PROMPTS = {
    61696: "Incorrect filename.",
    61697: "Failed to open document.",
    61698: "Failed to save document.",
}

# Ids whose text the documents describe in words instead of quoting.
DESCRIBED_TEXTS = [
    (re.compile(r'\b(\d{3,5}) \(a single space\)'), " "),
    (re.compile(r'\b(\d{3,5}) \(an empty (?:text|string)\)'), ""),
    (re.compile(r'\b(\d{3,5}) \(empty\)'), ""),
]

# --- classification of the words that govern an id ------------------------------------

# Words naming a dialog control or a template: the number after them is not a string id.
NOT_STRING_WORDS = [
    'static', 'edit', 'edits', 'button', 'buttons', 'check', 'checks', 'radio', 'radios',
    'combo', 'combos', 'list', 'lists', 'group', 'groups', 'box', 'boxes', 'control',
    'controls', 'picture', 'label', 'labels', 'dialog', 'dialogs', 'template', 'templates',
    'slider', 'spin', 'bitmap', 'icon', 'exactly',
]
# Words naming a string-table text.
STRING_WORDS = [
    'string', 'strings', 'message', 'messages', 'prompt', 'prompts', 'caption', 'captions',
    'captioned', 'title', 'titled', 'question', 'error', 'text', 'texts', 'messageid',
    'warning', 'wait', 'asks', 'ask', 'asked', 'shows', 'show', 'showing', 'gives', 'give',
    'reports', 'report', 'returns', 'return', 'result', 'answers', 'tip', 'help', 'name',
    'names', 'description', 'filter', 'extension', 'becomes', 'relabelled', 'reads',
    'command', 'id', 'ids', 'heading', 'headings', 'information',
]
KEYWORD_RE = re.compile(
    r'\b(' + '|'.join(sorted(set(NOT_STRING_WORDS + STRING_WORDS), key=len, reverse=True)) + r')\b',
    re.IGNORECASE)

# Two-word forms that decide before the single words do (None: the words say nothing).
PHRASES = [
    (re.compile(r'\b(?:string|prompt|message|caption|text) ids?\b', re.I), True),
    (re.compile(r'\bcommand id\b', re.I), True),
    (re.compile(r'\bCommands:'), False),                  # the buttons of a dialog
    (re.compile(r'Dlg`\s*\($'), False),                   # a dialog class with its template
    (re.compile(r'\bGroup \d+ +:'), True),                # tool-box groups of commands
    (re.compile(r'\btexts of\b', re.I), False),           # the texts of dialog controls
    (re.compile(r'\bwith the lines\b', re.I), True),      # lines of a message dialog
    (re.compile(r'\btexts used by the dialogs:'), True),
    (re.compile(r'\bdialog mode\b', re.I), None),         # says nothing about what follows
    (re.compile(r'\b(?:control|dialog|template|resource) ids?\b', re.I), False),
    (re.compile(r'\b(?:check|list|combo|group|edit) box(?:es)?\b', re.I), False),
    (re.compile(r'\bradio (?:group|buttons?)\b', re.I), False),
    (re.compile(r'\bpush buttons?\b', re.I), False),
]


def classify_words(window):
    """True (a string id), False (not one) or None (the window says nothing).

    The last governing word reaches along its list ("radios 382 "Not Shown", 383 "Shown"",
    "Controls: 544 "Machining order:", 583 "Colour..." with swatch 579, 545 ...") up to a
    semicolon or a call of a named function ("a dialog call, `NextStep`(377 ...")."""
    # short asides in closed parentheses ("dialog mode 0 (box) 1134", "(default 32800)") do
    # not govern what follows; longer ones may ("Spindle control (combo 1007, text): 20871")
    window = re.sub(r'\([^()]*\)',
                    lambda m: ' ' * len(m.group(0)) if len(re.findall(r'[A-Za-z]+', m.group(0))) <= 1
                    else m.group(0), window)
    best = None
    best_pos = -1
    for rx, verdict in PHRASES:
        for m in rx.finditer(window):
            if m.end() > best_pos:
                best_pos, best = m.end(), verdict
    for m in KEYWORD_RE.finditer(window):
        if m.group(1) == 'Return':      # the key, not a function's result
            continue
        if m.end() > best_pos:
            best_pos = m.end()
            best = m.group(1).lower() in STRING_WORDS
    if best is None:
        return None
    rest = window[best_pos:]
    if ';' in rest or '`(' in rest:
        return None
    return best


# --- table columns ----------------------------------------------------------------------

def header_kind(header, row_headers=()):
    """What a column header says about ids in its column: True, False, 'menu' (the texts
    are menu items) or None."""
    h = header.lower().strip()
    if not h:
        return None
    if h == 'commands' and [x.lower() for x in row_headers] == ['commands', 'rule']:
        return 'menu'
    if 'menu' in h:
        return 'menu'
    if h == 'dialog':       # file dialogs: titles, extensions and filters are strings
        return None
    if h in ('id', 'ids') and any('control' in x.lower() for x in row_headers):
        return False
    if any(w in h for w in ('template', 'control', 'radio', 'label', 'button', 'group',
                             'picture', 'dialog', 'value')):
        if 'string' in h or 'prompt' in h or 'message' in h:
            return True
        return False
    if any(w in h for w in ('prompt', 'message', 'string', 'caption', 'help', 'warning',
                             'text', 'name', 'description', 'command', 'wait', 'locate',
                             'question')):
        return True
    return None


# Tables whose rows pair an id cell with a text cell: (id column header, text column
# header) matched on the lower-cased, trimmed header texts.
ID_TEXT_COLUMNS = [
    ('settings id', 'prompt (string)'),
    ('command', 'prompt'),
    ('command', 'prompt text'),
    ('command', 'prompt and tip'),
    ('command', 'prompt string'),
    ('command', 'prompt string of the command'),
    ('command id', 'help text'),
    ('command id', 'help text (string of the id)'),
    ('id', 'prompt'),
    ('id', 'long name'),
    ('id', 'text'),
    ('id', 'string'),
    ('message', 'text'),
    ('string', 'name'),
    ('string id', 'name'),
    ('layer id', 'layer name'),
]
# Tables with an "Id" and a "Text" or "Name" column that describe controls or records.
NOT_STRING_TABLES = [
    re.compile(r'^\|\s*id\s*\|\s*kind\s*\|', re.I),              # dialog templates
    re.compile(r'^\|\s*id\s*\|\s*control\s*\|', re.I),
    re.compile(r'^\|\s*id\s*\|\s*name \(2\)', re.I),             # DXF line types
]
# Id columns named by a header, texts of a "name" column belonging to that id.
NAME_TABLES = [
    re.compile(r'^\|\s*id\s*\|\s*name\s*\|', re.I),               # units, precisions, layers
    re.compile(r'^\|\s*choice\s*\|\s*id\s*\|\s*name\s*\|', re.I),
]

VALUE_LIST_IDS = re.compile(r'((?:\d+ "[^"]*",? )+)\(string ids (\d+) to (\d+)\)')

# A quoted name, or the two one-character names the documents spell out in words.
UNIT_NAME = re.compile(r'"([^"]*)"|the apostrophe|the double-quote character')
MAX_UNIT_NAMES = 16

NUM_CELL = re.compile(r'^(\d{1,6})(?:,\s*\d{1,6})*$')
TEXT_CELL = re.compile(r'^"([^"]*)"$')


def split_cells(line):
    s = line.strip()
    if s.startswith('|'):
        s = s[1:]
    if s.endswith('|'):
        s = s[:-1]
    return [c.strip() for c in s.split('|')]


# --- quoted texts inside a line ---------------------------------------------------------

def quoted_segments(line):
    """(start, end, text) of every double-quoted text; a backslash before a quote keeps it
    inside the text unless the text is the lone backslash "\\", and so does a quotation
    inside the text."""
    out = []
    i = 0
    n = len(line)
    while i < n:
        if line[i] != '"':
            i += 1
            continue
        if line.startswith('"\\"', i) and (i + 3 >= n or not line[i + 3].isalnum()):
            out.append((i, i + 3, '\\'))
            i += 3
            continue
        j = i + 1
        while j < n:
            if line[j] == '\\' and j + 1 < n and line[j + 1] == '"':
                j += 2
                continue
            if line[j] == '"':
                # a quote right before a letter opens a quotation inside the text
                # ("Windows call "GetCommState" failed...")
                k = line.find('"', j + 1)
                if j + 1 < n and line[j + 1].isalnum() and k > 0 and line.find('"', k + 1) > 0:
                    j = k + 1
                    continue
                break
            j += 1
        if j >= n:
            break
        out.append((i, j + 1, line[i + 1:j]))
        i = j + 1
    return out


def decode(text):
    """Turn the documents' \\n (and \\t) into the characters they stand for."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text) and text[i + 1] in 'nt':
            out.append('\n' if text[i + 1] == 'n' else '\t')
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def encode(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t')


REVERSE_WORDS = re.compile(r'\b(?:gives|give|string|strings|message|prompt|caption|texts?|reads|'
                           r'relabell?ed|relabels|becomes)\b', re.I)
ID_AFTER = re.compile(r' \((strings? )?(\d{3,6})\)')
ID_BEFORE = re.compile(r'(?<![\w.\-#/$%+\'])(\d{1,6}) (\()?$')
FRAMEWORK_STRING_BASE = 61440
MIN_PLAIN_ID = 100     # below this a number before a text is a list value unless a word says otherwise


STRONG_WORD = re.compile(r'\b(?:string|strings|message|prompt|caption)\s+\d+\s*\(?$', re.I)
MENU_WORD = re.compile(r'\b(?:command|commands|menu|item|items)\b[^A-Za-z]*$', re.I)


MENU_PATH = re.compile(r'^/[A-Z]')
DXF_MARKER = re.compile(r'^AcDb')      # subclass markers after DXF group code 100
# A list of tool-bar buttons quoting only the tool tip, the part after the line feed.
TOOLTIP_LIST = re.compile(r'tool tip after the line feed', re.I)


def looks_like_menu_path(text):
    # "/Edit/Undo", "Setup/Drawing/Attach...": capitalised words joined by slashes
    if text.startswith('/'):
        return True
    parts = text.split('/')
    return len(parts) > 1 and all(p[:1].isupper() for p in parts if p)


class Collector:
    def __init__(self):
        self.found = defaultdict(list)   # id -> [(text, file, line, how)]
        self.not_strings = defaultdict(set)   # id -> texts it has as a control, template, value

    def add(self, sid, text, fname, lineno, how):
        self.found[sid].append((text, fname, lineno, how))

    # An id right before a quoted text, or before a parenthesised quoted text.
    def scan_inline(self, line, fname, lineno, cell_headers):
        segs = quoted_segments(line)
        if not segs:
            return
        # cell boundaries outside quotes
        bars = []
        if line.lstrip().startswith('|'):
            inside = [False] * (len(line) + 1)
            for s, e, _ in segs:
                for k in range(s, e):
                    inside[k] = True
            bars = [k for k, ch in enumerate(line) if ch == '|' and not inside[k]]
        prev_end = 0
        for idx, (s, e, text) in enumerate(segs):
            gap = line[prev_end:s]
            prev_end_here = prev_end
            prev_end = e
            m = ID_BEFORE.search(gap)
            after = ID_AFTER.match(line, e)
            if after and not m:
                # the id after its text: "Invisible" (string 18129), gives "Off" (791)
                sid = int(after.group(2))
                if after.group(1):
                    self.add(sid, decode(text), fname, lineno, 'inline')
                elif sid >= MIN_PLAIN_ID:
                    # only a near word of the same clause counts here
                    window = self.blank_quotes(line, segs, 0, s)
                    window = window[window.rfind('. ') + 1:][-80:]
                    if REVERSE_WORDS.search(window) and classify_words(window) is True:
                        self.add(sid, decode(text), fname, lineno, 'inline')
                continue
            if not m:
                continue
            if m.group(2):       # "N (" must close right after the text: N ("text")
                if not line.startswith(')', e):
                    continue
            sid = int(m.group(1))
            num_start = prev_end_here + m.start(1)
            # the clause that governs the number: back to the cell start and not past a
            # sentence end; quoted texts are blanked so their words do not count
            cell_start = 0
            col = None
            if bars:
                before = [k for k in bars if k < num_start]
                cell_start = before[-1] + 1 if before else 0
                col = len(before) - 1
            window = line[cell_start:num_start]
            for qs, qe, _ in segs:
                if qe <= cell_start or qs >= num_start:
                    continue
                a, b = max(qs, cell_start) - cell_start, min(qe, num_start) - cell_start
                window = window[:a] + ' ' * (b - a) + window[b:]
            cut = window.rfind('. ')
            if cut >= 0:
                window = window[cut + 1:]
            window = window[-300:]
            verdict = classify_words(window)
            if verdict is None and col is not None and cell_headers and 0 <= col < len(cell_headers):
                verdict = header_kind(cell_headers[col], cell_headers)
            text = decode(text)
            if verdict == 'menu' and re.search(r'\w \w+ [a-z]', text):
                verdict = None      # a sentence in a column of menu items is a prompt
            if sid >= FRAMEWORK_STRING_BASE and verdict is False:
                verdict = None      # the framework's prompts are never controls or templates
            if verdict == 'menu' or MENU_PATH.match(text) or DXF_MARKER.match(text):
                continue
            if verdict is False:
                self.not_strings[sid].add(text)
                continue
            if sid < MIN_PLAIN_ID and not STRONG_WORD.search(window[-40:]):
                continue
            if verdict and MENU_WORD.search(window[-30:]) and looks_like_menu_path(text):
                continue
            if TOOLTIP_LIST.search(line):
                self.add(sid, text, fname, lineno, 'tip')
                continue
            self.add(sid, text, fname, lineno, 'inline' if verdict else 'plain')

    def scan_value_lists(self, line, fname, lineno):
        """'0 "Dots", 1 "Small crosses", ... (string ids 384 to 388)': list values whose
        texts are the strings of a run of ids."""
        for m in VALUE_LIST_IDS.finditer(line):
            texts = re.findall(r'\d+ "([^"]*)"', m.group(1))
            first, last = int(m.group(2)), int(m.group(3))
            if len(texts) == last - first + 1:
                for k, text in enumerate(texts):
                    self.add(first + k, decode(text), fname, lineno, 'table')

    @staticmethod
    def blank_quotes(line, segs, start, end):
        """line[start:end] with the quoted texts blanked out."""
        window = line[start:end]
        for qs, qe, _ in segs:
            if qe <= start or qs >= end:
                continue
            a, b = max(qs, start) - start, min(qe, end) - start
            window = window[:a] + ' ' * (b - a) + window[b:]
        return window

    def scan_described(self, line, fname, lineno):
        for rx, text in DESCRIBED_TEXTS:
            for m in rx.finditer(line):
                self.add(int(m.group(1)), text, fname, lineno, 'described')

    def scan_unit_names(self, hl, cells, fname, lineno):
        """The unit table: a unit's accepted names are the strings from its names base on,
        ended by a "-" entry; a compound unit's symbols sit at fixed ids."""
        base_col, names_col = hl.index('names base'), hl.index('accepted names, in order')
        if max(base_col, names_col) >= len(cells):
            return
        ids = [int(x) for x in re.findall(r'\d+', cells[base_col])]
        names = [m.group(1) if m.group(1) is not None else ("'" if 'apostrophe' in m.group(0) else '"')
                 for m in UNIT_NAME.finditer(cells[names_col])]
        if not ids or not names:
            return
        if cells[base_col].strip().startswith('symbols'):
            for sid, name in zip(ids, names):
                self.add(sid, name, fname, lineno, 'table')
            return
        base = ids[0]
        for i, name in enumerate(names):
            self.add(base + i, name, fname, lineno, 'table')
        if len(names) < MAX_UNIT_NAMES:
            self.add(base + len(names), '-', fname, lineno, 'table')

    def scan_table_row(self, header_line, headers, cells, fname, lineno):
        hl = [h.lower().strip() for h in headers]
        if 'names base' in hl and 'accepted names, in order' in hl:
            self.scan_unit_names(hl, cells, fname, lineno)
        if any(rx.match(header_line) for rx in NOT_STRING_TABLES):
            return
        pairs = []
        for idc, txc in ID_TEXT_COLUMNS:
            if idc in hl and txc in hl:
                pairs.append((hl.index(idc), hl.index(txc)))
        if any(rx.match(header_line) for rx in NAME_TABLES) and 'name' in hl:
            pairs.append((hl.index('id'), hl.index('name')))
        for ic, tc in pairs:
            if ic >= len(cells) or tc >= len(cells):
                continue
            mnum = NUM_CELL.match(cells[ic])
            if not mnum:
                continue
            cell = cells[tc]
            # "prompt" / "tip" written as two quoted texts
            two = re.match(r'^"([^"]*)"\s*/\s*"([^"]*)"$', cell)
            if two:
                text = decode(two.group(1)) + '\n' + decode(two.group(2))
            else:
                mt = TEXT_CELL.match(cell)
                if not mt:
                    continue
                text = decode(mt.group(1))
            if hl[tc] == 'menu path or help text' and text.startswith('/'):
                continue
            for sid in re.findall(r'\d+', cells[ic]):
                self.add(int(sid), text, fname, lineno, 'table')

    def scan_file(self, path):
        fname = os.path.basename(path)
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
        header_line = None
        headers = None
        for i, line in enumerate(lines, 1):
            is_row = line.lstrip().startswith('|')
            if not is_row:
                header_line = headers = None
            elif headers is None:
                header_line, headers = line.strip(), split_cells(line)
            elif not set(line.strip()) <= set('|-: '):
                self.scan_table_row(header_line, headers, split_cells(line), fname, i)
            self.scan_inline(line, fname, i, headers if is_row else None)
            self.scan_described(line, fname, i)
            self.scan_value_lists(line, fname, i)


def owning_file_rank(entries):
    """Files ordered by how many times they quote the id; the one quoting it most is taken
    as the one that defines it."""
    count = defaultdict(int)
    for _, fname, _, _ in entries:
        count[fname] += 1
    return count


def resolve(sid, entries, not_string):
    """The text kept for an id and, when the documents disagree, the rival texts."""
    # A number quoted before a text with no word saying what it is counts only when the id
    # is nowhere a control, template or list value, or when it agrees with a plain string use.
    tips = {e[0] for e in entries if e[3] == 'tip'}
    entries = [e for e in entries if e[3] != 'tip']
    text, rivals = resolve_texts(sid, entries, not_string)
    # a command's string is "prompt\ntip": a tool tip completes a prompt quoted alone
    for tip in sorted(tips):
        if text is None:
            text = '\n' + tip
        elif '\n' not in text:
            text = text + '\n' + tip
        elif text.split('\n', 1)[1] != tip:
            rivals = (rivals or [text]) + [text.split('\n', 1)[0] + '\n' + tip]
    return text, rivals


def resolve_texts(sid, entries, not_string):
    # A number before a text with no word saying what it is may be a control, template or
    # list value of the same number: such a text is dropped when the id is quoted with it as
    # one of those, or when a use that is plainly a string gives another text.
    sure = [e for e in entries if e[3] != 'plain']
    sure_texts = {e[0] for e in sure}
    other_texts = not_string.get(sid, set())
    entries = sure + [e for e in entries if e[3] == 'plain' and e[0] not in other_texts and
                      (not sure_texts or e[0] in sure_texts or not other_texts)]
    if not entries:
        return None, None
    texts = defaultdict(list)
    for e in entries:
        texts[e[0]].append(e)
    if len(texts) == 1:
        return next(iter(texts)), None
    # A text that is the start of a longer one (a prompt without its tip, a cut quotation)
    # is the same string quoted incompletely: the complete one is kept without a warning.
    names = list(texts)
    complete = [t for t in names
                if not any(len(o) > len(t) and o.startswith(t.rstrip(' .')) for o in names)]
    if len(complete) == 1:
        return complete[0], None
    # Real disagreement: the text given where the id is defined (a table of ids and texts),
    # then the longer one, then the one quoted in more places.
    def score(t):
        es = texts[t]
        return (sum(1 for e in es if e[3] in ('table', 'described', 'framework')), len(t), len(es))
    best = max(complete, key=score)
    return best, complete


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('docs', help='folder of the design documents (*.md)')
    ap.add_argument('-o', '--output', default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'strings.txt'))
    ap.add_argument('-v', '--verbose', action='store_true', help='show where each conflict is quoted')
    args = ap.parse_args(argv)

    files = sorted(f for f in os.listdir(args.docs) if f.endswith('.md'))
    if not files:
        print(f'no documents (*.md) in {args.docs}', file=sys.stderr)
        return 1
    col = Collector()
    for f in files:
        col.scan_file(os.path.join(args.docs, f))
    for sid, text in FRAMEWORK_PROMPTS.items():
        col.add(sid, text, '(framework)', 0, 'framework')

    table = {}
    conflicts = 0
    for sid in sorted(col.found):
        text, rivals = resolve(sid, col.found[sid], col.not_strings)
        if text is None:
            continue
        table[sid] = text
        if rivals:
            conflicts += 1
            print(f'warning: {sid} is quoted with {len(rivals)} texts; keeping {text!r}', file=sys.stderr)
            for t in rivals:
                where = sorted({f'{e[1]}:{e[2]}' for e in col.found[sid] if e[0] == t})
                more = f' ({", ".join(where[:4])}{" ..." if len(where) > 4 else ""})' if args.verbose else ''
                print(f'    {t!r}{more}', file=sys.stderr)

    out = os.path.normpath(args.output)
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        for sid in sorted(table):
            f.write(f'{sid}\t{encode(table[sid])}\n')
    print(f'{len(table)} strings written to {out}; {conflicts} ids quoted with different texts')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
