#pragma once
// Documents for the drawing-file tests: a frame that records the boxes the document asks for,
// a small known drawing, and archives in memory.
#include <cstdint>
#include <utility>
#include <vector>

#include "document/core/orladoc.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

using Bytes = std::vector<std::uint8_t>;

class CFileTestFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    int MessageBoxId(int stringId, UINT) override
    {
        m_boxes.push_back(stringId);
        return IDOK;
    }
    void ShowMissingFonts(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts) override
    {
        m_missingShown.push_back({outlineFonts, vectorFonts});
    }
    std::vector<int> m_boxes;
    // Each Missing Fonts warning: the outline faces, then the vector fonts.
    std::vector<std::pair<std::vector<CString>, std::vector<CString>>> m_missingShown;
};

// A document as a new drawing starts, joined to a recording frame.
struct CTestDoc {
    CTestDoc()
    {
        doc.m_bAutoDelete = FALSE;
        doc.SetFrameLink(&frame);
        doc.OnNewDocument();
    }
    ~CTestDoc() { doc.DeleteContents(); }
    CTestDoc(const CTestDoc&) = delete;
    CTestDoc& operator=(const CTestDoc&) = delete;

    COrlaDoc doc;
    CFileTestFrame frame{doc};
};

// Two joined lines, an origin, two custom colours and output options that differ from the
// defaults, so that a reader that drops or shifts a field shows it.
inline void MakeSmallDrawing(COrlaDoc& doc)
{
    // Drawn on the board edition's Drawing layer, which the tool variables remember as after
    // any tool has run.
    constexpr int kDrawingLayer = 32519;
    doc.m_drawing.m_layers.m_currentId = kDrawingLayer;
    doc.RememberModeLayer();
    const int layer = doc.CurrentLayer();
    doc.m_drawing.AddShape(new CLine(CDPoint(10.0, 20.0), CDPoint(110.0, 70.0), &doc.m_drawVar.m_pen,
                                     &doc.m_drawVar.m_brush, layer));
    doc.m_drawing.AddShape(new CLine(CDPoint(110.0, 70.0), CDPoint(210.0, 20.0), &doc.m_drawVar.m_pen,
                                     &doc.m_drawVar.m_brush, layer));
    doc.m_drawSet.m_origin = CDPoint(5.5, -2.25);
    doc.m_drawSet.m_customColours[0] = RGB(10, 20, 30);
    doc.m_drawSet.m_customColours[1] = RGB(200, 100, 50);
    CDocOutputOptions& o = doc.Output().options;
    o.m_printFit = 1;
    o.m_printCropMarks = 1;
    o.m_printRange = 1;
    o.m_printFirstTile = 2;
    o.m_printLastTile = 3;
    o.m_printCopies = 4;
    o.m_outputFit = 1;
    o.m_outputCropMarks = 1;
    o.m_outputBorder = 1;
    o.m_outputRange = 1;
    o.m_outputFirstTile = 5;
    o.m_outputLastTile = 6;
    o.m_outputCopies = 7;
    o.m_pageFeed = 1;
    o.m_pageFeedGap = 12.5;
    o.m_preFeed = 1;
    doc.m_zoomIndex = 3;
    for (int i = 0; i < kZoomRingSize; ++i)
        doc.m_zoomRing[static_cast<size_t>(i)] = CDRect(i, i + 100.0, i + 200.0, i + 1.0);
}

// Saves at a save level; the level goes back to the edition's afterwards.
inline Bytes SaveBytes(COrlaDoc& doc, WORD level, int partial = 0)
{
    CMemFile file;
    AppSettings().m_saveAsVersion = level;
    doc.FileState().partialSave = partial;
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
    }
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    doc.FileState().partialSave = 0;
    return file.Data();
}

inline void LoadBytes(COrlaDoc& doc, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    doc.Serialize(ar);
}

struct LineEnds {
    double x1, y1, x2, y2;
    bool operator==(const LineEnds&) const = default;
};

inline std::vector<LineEnds> Lines(const CShapeList& list)
{
    std::vector<LineEnds> out;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        if (const auto* line = dynamic_cast<const CLine*>(list.GetNextShape(pos)))
            out.push_back({line->Start().x, line->Start().y, line->End().x, line->End().y});
    return out;
}

inline const std::vector<LineEnds> kSmallDrawingLines = {{10.0, 20.0, 110.0, 70.0}, {110.0, 70.0, 210.0, 20.0}};
