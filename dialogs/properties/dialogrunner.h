#pragma once
// The steps every Properties runner shares: which shapes it takes, how its dialog trades the
// remembered values with the document, and the answer when no copy could be made.
#include <new>

#include "platform/base/wintypes.h"
#include "platform/ui/dialog.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shape.h"

namespace propertyrun {

// The shape as the kind the runner edits; any other shape is not supported.
template <class Kind>
const Kind* EditedAs(const CShape& shape, ShapeResult* code)
{
    const auto* kind = dynamic_cast<const Kind*>(&shape);
    if (code)
        *code = kind ? kResultDone : kResultNotSupported;
    return kind;
}

// The answer for a shape the runner cannot edit.
inline CShape* NotSupported(ShapeResult* code)
{
    if (code)
        *code = kResultNotSupported;
    return nullptr;
}

// How a dialog trades the remembered values.
enum Trade : unsigned {
    kTradeNone = 0,
    kFreshFill = 1u << 0,       // its fill dialog starts from empty settings
    kPrecisionIn = 1u << 1,     // opens with the remembered precision
    kPrecisionBack = 1u << 2,   // hands its precision back on OK
    kGiveBack = 1u << 3,        // hands its line width and fill settings back on OK
    kPrecisionBoth = kPrecisionIn | kPrecisionBack,
};

// Runs the dialog modally; true on OK, after the values have been handed back.
template <class Dialog>
bool RunModal(Dialog& dlg, CPropertyDialogValues& values, unsigned trade)
{
    if (trade & kFreshFill)
        values.hasFillSettings = FALSE;
    dlg.TakeValues(values);
    if constexpr (requires { dlg.m_maxPrecision; }) {
        if (trade & kPrecisionIn)
            dlg.m_maxPrecision = values.maxPrecision;
    }
    if (dlg.DoModal() != IDOK)
        return false;
    if constexpr (requires { dlg.m_maxPrecision; }) {
        if (trade & kPrecisionBack)
            values.maxPrecision = dlg.m_maxPrecision;
    }
    if (trade & kGiveBack)
        dlg.GiveValues(values);
    return true;
}

// A runner's result: null made says the memory ran out.
inline CShape* Made(CShape* made, ShapeResult* code)
{
    if (!made && code)
        *code = kResultNoMemory;
    return made;
}

// A whole copy of the shape, or null with the code saying the memory ran out.
inline CShape* CopyOf(const CShape& shape, ShapeResult* code)
{
    CShape* copy = nullptr;
    try {
        copy = static_cast<CShape*>(shape.Duplicate());
    } catch (const std::bad_alloc&) {
    }
    return Made(copy, code);
}

} // namespace propertyrun
