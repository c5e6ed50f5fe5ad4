#pragma once
// The coolant choices of the miller dialogs: which texts a device's coolant kind offers, the
// text of a coolant setting and the setting of a text.
#include "platform/base/cstring.h"

class CComboBox;

// The coolant kinds of a device: none, on/off (two spellings), on/off with a minimum.
inline constexpr int kCoolantKindNone = 0;
inline constexpr int kCoolantKindWithMinimum = 3;

// Fills the box with the device's choices; the order puts "Min" before "On" when minFirst is
// set. Answers whether the device has the minimum setting.
BOOL FillCoolantChoices(CComboBox& box, int coolantKind, BOOL minFirst);
CString CoolantText(int coolant, BOOL hasMinimum);
int CoolantOfText(const CString& text);
