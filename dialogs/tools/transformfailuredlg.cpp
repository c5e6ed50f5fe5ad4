/*
 * Turns the result codes of failed transforms into the reason text of a dialog, which
 * DoDataExchange ties to its control.
 */
#include "dialogs/tools/transformfailuredlg.h"

#include <algorithm>

#include "platform/base/stringtable.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"

IMPLEMENT_DYNAMIC(CTransformFailureDlg, CDialog)

CTransformFailureDlg::CTransformFailureDlg(CWnd* parent) : CDialog(kTemplateTransformFailure, parent) {}

void CTransformFailureDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kCtlTransformFailureReason, m_reason); }

int CTransformFailureDlg::MessageOfResult(int code)
{
    switch (code) {
    case kResultNoMemory: return IDS_NEW_OBJECT_FAILED;
    case kResultCannotApply: return IDS_COORDINATES_OVER_LIMITS;
    case kResultNotSupported: return IDS_TRANSFORM_UNDEFINED;
    default: return 0;
    }
}

void CTransformFailureDlg::SetCauses(const std::vector<int>& codes)
{
    std::vector<int> shown;
    m_reason.Empty();
    for (int code : codes) {
        const int message = MessageOfResult(code);
        // Repeats are judged by message, not by code, and a code without a message adds nothing.
        // So kResultCannotApply, kResultNoMemory, kResultCannotApply gives two lines, in that
        // order, with a newline between them and none at the end.
        if (message == 0 || std::find(shown.begin(), shown.end(), message) != shown.end())
            continue;
        shown.push_back(message);
        if (!m_reason.IsEmpty())
            m_reason += "\n";
        m_reason += LoadStringOrMissing(static_cast<UINT>(message));
    }
}
