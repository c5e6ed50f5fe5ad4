#pragma once
// The command the main frame sends to the active drawing after File/Print Setup, so the
// drawing can compare its layout with the new printer page.
#include "platform/base/wintypes.h"

inline constexpr UINT kCmdAfterPrintSetup = 62500;
