/*
 * Runs the line style and colour dialogs for a settings dialog and writes to the caller's pen only
 * after OK. The return value tells the caller whether to refresh its previews.
 */
#include "dialogs/fills/penchoice.h"

#include "dialogs/fills/linestyledlg.h"
#include "platform/base/stringtable.h"
#include "shell/kvcolordialog.h"

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
}

BOOL ChoosePenStyle(CWnd* parent, CShapePen& pen, double& defaultWidth, CLineTypeList* lineTypes, CUnits* units,
                    int mode)
{
    // The dialog works on its own copy of the pen, so Cancel has nothing to undo.
    CLineStyleDlg dlg(parent);
    dlg.Pen.CopyFrom(pen);
    dlg.LineTypes = lineTypes;
    dlg.Units = units;
    dlg.DefaultWidth = defaultWidth;
    dlg.Mode = mode;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    pen.CopyFrom(dlg.Pen);
    defaultWidth = dlg.DefaultWidth;
    return TRUE;
}

BOOL ChoosePenColour(CWnd* parent, CShapePen& pen, int titleId)
{
    CKVColorDialog dlg(pen.m_colour, kColourDialogFlags, parent);
    dlg.Title = LoadStringOrMissing(static_cast<UINT>(titleId));
    if (dlg.DoModal() != IDOK)
        return FALSE;
    pen.m_colour = dlg.GetColor();
    // Only the none style is replaced; any other style survives a colour change.
    if (pen.m_style == kPenStyleNone)
        pen.m_style = kPenStylePlain;
    return TRUE;
}
