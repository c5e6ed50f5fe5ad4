#pragma once
// The pad placement tools: the pad of the command's kind and angle, made from the remembered pad
// of that kind, hangs on the cursor by its centre and is added at every click. Pad Size edits the
// remembered pad of the current pad tool and Track the width the track tools draw with.
#include "document/core/tool.h"
#include "shell/kvpopupstate.h"

class CDPoint;
class CDrawVar;
class CEditPadDlg;
class CEditTrackDlg;
class CPad;
class CToolContext;

class CPadTools final : public CTool {
public:
    void OnPlacePad(CToolContext& ctx, int kind, double angle);
    void ExchangePad(CToolContext& ctx, CEditPadDlg& dlg, bool apply);
    void ExchangeTrack(CToolContext& ctx, CEditTrackDlg& dlg, bool apply);

    // The pad of the kind and angle from the remembered pads, on the pad layer with the pad
    // colours its remembered pad carries, centred on the point; null without memory.
    static CPad* NewToolPad(const CDrawVar& v, int kind, double angle, const CDPoint& centre);
    // The remembered pad a pad command places; the first one for any other command.
    static const CPad& PadOfCommand(CDrawVar& v, int command);

private:
    // Where the settings dialogs last stood.
    CKVPopUpState m_padDlgPlace;
    CKVPopUpState m_trackDlgPlace;
};
