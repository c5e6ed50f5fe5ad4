/*
 * Moves the marquee settings between a values struct and the dialog's controls. ShowValues fills
 * the controls from the current or the default set, and OnOK reads them into a copy that replaces
 * Values once the dialog has ended. The list, size and colour helpers are inherited.
 */
#include "dialogs/setup/highlightopt.h"

IMPLEMENT_DYNAMIC(CHighLightOpt, CColourOptionsDlg)

CHighLightOpt::CHighLightOpt(CWnd* parent)
    : CColourOptionsDlg(kMarqueeTemplate, parent, kMarqueeColourButtons, kMarqueeColourSwatches, kCtlMarqueeDefaults)
{
    HelpPromptId = kMarqueePrompt;
}

void CHighLightOpt::FillLists() { FillSizeList(kCtlMarqueeHandleSize, kMarqueeHandleSizes); }

// Showing the defaults changes the controls alone; Values stays as it was until OnOK.
void CHighLightOpt::ShowValues(bool defaults)
{
    const CMarqueeValues& v = defaults ? Defaults : Values;
    Check(kCtlMarqueeRotate, v.rotate);
    Check(kCtlMarqueeFlipLR, v.flipLR);
    Check(kCtlMarqueeFlipUD, v.flipUD);
    Check(kCtlMarqueeDuplicate, v.duplicate);
    Check(kCtlMarqueeDrag, v.dragOperation);
    CheckRadioButton(kCtlMarqueeAspectRight, kCtlMarqueeAspectLeft,
                     v.aspectButton ? kCtlMarqueeAspectLeft : kCtlMarqueeAspectRight);
    CheckRadioButton(kCtlMarqueeRightCancels, kCtlMarqueeRightOther,
                     v.rightButton ? kCtlMarqueeRightOther : kCtlMarqueeRightCancels);
    ShowSize(kCtlMarqueeHandleSize, v.handleSize);
    ShowColours(v.colours);
}

void CHighLightOpt::OnOK()
{
    CMarqueeValues v = Values;
    if (!ReadSize(kCtlMarqueeHandleSize, v.handleSize))
        return;
    v.rotate = Checked(kCtlMarqueeRotate);
    v.flipLR = Checked(kCtlMarqueeFlipLR);
    v.flipUD = Checked(kCtlMarqueeFlipUD);
    v.duplicate = Checked(kCtlMarqueeDuplicate);
    v.dragOperation = Checked(kCtlMarqueeDrag);
    v.aspectButton = Checked(kCtlMarqueeAspectLeft);
    v.rightButton = Checked(kCtlMarqueeRightOther);
    TakeColours(v.colours);
    // IsEnded tells whether the base call really closed the dialog; if it did not, Values keeps
    // its old contents.
    CKVDialog::OnOK();
    if (IsEnded())
        Values = v;
}
