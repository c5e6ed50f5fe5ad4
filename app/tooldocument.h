#pragma once
// The drawing document as the main frame drives it: the frame starts and ends tools and asks
// for command states through CMainFrameDocument, and this adapter hands those requests to the
// active drawing and its view. It lives apart from the frame's headers; the frame only sees the
// interface.
#include "shell/mainframedocument.h"

class CDocument;
class COrlaDoc;
class CUnits;
class CView;

class CDrawingToolDocument : public CMainFrameDocument {
public:
    // The document (and the view showing it) the next requests go to; false when it is no
    // drawing.
    bool Attach(CDocument* document, CView* view);

    int BeginTool(int command, int optionCommand, int toolKind) override;
    void EndTool(int promptId) override;
    void ResetTool() override;
    void RefreshPalettes() override;
    void FollowFrame(BOOL place) override;
    // The running tool is down; every other command has the drawing's own state (a lock that
    // is on, a command that cannot run now).
    int GetCommandState(int id) override;
    // Whether the drawing's state lets the command run now (node edit, the path being built,
    // the character design frames); every command without a drawing.
    BOOL IsCommandAllowed(int id) override;
    CDrawSet* GetDrawSet() override;
    BOOL HasShapeOnVisibleLayer() override;
    std::vector<CString> MissingVectorFonts() override;
    int EnterTypedPoint(const CString& first, const CString& second, int entryType) override;
    void ChooseTopAreaItem(int controlId, int itemData, CString& layerName) override;

    // The drawing's current tool, kept by the document; "no tool" without a drawing.
    static int CurrentTool(CDocument* document);
    // The units the drawing's values are written in; none without a drawing.
    static const CUnits* UnitsOf(CDocument* document);

private:
    COrlaDoc* m_doc = nullptr;
    CView* m_view = nullptr;
};
