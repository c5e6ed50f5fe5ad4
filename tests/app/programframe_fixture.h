#pragma once
// The program as main() starts it, headless, with one new drawing: the fixture of the tests
// that drive the real frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "app/drawingclasses.h"
#include "app/programframe.h"
#include "document/core/orladoc.h"
#include "document/core/docids.h"
#include "document/settings/drawingframerecords.h"
#include "document/settings/globalobjects.h"
#include "document/tools/documenttools.h"
#include "shapes/lines/line.h"
#include "shell/orlaapp.h"
#include "shell/topinfoarea.h"
#include "tests/shell/scratchfolder.h"
#include "view/orlaview.h"

inline void ProcessEvents(int ms = 100)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The program as main() starts it, in a scratch folder of its own, with one new drawing.
class ProgramApp : public COrlaApp {
public:
    explicit ProgramApp(int edition = kRunningEdition)
    {
        Profile.SelectEdition(edition);
        InstallDrawingFrameRecords();
        InstallDocumentTools();
        Profile.ProgramFile = (folder.Path() / "tracora32").string();
        RegistryPath = (folder.Path() / "settings").string();
        DocumentClass = DrawingDocumentClass();
        ViewClass = DrawingViewClass();
        const std::string links = (folder.Path() / "links").string();
        MainFrameFactory = [links] {
            auto* frame = new CProgramFrame;
            frame->PartnerLinkFolder = links;
            return frame;
        };
        objects.ApplyProfile(Profile);
    }
    ~ProgramApp() override
    {
        for (const auto& t : GetDocTemplates())
            for (CDocument* doc : t->GetDocuments()) doc->SetModifiedFlag(FALSE);
        if (m_pMainWnd) m_pMainWnd->DestroyWindow();
        ExitInstance();
    }
    CProgramFrame& Frame() const { return *dynamic_cast<CProgramFrame*>(m_pMainWnd); }
    COrlaDoc* Drawing() const { return dynamic_cast<COrlaDoc*>(Frame().GetActiveDocument()); }
    COrlaView* View() const
    {
        CFrameWnd* child = Frame().MDIGetActive();
        return child ? dynamic_cast<COrlaView*>(child->GetActiveView()) : nullptr;
    }

    ScratchFolder folder;
    CKVGlobalObjects objects;
};

class ProgramFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<ProgramApp>();
        app->SetCommandLine(std::vector<CString>{});
        ASSERT_TRUE(app->InitInstance());
        ProcessEvents();
        doc = app->Drawing();
        view = app->View();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        // Exact points: no lock moves what the tests type or point at.
        doc->m_drawSet.m_gridLock = doc->m_drawSet.m_stepLock = 0;
    }
    void TearDown() override { app.reset(); }

    CProgramFrame& Frame() { return app->Frame(); }
    void Send(UINT id) { Frame().SendMessage(WM_COMMAND, id); }
    // Types the two fields of the top area and presses Return in the first.
    void Type(const char* first, const char* second)
    {
        Frame().TopArea().Control(kTopEntryFirst)->SetWindowText(first);
        Frame().TopArea().Control(kTopEntrySecond)->SetWindowText(second);
        Frame().TopArea().Control(kTopEntryFirst)->OnKeyDown(VK_RETURN, 1, 0);
    }
    std::vector<const CLine*> Lines() const
    {
        std::vector<const CLine*> lines;
        POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition();
        while (pos)
            if (const auto* line = dynamic_cast<const CLine*>(doc->m_drawing.m_shapes.GetNextShape(pos)))
                lines.push_back(line);
        return lines;
    }
    CString Formatted(double mm) const
    {
        CString text;
        doc->m_drawSet.m_units.FormatLength(mm, text);
        return text;
    }
    // What the menus and the tool bar show for the command.
    int MenuCheck(UINT id) { return Frame().UpdateCommandUI(id).check; }
    bool MenuEnabled(UINT id) { return Frame().UpdateCommandUI(id).enabled; }

    std::unique_ptr<ProgramApp> app;
    COrlaDoc* doc = nullptr;
    COrlaView* view = nullptr;
};

