#pragma once
// Frame windows: the MDI main frame with its menu, accelerators and control bars, and the
// child frames that hold the views of a document. A frame routes every command it receives:
// OnCommand is the pre-route hook a derived frame overrides; the base then offers the command
// to the active child frame, its active view, the view's document, the child frame, the main
// frame and the application, in that order.
#include <memory>
#include <vector>

#include "platform/ui/cwnd.h"
#include "platform/ui/menu.h"

class CControlBar;
class CDocument;
class CDocTemplate;
class CView;
class CMDIChildWnd;

// How MDITile lays the document windows out: side by side in columns, or one above another.
enum : int { MDITILE_VERTICAL = 0, MDITILE_HORIZONTAL = 1 };

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The state a command shows: what the update handlers answered.
struct CommandState {
    bool enabled = false;
    int check = 0;
    bool hasText = false;
    CString text;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window, loads menu and accelerators of the resource id (menus/<id>.txt, when
    // present) and the title (string id), then calls OnCreate. FALSE when creation fails or
    // OnCreate answers -1.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    // Called once the window exists; -1 ends the creation.
    virtual int OnCreate(CCreateContext* context) { return 0; }

    // Menus and accelerators. The frame does not own a menu it is given.
    void SetMenu(CMenu* menu);
    CMenu* GetMenu() const { return m_menu; }
    void DrawMenuBar();
    // Screen rectangles of the frame's surroundings, FALSE when there is none: the title bar the
    // window system draws above the frame (none on a display without a window manager), and the
    // room left on the menu bar to the right of its last menu.
    BOOL GetCaptionRect(RECT* rect) const;
    BOOL GetMenuBarRoom(RECT* rect) const;
    void SetAccelerators(std::vector<Accelerator> table);
    const std::vector<Accelerator>& GetAccelerators() const { return m_accelerators; }
    void SuspendAccelerators();
    void RestoreAccelerators();

    // Views and documents.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_activeView; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    CString GetTitle() const { return m_title; }
    void SetTitle(const char* title) { m_title = CString(title); }

    // Control bars created as children of this frame are laid out by RecalcLayout: bars
    // aligned to the top stack under the menu, bars aligned to the bottom above the frame's
    // lower edge, each at the height its CalcFixedLayout gives.
    virtual void RecalcLayout(BOOL notify = TRUE);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    CControlBar* GetControlBar(UINT id) const;
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);

    // Command routing and the update of menus, tool bar buttons and bars.
    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    CommandState UpdateCommandUI(UINT id);
    // Runs every bar's update (the framework does this at idle time).
    virtual void OnIdleUpdateCmdUI();
    // Fly-by help: a bar tells its frame the command under the pointer (a string id), or a text
    // when the id is 0.
    virtual void OnSetMessageString(UINT /*id*/, const CString& /*text*/) {}

    void OnClose() override;
    void PostNcDestroy() override;
    BOOL DestroyWindow() override;

    // Frames built by the document template delete themselves when their window is destroyed.
    void SetAutoDelete(bool on) { m_autoDelete = on; }

protected:
    void SetIconFromResource(UINT resourceId);
    // Called each time the menu bar has been built from the menu.
    virtual void OnMenuBarBuilt() {}
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
    // Builds the frame's client; an MDI frame puts the MDI area there.
    virtual void CreateClientArea();
    CView* m_activeView = nullptr;
    CString m_title;
    bool m_autoDelete = false;

private:
    friend class FrameWidget;
    void RebuildMenuBar();
    void BuildMenuBar();
    void RebuildShortcuts();

    CMenu* m_menu = nullptr;
    std::unique_ptr<CMenu> m_ownMenu;
    std::vector<Accelerator> m_accelerators;
    bool m_acceleratorsSuspended = false;
    std::vector<CControlBar*> m_bars;
    UINT m_resourceId = 0;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    // The document windows go with the frame, each as when it is closed on its own.
    BOOL DestroyWindow() override;
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void MDIActivate(CWnd* child);
    void MDITile(int how = MDITILE_VERTICAL);
    void MDICascade();
    // Lines the minimised document windows up along the bottom of the client.
    void MDIIconArrange();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDINext();
    void MDIPrev();
    // Window New Window: one more window on the active document.
    void OnWindowNew();
    std::vector<CMDIChildWnd*> GetChildFrames() const;

    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    void OnClose() override;

    // The pointer moved over the client's own background, where no document window is.
    virtual void OnClientMouseMove() {}

    // Bookkeeping of the child frames (called by CMDIChildWnd).
    void OnChildCreated(CMDIChildWnd* child);
    void OnChildDestroyed(CMDIChildWnd* child);
    void OnChildActivated(CMDIChildWnd* child);

protected:
    void CreateClientArea() override;
    // The Window menu lists the document windows below its own items.
    void OnMenuBarBuilt() override;
    // Screen rectangles of the windows that float over the client's sides (tool boxes): Tile and
    // Cascade lay the document windows out beside them, so that none hides a title bar.
    virtual std::vector<RECT> GetArrangeObstacles() const { return {}; }

private:
    void RefreshWindowList();
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_activeChild = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_mdiFrame; }
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsMaximized() const;
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Creates the view of the context as this frame's pane.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    void OnClose() override;
    BOOL DestroyWindow() override;

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
    void CreateClientArea() override {}

private:
    CMDIFrameWnd* m_mdiFrame = nullptr;
};
