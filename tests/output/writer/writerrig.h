#pragma once
// A writer wired to one device and a memory sink, the small job every language writes in the
// complete-job tests (a red square of four lines and a blue point), and the stored machine files.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "foundation/civ.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "output/plotterlanguage.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace writertest {

inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kBlue = 0xFF0000;
// 2026-01-02 03:04:05 UTC, a Friday.
inline constexpr std::time_t kJobTime = 1767323045;

// Two pens: 1 red, 2 blue, both 0.3 wide and drawing at 400.
inline void UseTwoPens(CODevice& device)
{
    CPlotterSetup& s = *dynamic_cast<CPlotterSetup*>(device.GetDrawingSetup());
    s.m_pens.DeleteAll();
    for (int n = 1; n <= 2; ++n) {
        auto* pen = new CPlotterPen;
        pen->SetDefaults(n, 400, 0);
        pen->m_colour = n == 1 ? kRed : kBlue;
        pen->m_dDiameter = 0.3;
        pen->m_dSpeed = 400;
        s.m_pens.AddTail(pen);
    }
    s.m_bGlobalSpeed = FALSE;
    s.m_bPenChange = TRUE;
    s.m_parkPoint = CDPoint(0, 0);
    s.m_dUpSpeed = 0;
    device.m_nLowestPen = 1;
    device.m_nHighestPen = 2;
}

// A single-tool mill: tool 1 of 3 mm at 5 mm/s, plunging at 2 mm/s, 10000 revolutions.
inline void UseSingleToolMill(CODevice& device)
{
    CMillerMultiSetup& s = *dynamic_cast<CMillerMultiSetup*>(device.GetDrawingSetup());
    s.m_bMultiTool = FALSE;
    s.m_singleTool.SetNumber(1);
    s.m_singleTool.SetDiameter(3);
    s.m_singleTool.m_dHorizontalFeed = 5;
    s.m_singleTool.m_dVerticalFeed = 2;
    s.m_singleTool.m_dSpindleSpeed = 10000;
    s.m_singleStep.m_dFinalDepth = -1;
    s.m_tools.DeleteAll();
    s.m_tools.InsertById(new CMillerTool(s.m_singleTool));
    s.m_parkPoint = CDPoint(0, 0);
    s.m_dParkZ = 5;
    s.m_dUpSpeed = 0;
    device.m_nToolChangeMode = 2;
    device.m_nDefZPark = 0;
    device.m_nZDatumMode = 0;
    device.m_dMaxVertSpeed = 10;
    device.m_dMaxHorizSpeed = 30;
    device.m_dMaxZTravel = 20;
    device.m_nSpindleControl = 1;
    device.m_nCoolantControl = 0;
}

struct Rig {
    CODevice device;
    CMemFile sink;
    CPlotterLanguage writer;

    Rig(int kind, int language)
    {
        device.m_nKind = kind;
        device.m_languageSetup.SetLanguage(language, kind);
        device.CreateSetups();
        writer.m_pDevice = &device;
        writer.m_pOutPort = &sink;
        writer.SetJobTime(kJobTime);
    }
    std::string Out() const { return std::string(sink.Data().begin(), sink.Data().end()); }
    void Clear()
    {
        sink.SetLength(0);
        sink.Seek(0, CFile::begin);
    }
    CPlotterSetup& Plotter() { return *dynamic_cast<CPlotterSetup*>(device.GetDrawingSetup()); }
    CMillerMultiSetup& Miller() { return *dynamic_cast<CMillerMultiSetup*>(device.GetDrawingSetup()); }
    CDeviceMapping Mapping() const
    {
        CDeviceMapping m;
        const double units = device.m_languageSetup.m_dUnitsPerMm;
        m.worldToDeviceX = units;
        m.worldToDeviceY = units;
        m.deviceMin = -2000000000;
        m.deviceMax = 2000000000;
        return m;
    }
    // Two pens: 1 red, 2 blue, both 0.3 wide and drawing at 400.
    void TwoPens() { UseTwoPens(device); }
    // A single-tool mill: tool 1 of 3 mm at 5 mm/s, plunging at 2 mm/s, 10000 revolutions.
    void SingleToolMill() { UseSingleToolMill(device); }
};

// Header, the square in red, the point in blue, trailer: one walk.
inline void WriteSquareAndPoint(Rig& rig)
{
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Square", "square.out");
    const CDeviceMapping m = rig.Mapping();
    int used = 0;
    const bool miller = rig.device.m_nKind == kDeviceMiller;
    if (miller) {
        int colour = 0;
        rig.device.SelectStepTool(1, colour);
        w.SetPassLevels(2, 0, -1, 0, 0);
    } else {
        rig.device.SelectPen(0.3, static_cast<int>(kRed), used);
    }
    const CDPoint corners[5] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (int i = 0; i < 4; ++i)
        w.OutputLineSegment(corners[i], corners[i + 1], m);
    if (!miller)
        rig.device.SelectPen(0.3, static_cast<int>(kBlue), used);
    w.OutputSinglePointAt(CDPoint(20, 40), m);
    w.WriteJobTrailer();
}

// The small job as a drawing: the red square of four lines and the blue point above it.
inline void AddSquareJob(CDrawing& drawing)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, kBlue, 0);
    const CDPoint corners[5] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (int i = 0; i < 4; ++i)
        drawing.AddShape(new CLine(corners[i], corners[i + 1], &red, nullptr, 0));
    drawing.AddShape(new CSinglePoint(CDPoint(20, 40), blue, CShapeBrush(), 0, kPointGeometric));
}

// The walks of a drawing as the output job makes them, one after the other in the draw modes
// given (the default order is fills, then outlines): reset, header, the drawing through the
// writer's drawing context once for each mode, trailer.
inline std::string WalkDrawingInModes(Rig& rig, CDrawing& drawing, const char* title, const char* file,
                                      std::initializer_list<int> modes, int passPen = 0)
{
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, title, file);
    CDrawParams ctx;
    w.PrepareContext(&ctx, 1.0, 0);
    ctx.m_map = rig.Mapping();
    ctx.SetPerPen(passPen != 0);
    ctx.SetCurrentPen(passPen);
    if (rig.device.m_nKind == kDeviceMiller) {
        int colour = 0;
        rig.device.SelectStepTool(1, colour);
        w.SetPassLevels(2, 0, -1, 0, 0);
    }
    for (int mode : modes) {
        ctx.m_drawMode = mode;
        drawing.Draw(&ctx);
    }
    w.WriteJobTrailer();
    return rig.Out();
}

// One walk of a drawing as the output job makes it: reset, header, the drawing through the
// writer's drawing context, trailer. A pass pen other than 0 walks only that pen's shapes.
inline std::string WalkDrawing(Rig& rig, CDrawing& drawing, const char* title, const char* file, int passPen = 0)
{
    return WalkDrawingInModes(rig, drawing, title, file, {kDrawNormal}, passPen);
}

// A stored machine file of tests/data/output/writer, byte for byte.
inline std::string ReadFixture(const char* name)
{
    std::ifstream in(std::filesystem::path(OSTRELA_TEST_DATA) / "output" / "writer" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace writertest
