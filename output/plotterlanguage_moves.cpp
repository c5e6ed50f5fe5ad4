// Pen-up moves, pen-down draws and the strokes built from them.
#include <algorithm>
#include <cmath>

#include "output/odevice.h"
#include "output/odevicesetup.h"
#include "output/plotterlanguage.h"

using namespace writer;

namespace {
BOOL IsHpglFamily(int l)
{
    return (l >= kLangHpGl && l <= kLangStikaGl2) || l == kLangCammGl3Opas || l == kLangCraftRoboProHp;
}
BOOL IsLetterFamily(int l)
{
    return l == kLangDxyGl || l == kLangGpGl || l == kLangCraftRobo || l == kLangCraftRoboProGl ||
           l == kLangCraftRoboCC330;
}
BOOL IsGcodeZLanguage(int l)
{
    return l == kLangEmco || l == kLangRoradeDiz700 || l == kLangDenfordFnc || l == kLangFanuc ||
           l == kLangRoradeDiz1000;
}
}  // namespace

void CPlotterLanguage::WriteZLine(double x, double y, double z)
{
    const int l = Language();
    if (l == kLangCammGl1Mode1) {
        Line("Z" + N(x) + "," + N(y) + "," + N(z));
    } else if (IsGcodeZLanguage(l)) {
        CString s = m_strG + "0X" + N(x) + "Y" + N(y) + "Z" + N(z);
        // Without a known maximum the machine's own rapid rate is the better guess than F0.
        if (m_bRapidFeed && m_pDevice->m_dMaxHorizSpeed > 0)
            s += "F" + N(m_pDevice->m_dMaxHorizSpeed * kSecondsPerMinute);
        Line(s);
    } else if (IsConect()) {
        SendConectLine(m_strG + "0X" + N(x) + "Y" + N(y) + "Z" + N(z) + kConectFeed + m_strTerminator, x, y, z);
    }
}

void CPlotterLanguage::WriteZMoveSequence(double x, double y)
{
    const double up = m_dZUpSent;
    if (m_dZ == kLowestDouble) {
        WriteZLine(x, y, up);
        return;
    }
    if (m_dZ < up) {
        WriteZLine(m_ptPos.x, m_ptPos.y, up);
        m_dZ = up;
    }
    if (x != m_ptPos.x || y != m_ptPos.y) {
        WriteZLine(x, y, m_dZ);
        m_ptPos = CDPoint(x, y);
    }
    if (up < m_dZ) {
        WriteZLine(x, y, up);
        m_dZ = up;
    }
}

void CPlotterLanguage::WriteDenfordMove(double x, double y)
{
    const double up = m_dZUpSent;
    if (up > m_dZ) {
        Line("z=" + N(up));
        Line("FAST_TRAV");
        m_dZ = up;
    }
    if (m_ptPos.NotEquals(CDPoint(x, y))) {
        Line("x=" + N(x));
        Line("y=" + N(y));
        Line("FAST_TRAV");
        m_ptPos = CDPoint(x, y);
    }
    if (up < m_dZ) {
        Line("z=" + N(up));
        Line("FAST_TRAV");
        m_dZ = up;
    }
}

void CPlotterLanguage::PenUpTo(const CDPoint& target, int transform, int forcePenUp)
{
    if (!m_pDevice)
        return;
    double x = target.x;
    double y = target.y;
    if (transform)
        TransformPoint(x, y);
    const int l = Language();
    if (x == m_ptPos.x && y == m_ptPos.y && m_dZUpSent == m_dZ) {
        if (forcePenUp && ((l >= kLangHpGl && l <= kLangStikaGl2) || l == kLangCammGl3Opas))
            Line("PU");
        return;
    }
    if (l != kLangCraftRoboProHp && l != kLangCraftRoboProGl && m_pDevice->m_bUpSpeed) {
        const CODeviceSetup* setup = DrawingSetup();
        if (setup && setup->m_dUpSpeed != 0)
            SetXYFeed(setup->m_dUpSpeed);
    }
    if (IsLetterFamily(l)) {
        Line("M" + N(x) + "," + N(y));
    } else if (IsHpglFamily(l)) {
        Line("PU" + N(x) + "," + N(y));
    } else if (l == kLangQenGl) {
        WriteString("0" + N(x) + N(y));
    } else if (l == kLangDazedoDiz) {
        Line(m_strG + "0X" + N(x) + "Y" + N(y));
    } else if (l == kLangCammGl1Mode1) {
        Line("V" + N(m_pDevice->m_dMaxVertSpeed));
        WriteZMoveSequence(x, y);
    } else if (l == kLangDenfordGnc) {
        WriteDenfordMove(x, y);
    } else if (IsGcodeZLanguage(l) || IsConect()) {
        WriteZMoveSequence(x, y);
    }
    m_dZ = m_dZUpSent;
    m_ptPos = CDPoint(x, y);
}

