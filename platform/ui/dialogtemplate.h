#pragma once
// Dialog templates as data (resources/dialogs/<id>.txt). A template gives the caption and the
// controls in order, arranged in rows; the window layout is generated from the rows, not from
// pixel coordinates. The text form:
//
//   dialog 202 "Line Settings"
//   row
//     static -1 "Length:"
//     edit 331 ""
//   group -1 "Direction"          (a framed box holding its own rows, closed by "end")
//     row
//       radio 18109 "Anti-clockwise" group
//   end
//   buttons                        (the row of push buttons along the bottom)
//     push 1 "OK" default
//     push 2 "Cancel"
//   end
//
// Control kinds: static edit push check radio combo list slider spin owner (owner-drawn
// button); group opens a box. Options after the text: default disabled hidden group (starts a
// radio group) readonly multiline (edits; statics wrap their text) number dropdown dropdownlist sort ownerdraw vertical
// autobuddy password span=N (columns) width=N (characters) height=N (lines). A group with
// "pages" shows each group it holds as a page of its own, chosen by a tab named by the group's
// text: a dialog too large for a small screen shows its parts one at a time.
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/uitypes.h"

enum class DialogControlKind { Static, Edit, Push, Check, Radio, Group, Combo, List, Slider, Spin, Owner };

// Control-id of controls the program never addresses.
inline constexpr UINT IDC_STATIC = 0xFFFF;

enum : DWORD {
    DCS_DEFAULT = 0x0001,
    DCS_DISABLED = 0x0002,
    DCS_HIDDEN = 0x0004,
    DCS_GROUP = 0x0008,
    DCS_READONLY = 0x0010,
    DCS_MULTILINE = 0x0020,
    DCS_NUMBER = 0x0040,
    DCS_DROPDOWN = 0x0080,
    DCS_DROPDOWNLIST = 0x0100,
    DCS_SORT = 0x0200,
    DCS_OWNERDRAW = 0x0400,
    DCS_VERTICAL = 0x0800,
    DCS_AUTOBUDDY = 0x1000,
    DCS_PASSWORD = 0x2000,   // an edit that shows no typed character
    DCS_PAGES = 0x4000,      // a group whose own groups are pages, one shown at a time under tabs
};

struct DialogRow;

struct DialogItem {
    DialogControlKind kind = DialogControlKind::Static;
    UINT id = IDC_STATIC;
    CString text;
    DWORD style = 0;
    int span = 1;
    int width = 0;    // characters; 0 = the kind's default
    int height = 0;   // lines; 0 = the kind's default
    std::vector<DialogRow> rows;   // a group's contents
};

struct DialogRow {
    std::vector<DialogItem> items;
};

struct DialogTemplate {
    UINT id = 0;
    CString caption;
    std::vector<DialogRow> rows;
    std::vector<DialogItem> buttons;
};

// Limits that keep a hostile template from building an unbounded window.
inline constexpr int kMaxDialogControls = 1024;
inline constexpr int kMaxDialogNesting = 5;
inline constexpr int kMaxDialogSpan = 16;
inline constexpr int kMaxDialogWidthChars = 200;
inline constexpr int kMaxDialogHeightLines = 50;

// FALSE (with the reason in error) for malformed text.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, CString* error = nullptr);
// Loads "dialogs/<id>.txt"; FALSE when missing, malformed or carrying another id.
bool LoadDialogTemplate(UINT id, DialogTemplate& out, CString* error = nullptr);
