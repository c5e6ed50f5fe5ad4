#pragma once
// Dialogs built from their templates (resources/dialogs/<id>.txt), run modally or modeless,
// with the framework's data exchange between controls and members.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/cwnd.h"

class CDialog;

// One direction of data exchange. A failed validation has already told the user, moved the
// focus to the control and ends the exchange (UpdateData answers FALSE).
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* PrepareCtrl(UINT id);
    CWnd* PrepareEditCtrl(UINT id) { m_bEditLastControl = TRUE; return PrepareCtrl(id); }
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, UINT id, CString& value);
void DDX_Text(CDataExchange* pDX, UINT id, int& value);
void DDX_Text(CDataExchange* pDX, UINT id, UINT& value);
void DDX_Text(CDataExchange* pDX, UINT id, long& value);
void DDX_Text(CDataExchange* pDX, UINT id, double& value);
void DDX_Check(CDataExchange* pDX, UINT id, int& value);
// The index of the checked button in the radio group that starts at id; -1 when none.
void DDX_Radio(CDataExchange* pDX, UINT id, int& value);
// Loading selects the first item that starts with the text (case-insensitive); an editable
// combo box shows the text itself when none does. Saving reads the shown text.
void DDX_CBString(CDataExchange* pDX, UINT id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, UINT id, CString& value);
void DDX_CBIndex(CDataExchange* pDX, UINT id, int& index);
void DDX_LBIndex(CDataExchange* pDX, UINT id, int& index);
void DDX_LBString(CDataExchange* pDX, UINT id, CString& value);
void DDX_Slider(CDataExchange* pDX, UINT id, int& value);
// Attaches a member control object to the template's control the first time.
void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally: IDOK, IDCANCEL or the EndDialog value; -1 when the template
    // cannot be built.
    virtual int DoModal();
    // Creates the dialog modeless and shows it.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Builds from template text held by the caller instead of the resources (tools and tests).
    BOOL InitModalIndirect(std::string_view templateText, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL IsModal() const { return m_modal ? TRUE : FALSE; }
    BOOL IsEnded() const { return m_ended ? TRUE : FALSE; }
    int GetResult() const { return m_result; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The Help button: shows the dialog's help text (the prompt of its help id). A dialog
    // without one has its Help button greyed when it opens.
    virtual void OnHelp();
    CString HelpText() const;
    virtual void DoDataExchange(CDataExchange* pDX) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

    // Control helpers.
    void CheckDlgButton(UINT id, UINT check);
    UINT IsDlgButtonChecked(UINT id) const;
    void CheckRadioButton(UINT first, UINT last, UINT check);
    UINT GetCheckedRadioButton(UINT first, UINT last) const;
    UINT GetDlgItemInt(UINT id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(UINT id, UINT value, BOOL isSigned = TRUE);
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void SetDefID(UINT id);
    // The ids of the radio group a button belongs to, in template order.
    std::vector<UINT> RadioGroupOf(UINT id) const;
    // The controls in template order.
    std::vector<CWnd*> Controls() const;

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
    // Builds the window and its controls from the template; FALSE when it is missing or
    // malformed.
    virtual BOOL BuildFromTemplate(UINT templateId, CWnd* parent);
    // Destroys the window and the controls that BuildFromTemplate made (the end of a modal run).
    void DestroyTemplateWindow();

    UINT m_nIDTemplate = 0;

private:
    friend class CDataExchange;
    // The templates' Help buttons carry the framework's help command or the dialog-manager id.
    static constexpr UINT kHelpButtonId = 9;
    static bool IsHelpButton(UINT id) { return id == ID_HELP || id == kHelpButtonId; }
    void GreyHelpWithoutText();
    // DoModal's build, answer and take-down.
    int ModalRun();
    std::vector<std::unique_ptr<CWnd>> m_controls;
    std::vector<std::vector<UINT>> m_radioGroups;
    std::string m_indirectText;
    bool m_modal = false;
    bool m_ended = false;
    bool m_inExec = false;
    int m_result = IDCANCEL;
};

// Tests answer modal dialogs that the code under test opens. While a hook is installed, a
// modal run builds the dialog, runs OnInitDialog and calls the hook instead of waiting for a
// user; when the hook leaves the dialog open, its answer is pressed (IDOK through OnOK,
// IDCANCEL through OnCancel, any other value ends the dialog with it).
using ModalDialogHook = std::function<int(CDialog& dialog)>;
class CModalDialogHook {
public:
    explicit CModalDialogHook(ModalDialogHook hook);
    ~CModalDialogHook();
    CModalDialogHook(const CModalDialogHook&) = delete;
    CModalDialogHook& operator=(const CModalDialogHook&) = delete;
    int Calls() const { return m_calls; }
    // Used by the modal runs.
    static bool Active();
    static int Answer(CDialog& dialog);

private:
    ModalDialogHook m_hook;
    CModalDialogHook* m_previous;
    int m_calls = 0;
};