void CPlotterLanguage::PenDownTo(double x, double y, int transform)
{
    if (!m_pDevice)
        return;
    if (transform)
        TransformPoint(x, y);
    const double down = m_dZDownSent;
    const double cx = m_ptPos.x;
    const double cy = m_ptPos.y;
    if (x == cx && y == cy && down == m_dZ)
        return;
    const int l = Language();
    const BOOL plunge = down != m_dZ;
    const BOOL travel = x != cx || y != cy;
    if (IsLetterFamily(l)) {
        Line("D" + N(x) + "," + N(y));
    } else if (IsHpglFamily(l)) {
        Line("PD" + N(x) + "," + N(y));
    } else if (l == kLangQenGl) {
        WriteString("1" + N(x) + N(y));
    } else if (l == kLangDazedoDiz) {
        Line(m_strG + "1X" + N(x) + "Y" + N(y));
    } else if (l == kLangCammGl1Mode1) {
        Line("V" + N(m_dSpeedSent));
        if (plunge)
            Line("Z" + N(cx) + "," + N(cy) + "," + N(down));
        if (travel)
            Line("Z" + N(x) + "," + N(y) + "," + N(down));
    } else if (IsGcodeZLanguage(l) || IsConect()) {
        const CString plungeLine = m_strG + "1X" + N(cx) + "Y" + N(cy) + "Z" + N(down) + "F" +
                                   N(m_dZFeedSent * kSecondsPerMinute);
        const CString feedLine = m_strG + "1X" + N(x) + "Y" + N(y) + "Z" + N(down) + "F" +
                                 N(m_dSpeedSent * kSecondsPerMinute);
        if (IsConect()) {
            if (plunge)
                SendConectLine(plungeLine + m_strTerminator, cx, cy, down);
            if (travel)
                SendConectLine(feedLine + m_strTerminator, x, y, down);
        } else {
            if (plunge)
                Line(plungeLine);
            if (travel)
                Line(feedLine);
        }
    } else if (l == kLangDenfordGnc) {
        const double steps = Units() * kSecondsPerMinute;
        if (plunge) {
            Line("z=" + N(down));
            Line("feed=" + N(m_dZFeedSent * steps));
            Line("LINEAR_TRAV");
        }
        if (travel) {
            Line("x=" + N(x));
            Line("y=" + N(y));
            Line("feed=" + N(m_dSpeedSent * steps));
            Line("LINEAR_TRAV");
        }
    }
    m_ptPos = CDPoint(x, y);
    m_dZ = down;
}

void CPlotterLanguage::BeginStroke()
{
    if (!m_pDevice)
        return;
    // A mill job whose walk never made a machining step's tool current would otherwise cut
    // with no tool at all: no tool change, spindle at 0 and no feeds.
    if (IsMiller() && !m_pDevice->GetCurrentPenOrTool())
        SelectFirstTool();
    const int pen = m_pDevice->GetCurrentPenNumber();
    const double speed = m_pDevice->GetCurrentSpeed();
    m_dForce = m_pDevice->GetCurrentForce();
    m_dZFeed = m_pDevice->GetCurrentToolValue();

    SelectTool(pen);
    CheckCutterPass();
    SetCutterToolMode(pen);
    SetSpindle(1, m_dSpindleSpeed);
    SetCoolant(1);

    const CDPoint start = m_ptStrokeStart;
    const double clearance = m_dZUp;
    const double passTop = m_dZStart;
    const double cut = m_dZDown;
    const BOOL fastInitial = m_pDevice->m_languageSetup.m_bFastInitialZFeed;
    auto fastFeed = [this] { SetZFeed(1, 1); };
    auto plungeFeed = [this] { SetZFeed(0, 0); };
    BOOL lower = FALSE;

    if (start.NotEquals(m_ptPos)) {
        if (m_dZ == kLowestDouble) {
            SetZLevels(std::max(clearance, m_dZPark), cut);
            fastFeed();
            PenUpTo(start, 0, 0);
        } else if (clearance < m_dZ) {
            SetZLevels(m_dZ, cut);
            fastFeed();
            PenUpTo(start, 0, 0);
        }
        if (passTop < 0 && fastInitial) {
            SetZLevels(clearance, passTop);
            fastFeed();
            PenUpTo(start, 0, 0);
            fastFeed();
            lower = TRUE;
        } else {
            SetZLevels(clearance, cut);
            fastFeed();
            PenUpTo(start, 0, 0);
        }
    } else if (cut > m_dZ) {
        plungeFeed();
        SetZLevels(clearance, cut);
        lower = TRUE;
    } else if (cut < m_dZ && passTop < m_dZ && passTop < 0 && fastInitial) {
        fastFeed();
        SetZLevels(clearance, passTop);
        lower = TRUE;
    }
    if (lower) {
        SetXYFeed(speed);
        PenDownTo(start.x, start.y, 0);
    }
    SetXYFeed(speed);
    plungeFeed();
    SetZLevels(clearance, cut);
}

void CPlotterLanguage::StrokeTo(double x, double y)
{
    BeginStroke();
    PenDownTo(x, y, 1);
}

int CPlotterLanguage::OutputLineSegment(const CDPoint& start, const CDPoint& end, const CDeviceMapping& mapping)
{
    const CDPoint ends[2] = {start, end};
    CDPoint device[2];
    ToDevicePoints(ends, device, 2, mapping);  // clamped ends are drawn where they were clamped to
    SetStrokeStart(device[0]);
    StrokeTo(device[1]);
    return 1;
}

int CPlotterLanguage::OutputSinglePointAt(const CDPoint& point, const CDeviceMapping& mapping)
{
    CDPoint device;
    ToDevicePoints(&point, &device, 1, mapping);
    SetStrokeStart(device);
    StrokeTo(device);
    return 1;
}
