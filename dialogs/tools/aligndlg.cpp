/*
 * Runs three settings dialogs through one base class, which is told the template, the first radio
 * button of each of two groups and a table of pictures. Start-up turns the picture controls into
 * bitmap buttons, and the data exchange carries both choices as indexes. The derived classes add
 * nothing but these arguments.
 */
#include "dialogs/tools/aligndlg.h"

IMPLEMENT_DYNAMIC(CChoiceDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CAlignDlg, CChoiceDlg)
IMPLEMENT_DYNAMIC(CSpaceEvenlyDlg, CChoiceDlg)
IMPLEMENT_DYNAMIC(CMakeSameSizeDlg, CChoiceDlg)

namespace {

constexpr ChoicePicture kAlignPictures[] = {
    {kPicAlignLeft, "ALIGNLEFT"},
    {kPicAlignRight, "ALIGNRIGHT"},
    {kPicAlignCentreVertically, "ALIGNCENTVERT"},
    {kPicAlignBottom, "ALIGNBOT"},
    {kPicAlignTop, "ALIGNTOP"},
    {kPicAlignCentreHorizontally, "ALIGNCENTHORZ"},
};

// Some of these ids have the same number as a control of another dialog, for example 4544 is also
// kCtlAlignLeft. That works because each dialog looks ids up in its own window.
constexpr ChoicePicture kSpaceEvenlyPictures[] = {
    {kPicSpaceLeftSides, "SPACEEVENLYACROSSLHS"},
    {kPicSpaceRightSides, "SPACEEVENLYACROSSRHS"},
    {kPicSpaceCentresAcross, "SPACEEVENLYACROSSCENT"},
    {kPicSpaceGapsAcross, "SPACEEVENLYACROSSGAPS"},
    {kPicSpaceBottoms, "SPACEEVENLYDOWNBOTS"},
    {kPicSpaceTops, "SPACEEVENLYDOWNTOPS"},
    {kPicSpaceCentresDown, "SPACEEVENLYDOWNCENT"},
    {kPicSpaceGapsDown, "SPACEEVENLYDOWNGAPS"},
};

constexpr ChoicePicture kMatchSizePictures[] = {
    {kPicMatchWidth, "MATCHWIDTH"},
    {kPicMatchHeight, "MATCHHEIGHT"},
    {kPicMatchSize, "MATCHSIZE"},
};

}  // namespace

CChoiceDlg::CChoiceDlg(UINT templateId, int promptId, UINT firstType, UINT firstLocation,
                       std::span<const ChoicePicture> pictures, CWnd* parent)
    : CKVDialog(templateId, parent), m_firstType(firstType), m_firstLocation(firstLocation), m_pictures(pictures)
{
    // The span does not own its pictures, so a table passed in must outlive the dialog; the ones
    // here are static.
    HelpPromptId = promptId;
}

BOOL CChoiceDlg::OnInitDialog()
{
    // A second run of the same object starts with no buttons left from the first.
    m_buttons.clear();
    for (const ChoicePicture& picture : m_pictures) {
        auto button = std::make_unique<CBitmapButton>();
        // A picture whose control cannot be attached is skipped, and the others keep their order.
        if (!button->SubclassDlgItem(picture.control, this))
            continue;
        button->LoadBitmaps(picture.bitmap);
        m_buttons.push_back(std::move(button));
    }
    return CKVDialog::OnInitDialog();
}

void CChoiceDlg::DoDataExchange(CDataExchange* pDX)
{
    // The index counts from the first button of the group: for the alignment, type 2 is the third
    // one, centre vertically.
    DDX_Radio(pDX, m_firstType, m_type);
    DDX_Radio(pDX, m_firstLocation, m_location);
}

CAlignDlg::CAlignDlg(CWnd* parent)
    : CChoiceDlg(kTemplateAlign, kPromptAlignSettings, kCtlAlignLeft, kCtlAlignLocate, kAlignPictures, parent)
{
}

CSpaceEvenlyDlg::CSpaceEvenlyDlg(CWnd* parent)
    : CChoiceDlg(kTemplateSpaceEvenly, kPromptSpaceEvenlySettings, kCtlSpaceLeftSides, kCtlSpaceLocate,
                 kSpaceEvenlyPictures, parent)
{
}

CMakeSameSizeDlg::CMakeSameSizeDlg(CWnd* parent)
    : CChoiceDlg(kTemplateMatchSize, kPromptMatchSizeSettings, kCtlMatchWidth, kCtlMatchLocate, kMatchSizePictures,
                 parent)
{
}
