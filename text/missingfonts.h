#pragma once
// The fonts a drawing names that this system cannot give it: outline faces by their face names
// and the program's own vector fonts by their font names, each listed once, in the order met.
#include <vector>

#include "platform/base/cstring.h"

class CChar;
class CShapeList;
class CText;

struct CMissingFonts {
    std::vector<CString> outline;
    std::vector<CString> vector;

    BOOL IsEmpty() const { return outline.empty() && vector.empty(); }
    // Every text of the list, and every text inside its groups and masked objects at any depth.
    void NoteShapes(const CShapeList& shapes);
    // The text's own style and every character's font.
    void NoteText(const CText& text);
    void NoteStyle(const CChar& style);

private:
    // Every name looked at so far, found or not: a long text asks about each font once.
    std::vector<CString> m_seenFaces;
    std::vector<CString> m_seenFonts;
    // The style looked at last: the characters and texts of one style share it, and it names
    // the font already noted.
    const void* m_lastStyle = nullptr;
};
