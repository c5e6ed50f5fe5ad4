#pragma once
// The drawing document as the main frame drives it: the frame starts and ends tools and asks
// for command states through CMainFrameDocument, and this adapter hands those requests to the
// active drawing. It lives apart from the frame's headers; the frame only sees the interface.
#include "shell/mainframedocument.h"

class CDocument;
class COrlaDoc;

class CDrawingToolDocument : public CMainFrameDocument {
public:
    // The document the next requests go to; false when it is no drawing.
    bool Attach(CDocument* document);

    int BeginTool(int command, int optionCommand, int toolKind) override;
    void EndTool(int promptId) override;
    void ResetTool() override;
    int GetCommandState(int id) override;
    CDrawSet* GetDrawSet() override;

    // The drawing's current tool, kept by the document; "no tool" without a drawing.
    static int CurrentTool(CDocument* document);

private:
    COrlaDoc* m_doc = nullptr;
};
