#pragma once
// What the settings records read of the running application: the save level that picks the
// version each writer writes, and the edition profile that gives the edition's defaults.
#include "platform/base/carchive.h"
#include "platform/base/wintypes.h"
#include "shell/kvappbase.h"   // EditionProfile()

// Save levels. The application's save-as-version setting may also hold 3, which every
// settings record writes as level 2 (the newest layout it knows); the settings never write
// a fourth layout.
enum SaveLevel : int {
    kSaveLevelOldest = 0,   // the first-generation file type of File/Export File
    kSaveLevelBoard = 1,    // the board-generation file type
    kSaveLevelCurrent = 2,  // every ordinary save, setup write and font write
};

// The save level in force, 0..2.
int CurrentSaveLevel();

// Refuses a count or an index read from an archive that the data or its table cannot hold:
// the record is malformed, and the reader stops with the archive exception.
void RefuseMalformedRecord();
// Refuses the record unless low <= value <= high.
void CheckStoredIndex(long value, long low, long high);

// WORD fields are kept in ints and read back sign-extended, BYTE fields zero-extended.
inline int SignedWord(WORD w) { return static_cast<SHORT>(w); }

inline int ReadWord(CArchive& ar)
{
    WORD w = 0;
    ar >> w;
    return SignedWord(w);
}

inline int ReadByte(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}
