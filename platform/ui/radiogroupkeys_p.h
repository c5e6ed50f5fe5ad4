#pragma once
// Toolkit side: the arrow keys of an automatic radio button in a dialog's group.
#include <QObject>

#include "platform/ui/uitypes.h"

class CDialog;
class QAbstractButton;

// The arrow keys move to the next button of the group that can take it, round from the last to
// the first, and choose it as a click does: the group's buttons clear and the dialog hears
// BN_CLICKED. The toolkit alone would only move the focus, since the dialog, not the toolkit,
// keeps the buttons of a group exclusive.
class CRadioGroupKeys : public QObject {
public:
    CRadioGroupKeys(CDialog& dialog, UINT id, QAbstractButton* button);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDialog& m_dialog;
    UINT m_id;
};
