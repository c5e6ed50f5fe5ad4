// Pen-up moves, pen-down draws and the strokes built from them.
#include <algorithm>
#include <cmath>

#include "output/languagetraits.h"
#include "output/odevice.h"
#include "output/odevicesetup.h"
#include "output/plotterlanguage.h"
#include "output/sheetclip.h"

using namespace writer;

void CPlotterLanguage::WriteZLine(double x, double y, double z)
{
    const LanguageFamily family = Traits().family;
    if (family == LanguageFamily::ZHpGl) {
        Line("Z" + N(x) + "," + N(y) + "," + N(z));
    } else if (family == LanguageFamily::Gcode) {
        CString s = m_strG + "0X" + N(x) + "Y" + N(y) + "Z" + N(z);
        // Without a known maximum the machine's own rapid rate is the better guess than F0.
        if (m_bRapidFeed && m_pDevice->m_dMaxHorizSpeed > 0)
            s += "F" + N(FeedPerMinute(m_pDevice->m_dMaxHorizSpeed));
        Line(s);
    } else if (family == LanguageFamily::Conect) {
        SendConectLine(m_strG + "0X" + N(x) + "Y" + N(y) + "Z" + N(z) + kConectFeed + m_strTerminator, x, y, z);
    }
}

void CPlotterLanguage::RiseBeforeFirstMove()
{
    // Moves held back for a later walk move nothing: the first move written is the one to rise.
    if (!m_bZUnsure || Traits().family != LanguageFamily::Gcode || HasOutputFailed() || NeedsAnotherPass())
        return;
    // The walk's first motion rises straight up before it goes anywhere: a combined rapid from a
    // tool resting on the work would drag it across the work while it rose, and a tool fitted by
    // hand between walks stands wherever the operator left it.
    const double up = m_dZUpSent;
    const double rise = m_dZ == kLowestDouble ? up : std::max(m_dZ, up);
    CString s = m_strG + "0Z" + N(rise);
    if (m_bRapidFeed && m_pDevice->m_dMaxHorizSpeed > 0)
        s += "F" + N(FeedPerMinute(m_pDevice->m_dMaxHorizSpeed));
    Line(s);
    m_dZ = rise;
    m_bZUnsure = FALSE;
}

