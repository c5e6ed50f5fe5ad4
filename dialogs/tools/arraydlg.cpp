/*
 * Edits the settings of a rectangular and of a circular array. Both dialogs format their numbers
 * into texts before the base class starts up, and on OK parse them into locals, so that a refused
 * entry leaves the stored values untouched. The circular one also has a mode, which decides
 * whether its count is enabled and checked.
 */
#include "dialogs/tools/arraydlg.h"

#include "dialogs/tools/polygondlg.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "shell/invnodlg.h"

IMPLEMENT_DYNAMIC(CRectArrayDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CCircArrayDlg, CToolDlg)

namespace {

void FormatCount(int count, CString& text) { text.Format("%d", count); }

} // namespace

// ---------------------------------------------------------------------------
// Rectangular Array Settings

CRectArrayDlg::CRectArrayDlg(CWnd* parent)
    : CToolDlg(kTemplateRectArraySettings, kPromptRectArraySettings, parent)
{
    for (UINT id : {kCtlArrayColumns, kCtlArrayRows, kCtlArrayDX, kCtlArrayDY})
        WatchEdit(id, [this] { EnableFrame(); });
    // The two spacings are lengths and follow the length unit; the counts are plain numbers and
    // are not listed.
    SetUnitFields({kCtlArrayDX, kCtlArrayDY}, {});
}

void CRectArrayDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlArrayColumns, m_columnsText);
    DDX_Text(pDX, kCtlArrayRows, m_rowsText);
    DDX_Text(pDX, kCtlArrayDX, m_dxText);
    DDX_Text(pDX, kCtlArrayDY, m_dyText);
}

BOOL CRectArrayDlg::OnInitDialog()
{
    FormatCount(m_columns, m_columnsText);
    FormatCount(m_rows, m_rowsText);
    FormatLength(m_dx, m_dxText);
    FormatLength(m_dy, m_dyText);
    return CToolDlg::OnInitDialog();
}

BOOL CRectArrayDlg::ReadCount(const CString& text, UINT id, int& value)
{
    // A number that parses but is out of range has already been written to value, so callers must
    // pass a local and not the stored member.
    if (ParseCount(text, value) && value >= kMinArrayCount && value <= kMaxArrayCount)
        return TRUE;
    ReportInvalidNumber(kMinArrayCount, kMaxArrayCount, kMinArrayCount, kMaxArrayCount, kInvalidPlain, GetDlgItem(id),
                        0);
    return FALSE;
}

void CRectArrayDlg::OnOK()
{
    UpdateData(TRUE);
    int columns = m_columns;
    int rows = m_rows;
    double dx = m_dx;
    double dy = m_dy;
    // The columns are checked first, and a bad count there ends the test, so one message appears
    // even if the rows are wrong too.
    if (!ReadCount(m_columnsText, kCtlArrayColumns, columns) || !ReadCount(m_rowsText, kCtlArrayRows, rows))
        return;
    if (!ParseLength(m_dxText, m_dx, dx)) {
        Refuse(IDS_INVALID_VALUE, kCtlArrayDX);
        return;
    }
    if (!ParseLength(m_dyText, m_dy, dy)) {
        Refuse(IDS_INVALID_VALUE, kCtlArrayDY);
        return;
    }
    // Reached only when all four entries have passed, so the array never gets new columns with old
    // spacings.
    m_columns = columns;
    m_rows = rows;
    m_dx = dx;
    m_dy = dy;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Circular Array Settings

CCircArrayDlg::CCircArrayDlg(CWnd* parent)
    : CToolDlg(kTemplateCircArraySettings, kPromptCircArraySettings, parent)
{
    WatchEdit(kCtlCircArrayAngle, [this] { EnableFrame(); });
    WatchEdit(kCtlCircArrayCount, [this] { EnableFrame(); });
    // Both buttons share one handler, which reads the mode back from the group and does not need
    // to know which was clicked.
    OnCommandId(kCtlCircArrayReplace, [this] { OnMode(); });
    OnCommandId(kCtlCircArrayRepeat, [this] { OnMode(); });
    SetUnitFields({}, {kCtlCircArrayAngle});
}

void CCircArrayDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlCircArrayAngle, m_angleText);
    DDX_Radio(pDX, kCtlCircArrayReplace, m_mode);
    DDX_Text(pDX, kCtlCircArrayCount, m_countText);
}

BOOL CCircArrayDlg::OnInitDialog()
{
    FormatSignedAngle(m_angle, m_angleText);
    FormatCount(m_count, m_countText);
    const BOOL result = CToolDlg::OnInitDialog();
    // Done after the base class has started up, and again on each change of mode, so that the
    // count can be typed only while repeating.
    EnableControl(kCtlCircArrayCount, m_mode == kRepeat);
    return result;
}

void CCircArrayDlg::OnMode()
{
    // Loads m_mode from the radio buttons first; without it the count would be enabled by the
    // previous mode.
    UpdateData(TRUE);
    EnableControl(kCtlCircArrayCount, m_mode == kRepeat);
    EnableFrame();
}

void CCircArrayDlg::OnOK()
{
    UpdateData(TRUE);
    double angle = m_angle;
    int count = m_count;
    if (!ParseSignedAngle(m_angleText, angle)) {
        Refuse(kMsgInvalidAngle, kCtlCircArrayAngle);
        return;
    }
    // Outside the repeat mode the count text is not even parsed. With a stored count of 6 and
    // "abc" left in the disabled field, OK succeeds and the 6 stays. When repeating, the range is
    // tested only after the text has parsed.
    if (m_mode == kRepeat && (!ParseCount(m_countText, count) || count < kMinArrayCount || count > kMaxArrayCount)) {
        ReportInvalidNumber(kMinArrayCount, kMaxArrayCount, kMinArrayCount, kMaxArrayCount, kInvalidPlain,
                            GetDlgItem(kCtlCircArrayCount), 0);
        return;
    }
    // As the count started from m_count, storing it changes nothing when it was not parsed.
    m_angle = angle;
    m_count = count;
    CToolDlg::OnOK();
}
