#pragma once
// Message boxes. Every user message goes through one presenter: the windowing layer installs
// one that shows a real box; tests install a scripted answerer that records what was shown.
#include <deque>
#include <vector>

#include "platform/base/cstring.h"

enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageRequest {
    UINT stringId = 0;     // the string-table id of the text, 0 for a composed text
    CString text;
    CString caption;
    UINT type = MB_OK;
    UINT helpContext = 0;
};

class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    virtual int Show(const MessageRequest& request) = 0;
    virtual void Beep(UINT type) = 0;
};

// Installs a presenter; returns the previous one. nullptr restores the fallback, which
// writes the message to standard error and answers with the box's first button.
IMessagePresenter* SetMessagePresenter(IMessagePresenter* presenter);
IMessagePresenter* GetMessagePresenter();

int ShowMessage(const MessageRequest& request);
void MessageBeep(UINT type);

// The framework's shortcuts: the caption is the application name.
void SetMessageCaption(const CString& applicationName);
const CString& MessageCaption();
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpContext = 0);
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpContext = 0);

// The first button of a box type: what a box answers when nobody chooses.
int DefaultAnswer(UINT type);

// Records every message shown and answers from a script; installs itself for its lifetime.
class CScriptedAnswerer : public IMessagePresenter {
public:
    CScriptedAnswerer();
    ~CScriptedAnswerer() override;
    CScriptedAnswerer(const CScriptedAnswerer&) = delete;
    CScriptedAnswerer& operator=(const CScriptedAnswerer&) = delete;

    // Answers given in order; when they run out, each box answers its default.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    int Show(const MessageRequest& request) override;
    void Beep(UINT type) override { m_beeps.push_back(type); }

    const std::vector<MessageRequest>& Shown() const { return m_shown; }
    std::vector<UINT> ShownIds() const;
    const std::vector<UINT>& Beeps() const { return m_beeps; }
    void Clear() { m_shown.clear(); m_beeps.clear(); m_answers.clear(); }

private:
    IMessagePresenter* m_previous;
    std::deque<int> m_answers;
    std::vector<MessageRequest> m_shown;
    std::vector<UINT> m_beeps;
};
