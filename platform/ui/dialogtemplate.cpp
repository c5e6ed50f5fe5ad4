/*
 * Turns the text of a dialog template into a DialogTemplate tree in one pass. Tokenize splits the
 * text into lines of tokens, and Parser walks them with a shared position, m_pos, that each reader
 * moves past the lines it has used. Groups are read by recursion. The first error ends the parse,
 * and its message travels back through the caller's error string. LoadDialogTemplate puts a
 * resource lookup in front and an id check behind.
 */
#include "platform/ui/dialogtemplate.h"

#include <string>

#include "platform/base/resourcedata.h"
#include "platform/ui/resourcetext.h"

namespace {

using namespace resource_text;

struct Kind {
    const char* word;
    DialogControlKind kind;
};
// "group" is left out because ReadBodyLine handles it before looking here; in the buttons row it
// is therefore refused like an unknown word.
constexpr Kind kKinds[] = {
    {"static", DialogControlKind::Static}, {"edit", DialogControlKind::Edit},
    {"push", DialogControlKind::Push},     {"check", DialogControlKind::Check},
    {"radio", DialogControlKind::Radio},   {"combo", DialogControlKind::Combo},
    {"list", DialogControlKind::List},     {"slider", DialogControlKind::Slider},
    {"spin", DialogControlKind::Spin},     {"owner", DialogControlKind::Owner},
};

struct Option {
    const char* word;
    DWORD style;
};
// Words that only switch on a style bit. Options that carry a number, such as width=N, are read in
// ReadControl.
constexpr Option kOptions[] = {
    {"default", DCS_DEFAULT},     {"disabled", DCS_DISABLED}, {"hidden", DCS_HIDDEN},
    {"group", DCS_GROUP},         {"readonly", DCS_READONLY}, {"multiline", DCS_MULTILINE},
    {"number", DCS_NUMBER},       {"dropdown", DCS_DROPDOWN}, {"dropdownlist", DCS_DROPDOWNLIST},
    {"sort", DCS_SORT},           {"ownerdraw", DCS_OWNERDRAW}, {"vertical", DCS_VERTICAL},
    {"autobuddy", DCS_AUTOBUDDY}, {"password", DCS_PASSWORD}, {"pages", DCS_PAGES},
};

// Good for one Run, since the count of controls is not reset. It keeps a reference to the lines,
// which must outlive it.
class Parser {
public:
    Parser(const std::vector<Line>& lines, CString* error) : m_lines(lines), m_error(error) {}

    bool Run(DialogTemplate& out)
    {
        if (m_lines.empty()) return Fail(0, "empty template");
        const Line& head = m_lines[0];
        long id = 0;
        // The token count is tested first, so the later tests can index the tokens. The line
        // dialog 202 "Line Settings" gives id 202 and that caption.
        if (head.tokens.size() != 3 || head.tokens[0].text != "dialog" || !ParseInt(head.tokens[1].text, 1, 0xFFFF, id) ||
            !head.tokens[2].quoted) {
            return Fail(head.number, "expected: dialog <id> \"caption\"");
        }
        // The output is cleared only once the heading is accepted. A later error leaves it partly
        // filled, so use it only when the result is true.
        out = DialogTemplate();
        out.id = static_cast<UINT>(id);
        out.caption = CString(head.tokens[2].text);
        m_pos = 1;
        bool buttonsSeen = false;
        while (m_pos < m_lines.size()) {
            const Line& line = m_lines[m_pos];
            // Relies on Tokenize giving no line without tokens; the same holds wherever tokens[0]
            // is read below.
            const std::string& word = line.tokens[0].text;
            if (word == "buttons") {
                if (buttonsSeen || line.tokens.size() != 1) return Fail(line.number, "one buttons row only");
                buttonsSeen = true;
                ++m_pos;
                if (!ReadButtons(out.buttons)) return false;
                continue;
            }
            // Reached by whatever follows the closed buttons row, except a second "buttons", which
            // the test above reports.
            if (buttonsSeen) return Fail(line.number, "the buttons row comes last");
            if (!ReadBodyLine(out.rows, 0)) return false;
        }
        return true;
    }

private:
    // Returns false in every case, so a caller can report and leave in one statement. The error
    // string may be null.
    bool Fail(int line, const char* what)
    {
        if (m_error) *m_error = CString("line " + std::to_string(line) + ": " + what);
        return false;
    }

    // One line of a container's body: "row", a control (into the current row), or a group.
    bool ReadBodyLine(std::vector<DialogRow>& rows, int depth)
    {
        // A reference into m_lines, not tied to m_pos, so an unclosed group can still be reported
        // at the line that opened it.
        const Line& line = m_lines[m_pos];
        const std::string& word = line.tokens[0].text;
        if (word == "row") {
            if (line.tokens.size() != 1) return Fail(line.number, "row takes no words");
            rows.emplace_back();
            ++m_pos;
            return true;
        }
        // A control or group that comes before any "row" starts the first row by itself.
        if (rows.empty()) rows.emplace_back();
        DialogItem item;
        if (word == "group") {
            // Bounds the recursion. The outermost group is read at depth 0, so with a limit of 5
            // four groups may stand inside each other and a fifth, at depth 4, is refused.
            if (depth + 1 >= kMaxDialogNesting) return Fail(line.number, "groups nested too deeply");
            if (!ReadControl(line, DialogControlKind::Group, item)) return false;
            ++m_pos;
            // Each inner group consumes its own "end" in the recursive call, so an "end" seen here
            // closes this group. The group is filled completely before it is moved into its row.
            while (true) {
                if (m_pos >= m_lines.size()) return Fail(line.number, "group not closed");
                if (m_lines[m_pos].tokens[0].text == "end") {
                    if (m_lines[m_pos].tokens.size() != 1) return Fail(m_lines[m_pos].number, "end takes no words");
                    ++m_pos;
                    break;
                }
                if (m_lines[m_pos].tokens[0].text == "buttons") return Fail(m_lines[m_pos].number, "buttons inside a group");
                if (!ReadBodyLine(item.rows, depth + 1)) return false;
            }
            rows.back().items.push_back(std::move(item));
            return true;
        }
        DialogControlKind kind{};
        if (!KindOf(word, kind)) return Fail(line.number, "unknown control kind");
        if (!ReadControl(line, kind, item)) return false;
        rows.back().items.push_back(std::move(item));
        ++m_pos;
        return true;
    }

