#include "text/missingfonts.h"

#include <algorithm>
#include <filesystem>

#include "platform/fonts/fontface.h"
#include "shapes/compound/group.h"
#include "text/char.h"
#include "text/fontfolders.h"
#include "text/text.h"

namespace {

// FALSE when the name was seen before; else remembers it.
bool FirstSight(std::vector<CString>& seen, const CString& name)
{
    if (name.IsEmpty() || std::find(seen.begin(), seen.end(), name) != seen.end())
        return false;
    seen.push_back(name);
    return true;
}

}  // namespace

void CMissingFonts::NoteShapes(const CShapeList& shapes)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        const CShape* shape = shapes.GetNextShape(pos);
        // Asked of every shape of a drawing as it opens: the class chain answers sooner than a
        // search of the type tree.
        if (!shape)
            continue;
        if (shape->IsKindOf(RUNTIME_CLASS(CText)))
            NoteText(*static_cast<const CText*>(shape));
        // A masked object keeps its texts among its members too; its mask is a path.
        else if (shape->IsKindOf(RUNTIME_CLASS(CGroup)))
            NoteShapes(static_cast<const CGroup*>(shape)->GetMembers());
    }
}

void CMissingFonts::NoteText(const CText& text)
{
    NoteStyle(text.m_style);
    // A text holds characters alone.
    const CShapeListD& characters = text.Characters();
    for (POSITION pos = characters.GetHeadPosition(); pos;)
        if (const auto* c = static_cast<const CChar*>(characters.GetNextShape(pos)))
            NoteStyle(*c);
}

void CMissingFonts::NoteStyle(const CChar& style)
{
    if (&style.Style() == m_lastStyle)
        return;
    m_lastStyle = &style.Style();
    if (style.Style().m_ownFont) {
        const CString& name = style.Style().m_fontName;
        if (!FirstSight(m_seenFonts, name))
            return;
        std::filesystem::path file;
        bool shared = false;
        if (!fontfolders::Resolve(fontfolders::Current(), name, &file, &shared))
            vector.push_back(name);
        return;
    }
    const CString face = style.Style().m_logFont.GetFaceName();
    if (FirstSight(m_seenFaces, face) && !CFontFace::IsFaceOffered(face.c_str()))
        outline.push_back(face);
}

BOOL CText::IsFontMissing() const
{
    CMissingFonts missing;
    missing.NoteText(*this);
    return missing.IsEmpty() ? FALSE : TRUE;
}
