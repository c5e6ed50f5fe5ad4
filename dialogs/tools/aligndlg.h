#pragma once
// The settings of the commands that act on the whole selection against a reference: Alignment
// (which edges or centres meet), Space Evenly (which sides, centres or gaps are spaced) and
// Match Size (width, height or both). Each also says whether the reference is a shape the user
// locates or the selection itself. They always run modally.
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/bitmapbutton.h"
#include "shell/kvdialog.h"

enum AlignDialogIds : UINT {
    kTemplateAlign = 4131,
    kTemplateSpaceEvenly = 20292,
    kTemplateMatchSize = 20291,
    kCtlAlignLeft = 4544,              // first of the six types, in index order
    kCtlAlignLocate = 4575,            // first of the two locations
    kCtlAlignToSelection = 4552,
    kCtlSpaceLeftSides = 4561,         // first of the eight types, in index order
    kCtlSpaceLocate = 4551,
    kCtlSpaceAlongSelection = 4552,
    kCtlMatchWidth = 4553,             // first of the three types
    kCtlMatchLocate = 4559,            // the hidden location pair
    kCtlMatchForemost = 4560,
    // The pictures beside the types, in index order.
    kPicAlignLeft = 4541,
    kPicAlignRight = 4542,
    kPicAlignCentreVertically = 4543,
    kPicAlignBottom = 4548,
    kPicAlignTop = 4549,
    kPicAlignCentreHorizontally = 4550,
    kPicSpaceLeftSides = 4569,
    kPicSpaceRightSides = 4570,
    kPicSpaceCentresAcross = 4571,
    kPicSpaceGapsAcross = 4544,
    kPicSpaceBottoms = 4572,
    kPicSpaceTops = 4573,
    kPicSpaceCentresDown = 4574,
    kPicSpaceGapsDown = 4553,
    kPicMatchWidth = 4554,
    kPicMatchHeight = 4556,
    kPicMatchSize = 4558,
};

// A picture beside a choice: its control and the bitmap it shows.
struct ChoicePicture {
    UINT control;
    const char* bitmap;
};

enum AlignDialogPrompt : int {
    kPromptAlignSettings = 33670,
    kPromptMatchSizeSettings = 33672,
    kPromptSpaceEvenlySettings = 33674,
};

// The three share one shape: a type group and a location group, both radio indexes.
class CChoiceDlg : public CKVDialog {
    DECLARE_DYNAMIC(CChoiceDlg)
public:
    CChoiceDlg(UINT templateId, int promptId, UINT firstType, UINT firstLocation,
               std::span<const ChoicePicture> pictures, CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The picture buttons, in the order of the types; clicking one does nothing.
    const std::vector<std::unique_ptr<CBitmapButton>>& Pictures() const { return m_buttons; }

    int m_type = 0;
    int m_location = 0;

private:
    UINT m_firstType;
    UINT m_firstLocation;
    std::span<const ChoicePicture> m_pictures;
    std::vector<std::unique_ptr<CBitmapButton>> m_buttons;
};

class CAlignDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CAlignDlg)
public:
    explicit CAlignDlg(CWnd* parent = nullptr);
};

class CSpaceEvenlyDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CSpaceEvenlyDlg)
public:
    explicit CSpaceEvenlyDlg(CWnd* parent = nullptr);
};

class CMakeSameSizeDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CMakeSameSizeDlg)
public:
    explicit CMakeSameSizeDlg(CWnd* parent = nullptr);
};
