// Text and pad records, alone and inside a type-coded shape list as drawings hold them.
#include "board/pad.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "text/text.h"
#include "tests/fuzz/fuzztarget.h"

// Loads arbitrary bytes as one of three stored records: the first byte modulo 3 picks a text, a
// pad or a shape list, and the rest is the record. The seeds are stored from real objects under
// tags 0, 1 and 2, so each starts in the branch that reads it.
void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    const FuzzBytes record(data.begin() + 1, data.end());
    switch (data[0] % 3) {
    case 0: {
        CText text;
        fuzz::Load(text, record);
        break;
    }
    case 1: {
        CPad pad;
        fuzz::Load(pad, record);
        break;
    }
    // Remainder 2: a first byte of 5, for example, comes here.
    default: {
        CShapeListD list(10);
        fuzz::Load(list, record);
        break;
    }
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    CText text;
    text.m_string = "A text";
    CPad pad;
    CShapeListD list(10);
    list.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 5), nullptr, nullptr, 1));
    auto* inList = new CText;
    inList->m_string = "in a list";
    list.AddShape(inList);
    list.AddShape(new CPad);
    return {fuzz::Tagged(0, fuzz::Store(text)), fuzz::Tagged(1, fuzz::Store(pad)), fuzz::Tagged(2, fuzz::Store(list))};
}
