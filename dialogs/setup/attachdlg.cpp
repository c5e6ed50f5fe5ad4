#include "dialogs/setup/attachdlg.h"

#include <cerrno>

#include "platform/base/numbertext.h"

IMPLEMENT_DYNAMIC(CAttachDlg, CKVDialog)

namespace {

// The percentage typed, or a value below the range when the text is not a whole number.
int ParsePercent(CString text)
{
    text.Trim();
    char* end = nullptr;
    errno = 0;
    const long value = StrToLong(text.c_str(), &end);
    if (text.IsEmpty() || errno != 0 || end == text.c_str() || *end != '\0' || value < kAttachTargetMin ||
        value > kAttachTargetMax)
        return kAttachTargetMin - 1;
    return static_cast<int>(value);
}

} // namespace

CAttachDlg::CAttachDlg(CWnd* parent) : CKVDialog(kAttachTemplate, parent)
{
    HelpPromptId = kAttachPrompt;
}

BOOL CAttachDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    const std::pair<UINT, int> offered[] = {{kCtlAttachConstruction, OfferConstructionPoints},
                                            {kCtlAttachPads, OfferPads}};
    for (const auto& [id, offer] : offered)
        if (CWnd* box = GetDlgItem(id); box && !offer)
            box->ShowWindow(SW_HIDE);
    return result;
}

void CAttachDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    CAttachValues& v = Values;
    DDX_Check(pDX, kCtlAttachOn, v.attachOn);
    DDX_Check(pDX, kCtlAttachEndPoints, v.endPoints);
    DDX_Check(pDX, kCtlAttachMidPoints, v.midPoints);
    DDX_Check(pDX, kCtlAttachCentres, v.centres);
    DDX_Check(pDX, kCtlAttachNearest, v.nearestPoint);
    DDX_Check(pDX, kCtlAttachPerpendicular, v.perpendicular);
    DDX_Check(pDX, kCtlAttachTangent, v.tangent);
    DDX_Check(pDX, kCtlAttachIntersection, v.intersection);
    if (OfferConstructionPoints)
        DDX_Check(pDX, kCtlAttachConstruction, v.constructionPoints);
    if (OfferPads)
        DDX_Check(pDX, kCtlAttachPads, v.pads);
    DDX_Check(pDX, kCtlAttachText, v.includeText);
    // A target that is not a whole number is refused as one out of range, with the limits.
    CString target;
    target.Format("%d", v.targetPercent);
    DDX_Text(pDX, kCtlAttachTarget, target);
    if (pDX->m_bSaveAndValidate) {
        const int percent = ParsePercent(target);
        DDV_MinMaxInt(pDX, percent, kAttachTargetMin, kAttachTargetMax);
        v.targetPercent = percent;
    }
}

void CAttachDlg::OnOK()
{
    // The exchange writes into the values only once everything has passed.
    const CAttachValues before = Values;
    CKVDialog::OnOK();
    if (!IsEnded()) {
        Values = before;
        return;
    }
    Values.nodes = Values.endPoints;
}