    // Starts on the line after "buttons" and consumes the closing "end". There are no rows here:
    // the items go into one flat list in the order written.
    bool ReadButtons(std::vector<DialogItem>& buttons)
    {
        while (m_pos < m_lines.size()) {
            const Line& line = m_lines[m_pos];
            if (line.tokens[0].text == "end") {
                if (line.tokens.size() != 1) return Fail(line.number, "end takes no words");
                ++m_pos;
                return true;
            }
            DialogControlKind kind{};
            if (!KindOf(line.tokens[0].text, kind) || (kind != DialogControlKind::Push && kind != DialogControlKind::Check)) {
                return Fail(line.number, "only push buttons and check boxes in the buttons row");
            }
            DialogItem item;
            if (!ReadControl(line, kind, item)) return false;
            buttons.push_back(std::move(item));
            ++m_pos;
        }
        // There is a last line to name, because Run has refused an empty template.
        return Fail(m_lines.back().number, "buttons row not closed");
    }

    static bool KindOf(const std::string& word, DialogControlKind& kind)
    {
        for (const Kind& k : kKinds) {
            if (word == k.word) {
                kind = k.kind;
                return true;
            }
        }
        return false;
    }

    bool ReadControl(const Line& line, DialogControlKind kind, DialogItem& item)
    {
        // Groups and the buttons row come through here too, so the limit covers the whole template
        // and not each group.
        if (++m_controls > kMaxDialogControls) return Fail(line.number, "too many controls");
        long id = 0;
        if (line.tokens.size() < 3 || !line.tokens[2].quoted) return Fail(line.number, "expected: <kind> <id> \"text\"");
        // -1 marks a control the program never addresses and is stored as IDC_STATIC.
        if (line.tokens[1].text == "-1") id = IDC_STATIC;
        else if (!ParseInt(line.tokens[1].text, 1, 0xFFFF, id)) return Fail(line.number, "bad control id");
        item.kind = kind;
        item.id = static_cast<UINT>(id);
        item.text = CString(line.tokens[2].text);
        for (std::size_t i = 3; i < line.tokens.size(); ++i) {
            const std::string& opt = line.tokens[i].text;
            if (line.tokens[i].quoted) return Fail(line.number, "unexpected text");
            bool known = false;
            for (const Option& o : kOptions) {
                if (opt == o.word) {
                    // The bits are combined, so options may come in any order and a repeated one
                    // changes nothing.
                    item.style |= o.style;
                    known = true;
                }
            }
            if (known) continue;
            // For "width=12" the sign is at 5, which gives the key "width" and the value "12". A
            // known key with a value that ParseInt refuses also ends at "unknown option".
            const auto eq = opt.find('=');
            long value = 0;
            if (eq != std::string::npos) {
                const std::string key = opt.substr(0, eq);
                const std::string val = opt.substr(eq + 1);
                if (key == "span" && ParseInt(val, 1, kMaxDialogSpan, value)) { item.span = static_cast<int>(value); continue; }
                if (key == "width" && ParseInt(val, 1, kMaxDialogWidthChars, value)) { item.width = static_cast<int>(value); continue; }
                if (key == "height" && ParseInt(val, 1, kMaxDialogHeightLines, value)) { item.height = static_cast<int>(value); continue; }
            }
            return Fail(line.number, "unknown option");
        }
        return true;
    }

    const std::vector<Line>& m_lines;
    CString* m_error;
    std::size_t m_pos = 0;
    int m_controls = 0;
};

} // namespace

bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, CString* error)
{
    std::vector<Line> lines;
    std::string message;
    // Tokenize words its own message, which is passed on as it is.
    if (!Tokenize(text, lines, message)) {
        if (error) *error = CString(message);
        return false;
    }
    Parser parser(lines, error);
    return parser.Run(out);
}

bool LoadDialogTemplate(UINT id, DialogTemplate& out, CString* error)
{
    // Id 202 looks for "dialogs/202.txt". An empty resource is reported the same way as a missing
    // one.
    const std::string_view data = FindResourceData("dialogs/" + std::to_string(id) + ".txt");
    if (data.empty()) {
        if (error) *error = "no such dialog template";
        return false;
    }
    if (!ParseDialogTemplate(data, out, error)) return false;
    // By now the output holds the other template, though the result is false.
    if (out.id != id) {
        if (error) *error = "template carries another id";
        return false;
    }
    return true;
}
