// Every edition, started as the program starts it: each command its menus, its tool bar, its
// tool boxes (a button's own command and the settings command of a right click alike) and its
// top information area offer reaches a handler somewhere along the frame's routing, so no item the user can reach does
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/ui/doctemplate.h"
#include "platform/ui/menu.h"
#include "shell/kvproginfo.h"
#include "shell/tooltables.h"
#include "tests/app/programframe_fixture.h"

namespace {

// Left out of this program, as its README says: the Help commands need a help file, and the
// program-switching commands start other programs of the family.
constexpr UINT kLeftOut[] = {
    57667, 57668, 57669, 57670, 57671,                                           // Help, What's This?
    33316, 33317, 33318, 33319, 33329, 33386,   // switch to another edition
    33709, 33711, 33713, 33720,                 // switch to a partner program
    33794, 33795, 33796, 33797, 33798, 33799, 33800, 33801, 33802, 33803,
};

bool Excused(UINT id)
{
    return std::find(std::begin(kLeftOut), std::end(kLeftOut), id) != std::end(kLeftOut);
}

void CollectMenu(const CMenu& menu, const std::string& path, std::map<UINT, std::string>& offered)
{
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            CollectMenu(*sub, path + text.c_str() + "/", offered);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        if (id != 0 && id != 0xFFFFFFFFu) offered.emplace(id, "menu " + path + text.c_str());
    }
}

class EditionCommands : public ::testing::TestWithParam<int> {};

TEST_P(EditionCommands, EveryOfferedCommandHasAHandler)
{
    auto app = std::make_unique<ProgramApp>(GetParam());
    app->SetCommandLine(std::vector<CString>{});
    ASSERT_TRUE(app->InitInstance());
    ProcessEvents();
    CProgramFrame& frame = app->Frame();
    ASSERT_NE(app->Drawing(), nullptr);
    ASSERT_EQ(app->Profile.Edition, GetParam());

    std::map<UINT, std::string> offered;
    ASSERT_NE(frame.GetMenu(), nullptr);
    CollectMenu(*frame.GetMenu(), "", offered);
    for (int i = 0; i < frame.ToolBar().GetCount(); ++i)
        if (const UINT id = frame.ToolBar().GetItemID(i); id != 0) offered.emplace(id, "tool bar");
    for (int box = 0; box < kToolBoxCount; ++box) {
        CKVTools& tools = frame.Box(box);
        if (!tools.IsWindow()) continue;
        CKVToolTableHeader header;
        std::vector<CKVToolGroup> groups;
        ASSERT_TRUE(ParseToolTable(tools.GetTable(), header, groups)) << box;
        for (const CKVToolGroup& group : groups) {
            for (const CKVToolEntry& tool : group.tools) {
                const int id = tool.command;
                if (id == kToolBlank || id == kToolEmpty) continue;
                if (!frame.IsCommandAllowed(id) || !frame.IsCommandInEdition(id) || !frame.MapCommandId(id)) continue;
                offered.emplace(static_cast<UINT>(id), "tool box " + std::to_string(box));
                if (tool.option != kToolNoOption && tool.option != kToolBlank && tool.option != 0)
                    offered.emplace(static_cast<UINT>(tool.option),
                                    "tool box " + std::to_string(box) + " settings of " + std::to_string(id));
            }
        }
    }
    // The top area's buttons are commands of the frame too.
    for (UINT id : {kTopLayerButton, kTopLineButton, kTopLineColourButton, kTopFillButton, kTopFillColourButton, kTopLockFill,
                    kTopApply, kTopPadSize, kTopTrackWidth, kTopChangePads, kTopChangeTracks, kTopChangeLayer, kTopChangeLine,
                    kTopChangeFill, kTopChangeDrawing, kTopChangeText, kTopChangeDim, kTopAdvanced, kTopEntryType})
        if (frame.TopArea().Control(id) != nullptr) offered.emplace(id, "top area");
    ASSERT_FALSE(offered.empty());

    CFrameWnd* child = frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    ASSERT_NE(doc, nullptr);
    const auto handled = [&](UINT id) {
        const CCmdTarget* targets[] = {view, doc, doc->GetDocTemplate(), child, &frame, app.get()};
        return std::any_of(std::begin(targets), std::end(targets),
                           [id](const CCmdTarget* t) { return t != nullptr && t->HasCommandHandler(id); });
    };
    std::ostringstream missing;
    for (const auto& [id, where] : offered)
        if (!Excused(id) && !handled(id)) missing << "\n  " << id << " (" << where << ")";
    EXPECT_EQ(missing.str(), "") << "edition " << GetParam() << ": offered without a handler";
}

INSTANTIATE_TEST_SUITE_P(AllEditions, EditionCommands, ::testing::Range(0, kEditionCount));

}  // namespace
