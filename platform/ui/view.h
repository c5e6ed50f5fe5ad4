#pragma once
// Views: a window that shows one document. CScrollView adds scroll ranges in device pixels
// (text mapping mode): client points are converted to logical points by adding the scroll
// position.
#include "platform/ui/cwnd.h"

class CDC;
class CDocument;
class CPrintInfo;
struct CCreateContext;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    // Creates the view as the pane of a frame and adds it to the context's document.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id) override;
    BOOL CreateView(CWnd* parent, UINT id, CCreateContext* context);

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) { Invalidate(TRUE); }
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) {}
    // Paints the document; dc is the window's device context, prepared by OnPrepareDC.
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc) {}

    // The framework's printing loop (platform/ui/printloop.cpp): File Print prepares, shows the
    // print dialog through DoPreparePrinting, then prints page by page through OnPrint.
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return FALSE; }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info) {}
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    // The print dialog unless the print is direct or already names its output; FALSE on Cancel.
    BOOL DoPreparePrinting(CPrintInfo* info);
    void OnFilePrint();
    // The pages as they would print, in a window of their own that can also print them.
    void OnFilePrintPreview();

    void OnPaint() override;
    // Paints now whatever was left unpainted while the document held its views' paints.
    void PaintOwed();
    void PostNcDestroy() override;
    BOOL DestroyWindow() override;

    // Set by the document while it adds or removes the view.
    void SetDocument(CDocument* doc) { m_pDocument = doc; }

protected:
    CDocument* m_pDocument = nullptr;

private:
    bool m_paintOwed = false;
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
    CSize GetTotalSize() const { return CSize(m_total); }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT position);
    // One line or one page in a direction, as the scroll bars' arrows and troughs do.
    void ScrollByLine(int dx, int dy);
    int GetMapMode() const { return m_mapMode; }
    // Client pixels to logical units and back (text mode: the scroll position is the offset).
    void DPtoLP(POINT* point) const;
    void LPtoDP(POINT* point) const;

    // The scroll bars changed the position.
    virtual void OnScroll(POINT oldPosition, POINT newPosition) { Invalidate(FALSE); }
    void OnPrepareDC(CDC* dc) override;

    // Keeps the ranges in step with the client size (called by the layer on resizes).
    void UpdateBars();

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;

private:
    int m_mapMode = MM_TEXT;
    SIZE m_total{0, 0};
    SIZE m_page{0, 0};
    SIZE m_line{0, 0};
};
