#pragma once
// What the record tests of the line-built kinds share: the common part of the plain red pen
// their hand-laid records start with, the two brush records, damaged bytes refused, and a sample
// drawing that must reopen byte for byte at each save level.
#include <functional>
#include <initializer_list>
#include <string>

#include "fills/fillids.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/drawing/drawing.h"
#include "tests/support/archiveio.h"

#include <gtest/gtest.h>

namespace recordfixture {

using archiveio::Bytes;

// The common part of a plain red pen 0.5 wide on layer 7, without the brush.
inline const std::string kShapePart = "0100"               // common part schema 1
                                      "0700"               // layer 7
                                      "0300 0100"          // pen schema 3, style 1 (plain)
                                      "000000000000E03F"   // width 0.5
                                      "FF000000";          // colour red
// The empty brush as levels 0 and 1 write it, and as the later levels do.
inline const std::string kBrushOld = "0300 0000", kBrushNew = "0500 0000";

// True when loading the bytes into a fresh T ends in the archive's exception.
template <typename T>
bool Refused(const Bytes& bytes)
{
    T back;
    try {
        archiveio::Load(back, bytes);
    } catch (const CException&) {
        return true;
    }
    return false;
}

inline Bytes StoreDrawing(CDrawing& d, WORD level)
{
    return archiveio::StoreAtLevel(level, [&](CArchive& ar) {
        int flag = 0;
        d.Serialize(ar, 0, &flag);
    });
}

inline void LoadDrawing(CDrawing& d, const Bytes& bytes)
{
    archiveio::LoadWith(bytes, [&](CArchive& ar) {
        int flag = 0;
        d.Serialize(ar, 0, &flag);
    });
}

// A drawing with the default layers and line types, and the pens and fill its shapes take: a
// plain blue pen, a red one dashed by line type 5, and a solid green fill.
struct SampleDrawing {
    SampleDrawing()
    {
        solid.SetSolidColour(RGB(0, 200, 0));
        drawing.m_layers.ResetToDefaults();
        drawing.m_lineTypes.ResetToDefaults();
    }

    // Stores the drawing at each level, loads it back, lets check look at what came back
    // (ASSERTs there end only that level), and expects the copy to store the same bytes.
    void ExpectReopensByteForByte(std::initializer_list<WORD> levels,
                                  const std::function<void(const CDrawing& back, WORD level)>& check)
    {
        for (WORD level : levels) {
            const Bytes bytes = StoreDrawing(drawing, level);
            CDrawing back;
            LoadDrawing(back, bytes);
            check(back, level);
            if (::testing::Test::HasFatalFailure())
                return;
            EXPECT_EQ(StoreDrawing(back, level), bytes) << "save level " << level;
        }
    }

    const CShapePen pen{kPenStylePlain, 0.25, 10.0, RGB(0, 0, 200), 0};
    const CShapePen dashed{5, 0.0, 4.0, RGB(200, 0, 0), 40};
    CShapeBrush solid;
    CDrawing drawing;
};

}  // namespace recordfixture
