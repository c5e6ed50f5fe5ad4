#pragma once
// The scale edit of the import dialogs: a percentage shown as a plain number in the dialog's
// units, and taken back on OK only when it is a number that is not negative.
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CKVDialog;

namespace scalefield {

// The scale as the edit shows it.
CString Format(const CKVDialog& dialog, double scale);
// The edit's text as the scale: TRUE with *scale set; otherwise the invalid-value message is
// shown, the focus goes to the edit and *scale stays as it was.
BOOL Take(CKVDialog& dialog, UINT editId, const CString& text, double* scale);

}  // namespace scalefield
