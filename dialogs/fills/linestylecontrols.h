#pragma once
// The two controls that show pens as sample lines: the drop-down list of every line type of the
// drawing, and the button that shows one pen. Both need the drawing's line types to lay out
// dash patterns and paint nothing without them.
#include "fills/shapepen.h"
#include "platform/ui/controls.h"
#include "shell/kvbutton.h"

class CLineTypeList;

class CLineStyleComboBox : public CComboBox {
    DECLARE_DYNAMIC(CLineStyleComboBox)
public:
    CLineStyleComboBox() = default;

    // Remembers the list and offers one item per line type, the item's value being its id.
    void SetLineTypes(CLineTypeList* lineTypes);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CLineTypeList* LineTypes = nullptr;
};

// The pen button of the fill and boundary fill dialogs. (The information area's line sample
// already answers to the shorter name.)
class CLnStyleButton : public CKVButton {
    DECLARE_DYNAMIC(CLnStyleButton)
public:
    CLnStyleButton() = default;
    ~CLnStyleButton() override;

    void SetPen(const CShapePen& pen);
    const CShapePen& GetPen() const { return Pen; }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CShapePen Pen;
    CLineTypeList* LineTypes = nullptr;
    int ShowSample = 1;
};
