/*
 * Runs three dialogs that set how construction points are placed: by angle, by distance or by
 * division. Each writes its numbers out as text on opening and parses the text again on OK. Parsed
 * values wait in locals until every field has passed, so a refused entry changes none of the
 * stored numbers. Two of the dialogs also turn a single lines flag into a radio index and back.
 */
#include "dialogs/tools/constructionptdlg.h"

#include <cmath>

#include "dialogs/tools/polygondlg.h"
#include "dialogs/tools/toolids.h"
#include "foundation/promptids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CDPAngDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CDPDistDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CDPDivDlg, CToolDlg)

bool IsConstructionPointCount(int count) { return count >= kMinConstructionPoints && count <= kMaxConstructionPoints; }

// Unlike the point count, this may be a fraction: 2.5 passes, while 0 and NaN do not.
bool IsConstructionDivisionCount(double divisions)
{
    return std::isfinite(divisions) && divisions > 0.0 && divisions <= kMaxConstructionPoints;
}

// ---------------------------------------------------------------------------
// Construction Points at Angle Round Arc/Circle

CDPAngDlg::CDPAngDlg(CWnd* parent) : CToolDlg(kTemplatePointsAround, kPromptPointsAroundSettings, parent)
{
    WatchEdit(kCtlPointsAngle, [this] { EnableFrame(); });
    WatchEdit(kCtlPointsCount, [this] { EnableFrame(); });
    SetUnitFields({}, {kCtlPointsAngle});
}

void CDPAngDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlPointsAngle, m_angleText);
    DDX_Text(pDX, kCtlPointsCount, m_countText);
}

BOOL CDPAngDlg::OnInitDialog()
{
    // The texts are made before the base class call, so that they are ready when data exchange
    // fills the controls.
    FormatSignedAngle(m_angle, m_angleText);
    m_countText = FormatCount(m_count);
    return CToolDlg::OnInitDialog();
}

void CDPAngDlg::OnOK()
{
    UpdateData(TRUE);
    double angle = 0.0;
    if (!ParseSignedAngle(m_angleText, angle) || !std::isfinite(angle)) {
        Refuse(kMsgInvalidAngle, kCtlPointsAngle);
        return;
    }
    // Any whole number passes: the tool that uses the count refuses one it cannot use.
    int count = 0;
    if (!ParseCount(m_countText, count)) {
        Refuse(IDS_INVALID_VALUE, kCtlPointsCount);
        return;
    }
    // Reached only when both fields have parsed, so a bad count does not let a new angle through
    // on its own.
    m_angle = angle;
    m_count = count;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Construction Point at Distance Along Object

CDPDistDlg::CDPDistDlg(CWnd* parent) : CToolDlg(kTemplatePointsAlong, kPromptPointsAlongSettings, parent)
{
    WatchEdit(kCtlPointsDistance, [this] { EnableFrame(); });
    WatchEdit(kCtlPointsCount, [this] { EnableFrame(); });
    for (UINT id : {kCtlPointsSingleLines, kCtlPointsWholePaths})
        OnNotify(id, BN_CLICKED, [this] {
            // Guards against a click notification that arrives while there is no window.
            if (IsWindow())
                EnableFrame();
        });
    SetUnitFields({kCtlPointsDistance}, {});
}

void CDPDistDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlPointsDistance, m_distanceText);
    DDX_Text(pDX, kCtlPointsCount, m_countText);
    DDX_Radio(pDX, kCtlPointsSingleLines, m_pathsIndex);
}

BOOL CDPDistDlg::OnInitDialog()
{
    FormatLength(m_distance, m_distanceText);
    m_countText = FormatCount(m_count);
    // The first radio button means single lines, so the flag and the index run opposite ways: flag
    // 1 is index 0.
    m_pathsIndex = m_singleLines ? 0 : 1;
    return CToolDlg::OnInitDialog();
}

void CDPDistDlg::OnOK()
{
    UpdateData(TRUE);
    // The stored distance is also handed to the parser, and the result goes into a separate local,
    // so a refusal leaves m_distance alone.
    double distance = m_distance;
    if (!ParseLength(m_distanceText, m_distance, distance) || !std::isfinite(distance)) {
        Refuse(IDS_INVALID_VALUE, kCtlPointsDistance);
        return;
    }
    // Any whole number passes: the tool that uses the count refuses one it cannot use.
    int count = 0;
    if (!ParseCount(m_countText, count)) {
        Refuse(IDS_INVALID_VALUE, kCtlPointsCount);
        return;
    }
    m_distance = distance;
    m_count = count;
    m_singleLines = m_pathsIndex == 0 ? 1 : 0;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Construction Points Dividing Object

CDPDivDlg::CDPDivDlg(CWnd* parent) : CToolDlg(kTemplatePointsDividing, kPromptPointsDividingSettings, parent)
{
    WatchEdit(kCtlPointsDivisions, [this] { EnableFrame(); });
    for (UINT id : {kCtlPointsSingleLines, kCtlPointsWholePaths})
        OnNotify(id, BN_CLICKED, [this] {
            if (IsWindow())
                EnableFrame();
        });
}

void CDPDivDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlPointsDivisions, m_divisionsText);
    DDX_Radio(pDX, kCtlPointsSingleLines, m_pathsIndex);
}

BOOL CDPDivDlg::OnInitDialog()
{
    // Without a units object the number is written with six significant digits, so 3.14159265
    // shows as 3.14159. OnOK makes the same choice when it reads the text.
    if (Units)
        Units->FormatNumber(m_divisions, m_divisionsText);
    else
        m_divisionsText.Format("%g", m_divisions);
    m_pathsIndex = m_singleLines ? 0 : 1;
    return CToolDlg::OnInitDialog();
}

void CDPDivDlg::OnOK()
{
    UpdateData(TRUE);
    // Counts as failed until one of the two parsers reports success.
    int error = 1;
    double divisions = 0.0;
    if (Units) {
        divisions = Units->ParseNumber(m_divisionsText, &error);
    } else {
        char* end = nullptr;
        divisions = std::strtod(m_divisionsText.c_str(), &end);
        // Empty text needs its own test, because parsing it also ends at the terminating zero.
        // Text such as "3x" stops at the x and is refused.
        error = m_divisionsText.IsEmpty() || *end != '\0' ? 1 : 0;
    }
    if (error) {
        Refuse(IDS_INVALID_VALUE, kCtlPointsDivisions);
        return;
    }
    m_divisions = divisions;
    // Index 0 gives single lines, and any other index gives whole paths.
    m_singleLines = m_pathsIndex == 0 ? 1 : 0;
    CToolDlg::OnOK();
}
