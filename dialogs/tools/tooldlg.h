#pragma once
// What the tool option dialogs share beyond the dialog base: edits whose changes mark the
// dialog pending (the main frame waits until OK or Cancel) without the dialog's own reloads
// counting as changes, numbers shown and read through the drawing's units, the "N/A" of a
// field left for the mouse, and the refusal of a field with its message.
#include <functional>
#include <vector>

#include "shell/kvdialog.h"

struct CFreeField;

class CToolDlg : public CKVDialog {
    DECLARE_DYNAMIC(CToolDlg)
public:
    CToolDlg(UINT templateId, int promptId, CWnd* parent);

    using CKVDialog::Create;
    // Creates the dialog modeless from its own template, owned by the main frame.
    BOOL Create() { return CKVDialog::Create(GetTemplateId(), nullptr); }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

    // Empty, or the "N/A" that a field left for the mouse shows.
    static bool IsFreeText(const CString& text);
    static CString NotApplicableText();
    // A field the current tool leaves to the mouse: empty or "N/A". A field that must be typed is
    // never taken as free, so that a refused OK cannot leave the tool a value it may not locate.
    static int FreeFlagOf(const CFreeField& field, const CString& text);

protected:
    // A user's change of the edit calls the handler; the dialog's own reloads do not.
    void WatchEdit(UINT id, std::function<void()> handler);
    // Reloads the controls from the members without that counting as a change.
    void ReloadControls();
    // Shows the message, puts the focus into the control and answers FALSE.
    BOOL Refuse(int messageId, UINT controlId);
    void EnableControl(UINT id, BOOL enable);
    // The typed field of a tool that may leave it to the mouse: free text makes it free where it
    // may be (refused with freeMessage where it may not), anything else must satisfy parse
    // (refused with valueMessage). FALSE when it was refused; the field is changed only when not.
    BOOL TakeFreeField(CFreeField& field, const CString& text, UINT controlId, int freeMessage, int valueMessage,
                       const std::function<bool()>& parse);
    // Shows whether the field is the tool's: a free field is emptied, one the tool does not use
    // is disabled and, when empty, shows "N/A".
    void WriteFreeField(const CFreeField& field, CString& text, UINT controlId);

    // The fields that hold lengths and angles: an empty one shows the unit a typed number is
    // read in, so that a bare number is never taken in a unit the user did not expect.
    void SetUnitFields(std::vector<UINT> lengths, std::vector<UINT> angles);

    void FormatLength(double mm, CString& text) const;
    void FormatDirection(double degrees, CString& text) const;
    void FormatSignedAngle(double degrees, CString& text) const;
    // An amount of turn, shown and read the same whichever way the drawing measures angles.
    void FormatAngleAmount(double degrees, CString& text) const;
    // FALSE unless the whole text is a length; a text still showing the old value keeps it.
    bool ParseLength(const CString& text, double old, double& mm) const;
    bool ParseDirection(const CString& text, double& degrees) const;
    bool ParseSignedAngle(const CString& text, double& degrees) const;
    bool ParseAngleAmount(const CString& text, double& degrees) const;

private:
    // Counts nested reloads; edits changed while it is not 0 are the dialog's own doing.
    int m_loading = 0;
    friend class CLoadingScope;
    void ShowUnitHints();
    std::vector<UINT> m_lengthFields;
    std::vector<UINT> m_angleFields;
};
