#pragma once
// The contents of the seven tool boxes: static tables of 32-bit words compiled into the
// program. A table starts with a six-word header (the bitmap and cursor of blank and empty
// buttons, then the small and large face bitmaps), then five-word entries: a group header
// (word 0 = 0: cursor, small bitmap, large bitmap, default command) or a tool (command,
// option command, tool kind, small bitmap, large bitmap or caption string id), ended by one
// word 20101. The frame adjusts option commands, bitmaps and captions per edition before the
// boxes are built, so the live tables are writable; RestoreToolTables brings back the
// compiled-in contents.
#include <cstdint>
#include <span>
#include <vector>

using ToolWord = std::int32_t;

enum KVToolTableWord : ToolWord {
    kToolGroupHeader = 0,
    kToolTableEnd = 20101,
    kToolBlank = 60001,       // a tool hidden in Blank mode: "Inactive menu item"
    kToolEmpty = 60002,       // an empty grid cell: "Empty menu space"
    kToolNoOption = 60005,    // no option command: "Does nothing."
    kToolDeselectAll = 20066, // "SELECT A TOOL": no tool chosen
};

inline constexpr int kToolTableHeaderWords = 6;
inline constexpr int kToolEntryWords = 5;

// Words of a group header and of a tool entry.
enum KVToolEntryWord : int {
    kGroupWordCursor = 1,
    kGroupWordSmallBitmap = 2,
    kGroupWordLargeBitmap = 3,
    kGroupWordDefault = 4,
    kToolWordCommand = 0,
    kToolWordOption = 1,
    kToolWordKind = 2,
    kToolWordSmallBitmap = 3,
    kToolWordLargeBitmap = 4,   // text boxes: the caption string id
};

// Resource ids of the table headers and of the text buttons' faces and cursor.
enum KVToolResourceId : ToolWord {
    kBitmapBlankButton = 4132,
    kCursorBlankButton = 4017,
    kBitmapFaceSmallUp = 2001,
    kBitmapFaceSmallDown = 4138,
    kBitmapFaceLargeUp = 2002,
    kBitmapFaceLargeDown = 4139,
    kBitmapTextFaceSmallUp = 2329,
    kBitmapTextFaceSmallDown = 4140,
    kBitmapTextFaceLargeUp = 2330,
    kBitmapTextFaceLargeDown = 4141,
    kCursorTextButton = 4033,
    // The group cursors of the bitmap boxes.
    kCursorSelect = 4020,
    kCursorDraw = 4021,
    kCursorFill = 4022,
    kCursorText = 4023,
    kCursorZoom = 4024,
    kCursorDelete = 4025,
    kCursorTransform = 4026,
    kCursorAids = 4027,
    kCursorPad = 4028,
    // Undo and Redo of the Drawing Aids Toolbox (small, large).
    kBitmapUndoSmall = 2310,
    kBitmapUndoLarge = 2308,
    kBitmapRedoSmall = 2311,
    kBitmapRedoLarge = 2309,
};

// The seven boxes in the order the frame creates them.
enum KVToolBoxIndex : int {
    kToolBoxDrawEdit = 0,
    kToolBoxDrawingAids = 1,
    kToolBoxEditMode = 2,
    kToolBoxPathSegment = 3,
    kToolBoxPcbLayers = 4,
    kToolBoxCharacterDesign = 5,
    kToolBoxPrintAndCut = 6,
    kToolBoxCount = 7,
};

// How the buttons of a box behave.
enum KVToolBoxKind : int {
    kBoxToggleButtons = 0,      // independent toggle buttons
    kBoxOneTool = 1,            // one selected tool at a time
    kBoxMomentaryText = 2,      // text buttons that pop up again
    kBoxToggleText = 3,         // independent toggle text buttons
};

// When a box starts visible.
enum KVToolBoxShown : int {
    kBoxShown = 0,
    kBoxHidden = 1,
    kBoxShownInBoardLayers = 2,        // the edition's layer scheme is 2
    kBoxShownInPrintAndCutLayers = 3,  // the edition's layer scheme is 3
};

// What the frame gives a box before creating it; a negative value keeps the default.
struct CKVToolBoxLayout {
    KVToolBoxIndex box;
    int kind;
    int controlId;
    int fixedIcons;
    int dockCorner;
    int columns;
    int rows;
    KVToolBoxShown shown;
    int createFlyOut;
};

const CKVToolBoxLayout& ToolBoxLayout(KVToolBoxIndex box);

// The live table of a box (writable; its length never changes).
std::span<ToolWord> ToolTable(KVToolBoxIndex box);
// The compiled-in contents of a box's table.
std::span<const ToolWord> PristineToolTable(KVToolBoxIndex box);
// Puts every live table back to its compiled-in contents.
void RestoreToolTables();

// Writes value into word (0..4) of the first tool entry whose command matches; FALSE when no
// entry has that command. This is how the frame fits the tables to the edition.
bool SetToolEntryWord(std::span<ToolWord> table, ToolWord command, int word, ToolWord value);

// A table read into groups, for checks and for whoever needs the structure.
struct CKVToolEntry {
    ToolWord command = 0;
    ToolWord option = kToolNoOption;
    ToolWord kind = 0;
    ToolWord smallBitmap = 0;
    ToolWord largeBitmap = 0;
};
struct CKVToolGroup {
    ToolWord cursor = 0;
    ToolWord smallBitmap = 0;
    ToolWord largeBitmap = 0;
    ToolWord defaultCommand = 0;
    std::vector<CKVToolEntry> tools;
};
struct CKVToolTableHeader {
    ToolWord blankBitmap = 0;
    ToolWord blankCursor = 0;
    ToolWord faces[4] = {};
};
// FALSE when the words do not form a table: a short header, a tool before the first group, a
// cut-off entry or no end word.
bool ParseToolTable(std::span<const ToolWord> words, CKVToolTableHeader& header, std::vector<CKVToolGroup>& groups);
