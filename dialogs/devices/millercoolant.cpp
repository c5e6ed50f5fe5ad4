/*
 * Translates between coolant settings and the texts shown for them, with the string table used
 * both ways. FillCoolantChoices offers the texts of a device's coolant kind, and its answer is
 * meant for CoolantText, so that the reduced setting gets the text that the box holds.
 * CoolantOfText turns a chosen text back into a setting.
 */
#include "dialogs/devices/millercoolant.h"

#include "dialogs/devices/devicedlgids.h"
#include "output/millertool.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

BOOL FillCoolantChoices(CComboBox& box, int coolantKind, BOOL minFirst)
{
    box.ResetContent();
    switch (coolantKind) {
    case 1:
        box.AddString(LoadStringOrMissing(IDS_COOLANT_OFF).c_str());
        box.AddString(LoadStringOrMissing(IDS_COOLANT_ON).c_str());
        return FALSE;
    case 2:
        box.AddString(LoadStringOrMissing(IDS_COOLANT_OFF).c_str());
        box.AddString(LoadStringOrMissing(IDS_COOLANT_ON_ONLY).c_str());
        return FALSE;
    case kCoolantKindWithMinimum: {
        const UINT order[2] = {minFirst ? IDS_COOLANT_MIN : IDS_COOLANT_ON, minFirst ? IDS_COOLANT_ON : IDS_COOLANT_MIN};
        box.AddString(LoadStringOrMissing(IDS_COOLANT_OFF).c_str());
        for (UINT id : order)
            box.AddString(LoadStringOrMissing(id).c_str());
        return TRUE;
    }
    // Any other kind leaves the box empty, as the old choices are already cleared.
    default: return FALSE;
    }
}

CString CoolantText(int coolant, BOOL hasMinimum)
{
    switch (coolant) {
    case kCoolantOff: return LoadStringOrMissing(IDS_COOLANT_OFF);
    case kCoolantReduced: return LoadStringOrMissing(hasMinimum ? IDS_COOLANT_MIN : IDS_COOLANT_ON_ONLY);
    default: return LoadStringOrMissing(IDS_COOLANT_ON);
    }
}

int CoolantOfText(const CString& text)
{
    if (text == LoadStringOrMissing(IDS_COOLANT_MIN))
        return kCoolantReduced;
    if (text == LoadStringOrMissing(IDS_COOLANT_ON) || text == LoadStringOrMissing(IDS_COOLANT_ON_ONLY))
        return kCoolantOn;
    // Any text other than the three above counts as off.
    return kCoolantOff;
}
