// Vector font files (.osf) as a text or the font design commands read them.
#include "kinds/registerkinds.h"
#include "shapes/core/shapekinds.h"
#include "tests/fuzz/fuzztarget.h"
#include "text/kvfont.h"

void FuzzOne(const FuzzBytes& data)
{
    static const bool registered = (RegisterShapeKinds(), true);
    (void)registered;
    CKVFont font;
    fuzz::Load(font, data);
    // What a text asks of a font it has read.
    double advance = 0.0;
    font.GetAdvance('A', &advance);
    font.GetAverageAdvance();
    font.GetCells();
}

std::vector<FuzzBytes> FuzzSeeds()
{
    RegisterShapeKinds();
    std::vector<FuzzBytes> seeds;
    CKVFont cross;
    cross.BuildBuiltInDefault();
    seeds.push_back(fuzz::Store(cross));
    CKVFont small;
    small.m_firstCode = 'A';
    small.m_lastCode = 'C';
    small.CreateEmptyGlyphs();
    if (CKVFontChar* a = small.FindGlyph('A')) {
        a->m_advance = 60.0;
        a->EnsureShapeList();
        a->Shapes()->AddShape(NewStraightLine({0, 0}, {30, 70}, CShapePen(), CShapeBrush(), 1));
    }
    seeds.push_back(fuzz::Store(small));
    return seeds;
}