void CPlotterLanguage::WriteZMoveSequence(double x, double y)
{
    RiseBeforeFirstMove();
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
    const LanguageFamily family = Traits().family;
    if (x == m_ptPos.x && y == m_ptPos.y && m_dZUpSent == m_dZ) {
        // The HP-GL family lifts the pen once more, but not the Pro cutter's HP-GL form.
        if (forcePenUp && family == LanguageFamily::HpGl && l != kLangCraftRoboProHp)
            Line("PU");
        return;
    }
    if (l != kLangCraftRoboProHp && l != kLangCraftRoboProGl && m_pDevice->m_bUpSpeed) {
        const CODeviceSetup* setup = DrawingSetup();
        if (setup && setup->m_dUpSpeed != 0)
            SetXYFeed(setup->m_dUpSpeed);
    }
    switch (family) {
    case LanguageFamily::Letter:
        Line("M" + N(x) + "," + N(y));
        break;
    case LanguageFamily::HpGl:
        Line("PU" + N(x) + "," + N(y));
        break;
    case LanguageFamily::Qen:
        WriteString("0" + N(x) + N(y));
        break;
    case LanguageFamily::Plasma:
        Line(m_strG + "0X" + N(x) + "Y" + N(y));
        break;
    case LanguageFamily::ZHpGl:
        Line("V" + N(m_pDevice->m_dMaxVertSpeed));
        WriteZMoveSequence(x, y);
        break;
    case LanguageFamily::Denford:
        WriteDenfordMove(x, y);
        break;
    case LanguageFamily::Gcode:
    case LanguageFamily::Conect:
        WriteZMoveSequence(x, y);
        break;
    }
    m_dZ = m_dZUpSent;
    m_ptPos = CDPoint(x, y);
    if (!HasOutputFailed() && !NeedsAnotherPass())
        m_bZUnsure = FALSE;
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
    const LanguageFamily family = Traits().family;
    if (m_bZUnsure && IsMiller() && m_ptPos.x != kLowestDouble && !HasOutputFailed() && !NeedsAnotherPass()) {
        // A walk that starts by cutting where the last one left the tool first goes there with
        // the tool up: between walks the operator may have moved it to fit the next tool.
        if (family == LanguageFamily::Gcode) {
            RiseBeforeFirstMove();
            WriteZLine(cx, cy, m_dZ);
        } else if (family == LanguageFamily::HpGl) {
            Line("PU" + N(cx) + "," + N(cy));
        }
        m_bZUnsure = FALSE;
    }
    const BOOL plunge = down != m_dZ;
    const BOOL travel = x != cx || y != cy;
    switch (family) {
    case LanguageFamily::Letter:
        Line("D" + N(x) + "," + N(y));
        break;
    case LanguageFamily::HpGl:
        Line("PD" + N(x) + "," + N(y));
        break;
    case LanguageFamily::Qen:
        WriteString("1" + N(x) + N(y));
        break;
    case LanguageFamily::Plasma:
        Line(m_strG + "1X" + N(x) + "Y" + N(y));
        break;
    case LanguageFamily::ZHpGl:
        Line("V" + N(m_dSpeedSent));
        if (plunge)
            Line("Z" + N(cx) + "," + N(cy) + "," + N(down));
        if (travel)
            Line("Z" + N(x) + "," + N(y) + "," + N(down));
        break;
    case LanguageFamily::Gcode:
    case LanguageFamily::Conect: {
        const CString plungeLine = m_strG + "1X" + N(cx) + "Y" + N(cy) + "Z" + N(down) + "F" +
                                   N(FeedPerMinute(m_dZFeedSent));
        const CString feedLine = m_strG + "1X" + N(x) + "Y" + N(y) + "Z" + N(down) + "F" +
                                 N(FeedPerMinute(m_dSpeedSent));
        if (family == LanguageFamily::Conect) {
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
        break;
    }
    case LanguageFamily::Denford: {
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
        break;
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

void CPlotterLanguage::SetSheetClip(const CDRect* sheet)
{
    m_bClipToSheet = sheet != nullptr;
    m_clipSheet = sheet ? *sheet : CDRect();
}

BOOL CPlotterLanguage::SheetHolds(const CDRect& box) const
{
    return !m_bClipToSheet || RectHoldsRect(m_clipSheet, box);
}

int CPlotterLanguage::OutputLineSegment(const CDPoint& start, const CDPoint& end, const CDeviceMapping& mapping)
{
    CDPoint ends[2] = {start, end};
    if (m_bClipToSheet && !ClipSegmentToRect(m_clipSheet, ends[0], ends[1]))
        return 1;
    CDPoint device[2];
    ToDevicePoints(ends, device, 2, mapping);  // clamped ends are drawn where they were clamped to
    SetStrokeStart(device[0]);
    StrokeTo(device[1]);
    return 1;
}

int CPlotterLanguage::OutputSinglePointAt(const CDPoint& point, const CDeviceMapping& mapping)
{
    if (m_bClipToSheet && !m_clipSheet.Contains(point))
        return 1;
    CDPoint device;
    ToDevicePoints(&point, &device, 1, mapping);
    SetStrokeStart(device);
    StrokeTo(device);
    return 1;
}

CString CPlotterLanguage::DiscardHalfCommand() const
{
    if (!m_pDevice)
        return {};
    // The device-control abort of the HP-GL languages: the machine throws away the instruction
    // it was reading, and what it held after it.
    switch (Traits().family) {
    case LanguageFamily::HpGl:
    case LanguageFamily::ZHpGl:
        return kDeviceControlAbort;
    default:
        return {};
    }
}

char CPlotterLanguage::CommandEnd() const
{
    if (!m_pDevice || m_strTerminator.IsEmpty())
        return 0;
    return m_strTerminator[m_strTerminator.GetLength() - 1];
}

CString CPlotterLanguage::LiftWhereItStands() const
{
    if (!m_pDevice)
        return {};
    const CString& t = m_strTerminator;
    switch (Traits().family) {
    case LanguageFamily::HpGl:
    case LanguageFamily::ZHpGl:
        return "PU" + t;
    case LanguageFamily::Letter:
        return "M" + N(m_ptPos.x) + "," + N(m_ptPos.y) + t;
    case LanguageFamily::Qen:
        return "0" + N(m_ptPos.x) + N(m_ptPos.y);
    case LanguageFamily::Plasma:
        return "M16" + t + "M111" + t;
    case LanguageFamily::Denford:
        return "z=" + N(m_dZUpSent) + t + "FAST_TRAV" + t;
    case LanguageFamily::Gcode:
    case LanguageFamily::Conect: {
        // Straight up to the clearance where the tool stands; before any level was set there is
        // none to go to.
        const double up = std::max(m_dZUpSent, m_dZ);
        return up == kLowestDouble ? CString() : m_strG + "0Z" + N(up) + t;
    }
    }
    return {};
}
