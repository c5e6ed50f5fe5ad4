#pragma once
// The document and view that the application's template binds until the drawing document and
// its view exist: an empty document that opens any readable file without reading it, and a
// view that paints white. They give start-up a real document window to create.
#include "platform/ui/document.h"
#include "platform/ui/view.h"

class CStartupDoc : public CDocument {
    DECLARE_DYNCREATE(CStartupDoc)
public:
    CStartupDoc() = default;
    ~CStartupDoc() override = default;

    BOOL OnOpenDocument(const char* path) override;
    void ReportSaveLoadException(const char* path, const CException* e, BOOL saving, UINT defaultPrompt) override;
};

class CStartupView : public CView {
    DECLARE_DYNCREATE(CStartupView)
public:
    CStartupView() = default;
    ~CStartupView() override = default;

    void OnDraw(CDC* dc) override;
};
