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

// Matches by exact id, so 57667 is excused while a neighbour such as 57666 is not. The list is
// short and unsorted, hence a plain linear search. Only the first suite asks this; the menu
// placement test further down starts from its own table instead.
bool Excused(UINT id)
{
    return std::find(std::begin(kLeftOut), std::end(kLeftOut), id) != std::end(kLeftOut);
}

// Walks the menu depth first. A popup adds only its label to the path, and a command is recorded
// with the whole path as its origin: "Open" inside "File" becomes "menu File/Open". Labels go in
// as the menu holds them, key marks included, because they are only printed in a failure message
// and not compared.
void CollectMenu(const CMenu& menu, const std::string& path, std::map<UINT, std::string>& offered)
{
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
        CString text;
        // The flag makes the first argument a position. Without it the index would be taken for a
        // command id and the wrong text, or none, would come back.
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        // Popups have to be dealt with before the id is read, since an entry that opens a submenu
        // has no command id of its own.
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            CollectMenu(*sub, path + text.c_str() + "/", offered);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        // Zero is what a separator yields and 0xFFFFFFFF is the answer for an entry with no
        // command id, so neither is an offer. The emplace keeps an existing entry, so a command
        // seen twice is reported under the first place it was found.
        if (id != 0 && id != 0xFFFFFFFFu) offered.emplace(id, "menu " + path + text.c_str());
    }
}

// The parameter is the edition number, handed straight to the program object, so each edition gets
// a freshly started program.
class EditionCommands : public ::testing::TestWithParam<int> {};

TEST_P(EditionCommands, EveryOfferedCommandHasAHandler)
{
    // Owned by a smart pointer so the program is torn down even when one of the assertions below
    // returns early from the test.
    auto app = std::make_unique<ProgramApp>(GetParam());
    app->SetCommandLine(std::vector<CString>{});
    ASSERT_TRUE(app->InitInstance());
    // Lets window work still queued from the start run before the frame, its bars and its boxes
    // are inspected.
    ProcessEvents();
    CProgramFrame& frame = app->Frame();
    // The routing checked below needs a view and a document, so a start that opens no drawing ends
    // the test here.
    ASSERT_NE(app->Drawing(), nullptr);
    // Confirms that the requested edition really took effect; otherwise the result would be
    // reported against the wrong edition.
    ASSERT_EQ(app->Profile.Edition, GetParam());

    // Keyed by id, so a command offered in several places is checked once. The sources are read in
    // the order menu, tool bar, tool boxes, top area, and the earliest one names the command in
    // the report.
    std::map<UINT, std::string> offered;
    ASSERT_NE(frame.GetMenu(), nullptr);
    CollectMenu(*frame.GetMenu(), "", offered);
    for (int i = 0; i < frame.ToolBar().GetCount(); ++i)
        if (const UINT id = frame.ToolBar().GetItemID(i); id != 0) offered.emplace(id, "tool bar");
    for (int box = 0; box < kToolBoxCount; ++box) {
        CKVTools& tools = frame.Box(box);
        // A tool box without a window shows the user nothing, so its table is not read.
        if (!tools.IsWindow()) continue;
        CKVToolTableHeader header;
        std::vector<CKVToolGroup> groups;
        // The groups can only be relied on if the table parses, so a failure stops the test and
        // names the box. The header has to be passed in but is not used afterwards.
        ASSERT_TRUE(ParseToolTable(tools.GetTable(), header, groups)) << box;
        for (const CKVToolGroup& group : groups) {
            for (const CKVToolEntry& tool : group.tools) {
                const int id = tool.command;
                // These two marker values stand in the command field of entries that carry no
                // command. They are compared as int, before the cast to UINT below.
                if (id == kToolBlank || id == kToolEmpty) continue;
                // A tool counts as offered only if it passes all three checks. The mapped id is
                // merely tested for being nonzero; what gets recorded is the tool's own id. A tool
                // dropped here takes its settings command with it.
                if (!frame.IsCommandAllowed(id) || !frame.IsCommandInEdition(id) || !frame.MapCommandId(id)) continue;
                offered.emplace(static_cast<UINT>(id), "tool box " + std::to_string(box));
                // The settings command is optional, and three values mean there is none. Its
                // report text names the tool it belongs to, because a settings id alone would not
                // show which button leads to it.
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
    // Guards against an empty pass: with nothing collected, the list of missing handlers would be
    // empty too and the test would succeed without checking anything.
    ASSERT_FALSE(offered.empty());

    CFrameWnd* child = frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    // A missing view gives a null document, so the one assertion below covers both. It must come
    // before the target list, which calls through the document.
    CDocument* doc = view ? view->GetDocument() : nullptr;
    ASSERT_NE(doc, nullptr);
    // Asks the objects of the routing chain, from the view outward to the application, whether one
    // of them has a handler. Nothing is executed, so commands that open dialogs or close the
    // drawing can be asked about as well. The document template may be null and is then passed
    // over.
    const auto handled = [&](UINT id) {
        const CCmdTarget* targets[] = {view, doc, doc->GetDocTemplate(), child, &frame, app.get()};
        return std::any_of(std::begin(targets), std::end(targets),
                           [id](const CCmdTarget* t) { return t != nullptr && t->HasCommandHandler(id); });
    };
    std::ostringstream missing;
    // Failures are gathered rather than asserted one by one, so a single run lists every unhandled
    // command of the edition with the place that offers it.
    for (const auto& [id, where] : offered)
        if (!Excused(id) && !handled(id)) missing << "\n  " << id << " (" << where << ")";
    EXPECT_EQ(missing.str(), "") << "edition " << GetParam() << ": offered without a handler";
}

// The upper bound of Range is exclusive: with a count of 3, the editions tested would be 0, 1 and
// 2.
INSTANTIATE_TEST_SUITE_P(AllEditions, EditionCommands, ::testing::Range(0, kEditionCount));

}  // namespace

namespace {

// Each command the program places on a menu, with the popup it belongs in.
struct MenuPlace {
    UINT id;
    // Popup labels joined by slashes, in the form PathStep produces: no key marks, no trailing
    // dots. The comparison is exact, case included. A slash inside a label looks the same as a
    // step between popups, so "Edit/PCB/Drawing Conversion" matches either nesting.
    const char* popup;
};

// A row is a demand only in editions that keep the command and have a handler for it; other rows
// are passed over. A command that is not listed here is not checked for its place, so a new menu
// command needs a row of its own. Row order affects only the order of the report.
constexpr MenuPlace kMenuPlaces[] = {
    // File
    {32769, "File"}, {32770, "File"}, {33280, "File"}, {33447, "File"}, {33446, "File"}, {33586, "File"},
    {33593, "File"}, {57603, "File"}, {57604, "File"}, {57607, "File"}, {33718, "File"}, {33087, "File"},
    {33156, "File"}, {33199, "File"}, {33441, "File"}, {33282, "File"}, {33613, "File"}, {33617, "File"},
    // Edit
    {57643, "Edit"}, {57644, "Edit"}, {57635, "Edit"}, {57634, "Edit"}, {57637, "Edit"}, {33635, "Edit"},
    {33208, "Edit"}, {33210, "Edit"}, {33234, "Edit"}, {33235, "Edit"}, {33354, "Edit"}, {33218, "Edit"},
    {33616, "Edit"}, {33667, "Edit"}, {33649, "Edit"}, {33663, "Edit"}, {33564, "Edit"}, {33262, "Edit"},
    {33242, "Edit"}, {33245, "Edit"}, {33594, "Edit"}, {33599, "Edit"}, {33601, "Edit"}, {33641, "Edit"},
    {33025, "Edit"},
    {33160, "Edit/Select"}, {33547, "Edit/Select"}, {33549, "Edit/Select"}, {33595, "Edit/Select"},
    {33057, "Edit/Delete"}, {33185, "Edit/Delete"}, {33058, "Edit/Delete"}, {33544, "Edit/Delete"},
    {33550, "Edit/Delete"}, {33209, "Edit/Delete"}, {32786, "Edit/Delete"},
    {33236, "Edit/Order"}, {33237, "Edit/Order"}, {33238, "Edit/Order"}, {33239, "Edit/Order"},
    {33241, "Edit/Order"},
    {33526, "Edit/Clip"}, {33553, "Edit/Clip"}, {33554, "Edit/Clip"}, {33562, "Edit/Clip"},
    {33743, "Edit/Clip"}, {33744, "Edit/Clip"}, {33745, "Edit/Clip"}, {33746, "Edit/Clip"},
    {33864, "Edit/Clip"},
    {33351, "Edit/Path Conversion"}, {33352, "Edit/Path Conversion"},
    {33267, "Edit/Normalise Text"}, {33268, "Edit/Normalise Text"}, {33269, "Edit/Normalise Text"},
    {33830, "Edit/PCB/Drawing Conversion"}, {33832, "Edit/PCB/Drawing Conversion"},
    {33835, "Edit/PCB/Drawing Conversion"}, {33837, "Edit/PCB/Drawing Conversion"},
    {33026, "Edit/Attributes"}, {33271, "Edit/Attributes"}, {33027, "Edit/Attributes"},
    {33272, "Edit/Attributes"}, {33581, "Edit/Attributes"}, {33450, "Edit/Attributes"},
    {33887, "Edit/Attributes"}, {33888, "Edit/Attributes"}, {33889, "Edit/Attributes"},
    {33890, "Edit/Attributes"}, {33891, "Edit/Attributes"}, {33892, "Edit/Attributes"},
    {33893, "Edit/Attributes"},
    {33255, "Edit/Edit Mode"}, {33246, "Edit/Edit Mode"}, {33249, "Edit/Edit Mode"}, {33247, "Edit/Edit Mode"},
    {33248, "Edit/Edit Mode"}, {33250, "Edit/Edit Mode"}, {33251, "Edit/Edit Mode"}, {33252, "Edit/Edit Mode"},
    {33254, "Edit/Edit Mode"}, {33253, "Edit/Edit Mode"}, {33244, "Edit/Edit Mode"}, {33434, "Edit/Edit Mode"},
    {33779, "Edit/Edit Mode"}, {33780, "Edit/Edit Mode"}, {33785, "Edit/Edit Mode"}, {33786, "Edit/Edit Mode"},
    {33787, "Edit/Edit Mode"},
    {33326, "Edit/Coordinate Origin"}, {33706, "Edit/Coordinate Origin"},
    // View
    {33694, "View"}, {33009, "View"}, {33010, "View"}, {33382, "View"}, {33011, "View"}, {33383, "View"},
    {33018, "View"}, {33092, "View"}, {33703, "View"}, {33019, "View"}, {33451, "View"},
    {33423, "View/Visible Layers"}, {33424, "View/Visible Layers"}, {33425, "View/Visible Layers"},
    {33426, "View/Visible Layers"}, {33427, "View/Visible Layers"}, {33428, "View/Visible Layers"},
    {33429, "View/Visible Layers"}, {33452, "View/Visible Layers"}, {33453, "View/Visible Layers"},
    {33845, "View/Visible Layers"}, {33846, "View/Visible Layers"},
    // Draw
    {33721, "Draw/Drawing Tools"}, {33722, "Draw/Drawing Tools"}, {33723, "Draw/Drawing Tools"},
    {33724, "Draw/Drawing Tools"}, {33725, "Draw/Drawing Tools"}, {33726, "Draw/Drawing Tools"},
    {33727, "Draw/Drawing Tools"}, {33728, "Draw/Drawing Tools"}, {33729, "Draw/Drawing Tools"},
    {33730, "Draw/Drawing Tools"}, {33882, "Draw/Drawing Tools"},
    {32800, "Draw/Lines"}, {32801, "Draw/Lines"}, {32802, "Draw/Lines"}, {33141, "Draw/Lines"},
    {32803, "Draw/Lines"}, {32804, "Draw/Lines"}, {33125, "Draw/Lines"}, {33132, "Draw/Lines"},
    {33146, "Draw/Lines"}, {32805, "Draw/Lines"}, {33130, "Draw/Lines"}, {32807, "Draw/Lines"},
    {32808, "Draw/Lines"}, {33261, "Draw/Lines"},
    {32817, "Draw/Circles"}, {32818, "Draw/Circles"}, {33116, "Draw/Circles"}, {32819, "Draw/Circles"},
    {32820, "Draw/Circles"}, {32821, "Draw/Circles"}, {33112, "Draw/Circles"}, {33107, "Draw/Circles"},
    {33147, "Draw/Circles"}, {32822, "Draw/Circles"}, {33149, "Draw/Circles"}, {32824, "Draw/Circles"},
    {33106, "Draw/Circles"}, {32823, "Draw/Circles"},
    {32841, "Draw/Arcs"}, {32840, "Draw/Arcs"}, {33114, "Draw/Arcs"}, {32833, "Draw/Arcs"}, {32834, "Draw/Arcs"},
    {32835, "Draw/Arcs"}, {33115, "Draw/Arcs"}, {33108, "Draw/Arcs"}, {33148, "Draw/Arcs"}, {32836, "Draw/Arcs"},
    {33150, "Draw/Arcs"}, {32838, "Draw/Arcs"}, {33109, "Draw/Arcs"}, {32837, "Draw/Arcs"}, {32839, "Draw/Arcs"},
    {32865, "Draw/Shapes"}, {32866, "Draw/Shapes"}, {32867, "Draw/Shapes"}, {32868, "Draw/Shapes"},
    {33348, "Draw/Shapes"}, {33347, "Draw/Shapes"}, {32870, "Draw/Shapes"}, {32871, "Draw/Shapes"},
    {32872, "Draw/Shapes"}, {32873, "Draw/Shapes"}, {32874, "Draw/Shapes"}, {33753, "Draw/Shapes"},
    {32875, "Draw/Shapes"}, {32876, "Draw/Shapes"}, {33346, "Draw/Shapes"}, {33380, "Draw/Shapes"},
    {33381, "Draw/Shapes"},
    {33122, "Draw/Curves"}, {33120, "Draw/Curves"},
    {32898, "Draw/Text"}, {33292, "Draw/Text"},
    {32916, "Draw/Dimension"}, {33227, "Draw/Dimension"}, {32917, "Draw/Dimension"}, {33228, "Draw/Dimension"},
    {32918, "Draw/Dimension"},
    {32945, "Draw/Construction Points"}, {33206, "Draw/Construction Points"},
    {32947, "Draw/Construction Points"}, {32948, "Draw/Construction Points"},
    {32950, "Draw/Construction Points"},
    {32929, "Draw"}, {33742, "Draw"}, {33852, "Draw"},
    {33212, "Draw/Contour"}, {33220, "Draw/Contour"}, {33214, "Draw/Contour"}, {33221, "Draw/Contour"},
    {33456, "Draw/Contour"},
    {32961, "Draw/Transform"}, {32962, "Draw/Transform"}, {32963, "Draw/Transform"}, {32964, "Draw/Transform"},
    {32965, "Draw/Transform"}, {32966, "Draw/Transform"}, {32968, "Draw/Transform"}, {32969, "Draw/Transform"},
    {32970, "Draw/Transform"}, {33270, "Draw/Transform"}, {33463, "Draw/Transform"},
    {32977, "Draw/3D Effects"}, {32978, "Draw/3D Effects"}, {32979, "Draw/3D Effects"},
    {32980, "Draw/3D Effects"}, {32981, "Draw/3D Effects"}, {33180, "Draw/3D Effects"},
    {33512, "Draw/Clip Paths"}, {33528, "Draw/Clip Paths"}, {33510, "Draw/Clip Paths"}, {33511, "Draw/Clip Paths"},
    {33334, "Draw/Path Segment"}, {33341, "Draw/Path Segment"}, {33332, "Draw/Path Segment"},
    {33342, "Draw/Path Segment"}, {33335, "Draw/Path Segment"}, {33343, "Draw/Path Segment"},
    {33339, "Draw/Path Segment"},
    // Bitmaps
    {33606, "Bitmaps"}, {33612, "Bitmaps"}, {33490, "Bitmaps"}, {33494, "Bitmaps"}, {33471, "Bitmaps"},
    {33468, "Bitmaps"}, {33470, "Bitmaps"}, {33487, "Bitmaps"}, {33469, "Bitmaps"}, {33479, "Bitmaps"},
    {33480, "Bitmaps"}, {33482, "Bitmaps"}, {33484, "Bitmaps"}, {33609, "Bitmaps"}, {33611, "Bitmaps"},
    {33860, "Bitmaps"}, {33861, "Bitmaps"},
    // PCB: the board's tools and settings gather here
    {33395, "PCB"}, {33396, "PCB"}, {33397, "PCB"}, {33440, "PCB"}, {33414, "PCB"}, {33390, "PCB"},
    {33755, "PCB"}, {33770, "PCB"}, {33763, "PCB"}, {33764, "PCB"}, {33766, "PCB"}, {33767, "PCB"},
    {33765, "PCB"}, {33768, "PCB"}, {33431, "PCB"}, {33293, "PCB"}, {33438, "PCB"}, {33407, "PCB"},
    {33415, "PCB"}, {33432, "PCB"}, {33435, "PCB"}, {33437, "PCB"}, {33442, "PCB"}, {33443, "PCB"},
    {33445, "PCB"},
    {33408, "PCB/Elongated Pads (Horizontal)"}, {33409, "PCB/Elongated Pads (Horizontal)"},
    {33410, "PCB/Elongated Pads (Horizontal)"}, {33411, "PCB/Elongated Pads (Vertical)"},
    {33419, "PCB/Elongated Pads (Vertical)"}, {33420, "PCB/Elongated Pads (Vertical)"},
    {33399, "PCB/Edge Connectors (Horizontal)"}, {33402, "PCB/Edge Connectors (Horizontal)"},
    {33401, "PCB/Edge Connectors (Vertical)"}, {33400, "PCB/Edge Connectors (Vertical)"},
    {33775, "PCB/Edge Connectors"}, {33776, "PCB/Edge Connectors"}, {33777, "PCB/Edge Connectors"},
    {33778, "PCB/Edge Connectors"},
    // Setup
    {33315, "Setup"}, {33155, "Setup"}, {33189, "Setup"}, {33190, "Setup"}, {33198, "Setup"}, {33849, "Setup"},
    {33358, "Setup"}, {33300, "Setup"}, {33301, "Setup"}, {33323, "Setup"}, {33633, "Setup"}, {33634, "Setup"},
    {33288, "Setup"}, {33289, "Setup"}, {33294, "Setup"}, {33296, "Setup"}, {33297, "Setup"}, {33314, "Setup/Drawing"},
    {33030, "Setup/Drawing"}, {33029, "Setup/Drawing"}, {33191, "Setup/Drawing"}, {33884, "Setup/Drawing"},
    {33089, "Setup/Drawing"}, {33091, "Setup/Drawing"}, {33094, "Setup/Drawing"}, {33303, "Setup/Drawing"},
    {33576, "Setup/Drawing"},
    {33093, "Setup/Customise"}, {33302, "Setup/Customise"}, {33102, "Setup/Customise"},
    {33373, "Setup/Customise"}, {33444, "Setup/Customise"}, {33042, "Setup/Customise"},
    {33074, "Setup/Customise"},
    // Debug, Help
    {33577, "Debug"}, {33357, "Help"},
};

// A menu text as a path step: no key marks, no key name, no trailing dots.
std::string PathStep(const CString& text)
{
    // For example, "Save &As...\tCtrl+S" becomes "Save As": the key name is cut at the tab, the
    // mark is dropped, then the dots are trimmed from the end.
    std::string s;
    for (char c : std::string(text.c_str())) {
        // The tab separates the label from its key name. Stopping here leaves the label's own dots
        // at the end of the string, where the trimming below can reach them.
        if (c == '\t') break;
        if (c != '&') s += c;
    }
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    return s;
}

// Unlike CollectMenu, this records the popup that holds a command, not the command's own label,
// and keeps every such popup, since a command may sit in more than one. Commands directly on the
// menu bar get an empty path.
void CollectPopups(const CMenu& menu, const std::string& path, std::map<UINT, std::set<std::string>>& places)
{
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            // The test for an empty path avoids a leading slash, so the steps grow as "Edit" and
            // then "Edit/Order", just as the table spells them.
            CollectPopups(*sub, path.empty() ? PathStep(text) : path + "/" + PathStep(text), places);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        // The first sighting of an id creates its set; a repeat within the same popup changes
        // nothing.
        if (id != 0 && id != 0xFFFFFFFFu) places[id].insert(path);
    }
}

class EditionMenus : public ::testing::TestWithParam<int> {};

// The reverse of the test above: every command the edition keeps and the program handles is on
// its menu, where it belongs, so nothing the program can do is out of the user's reach.
TEST_P(EditionMenus, EveryHandledCommandIsOnItsMenu)
{
    auto app = std::make_unique<ProgramApp>(GetParam());
    app->SetCommandLine(std::vector<CString>{});
    ASSERT_TRUE(app->InitInstance());
    ProcessEvents();
    CProgramFrame& frame = app->Frame();
    ASSERT_NE(frame.GetMenu(), nullptr);
    std::map<UINT, std::set<std::string>> places;
    // Only the frame's menu counts here. A command reachable solely from a tool bar or tool box is
    // still reported as missing.
    CollectPopups(*frame.GetMenu(), "", places);

    CFrameWnd* child = frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    ASSERT_NE(doc, nullptr);
    // The same chain of targets as in the first test, so both directions agree on what counts as
    // handled.
    const CCmdTarget* targets[] = {view, doc, doc->GetDocTemplate(), child, &frame, app.get()};
    std::ostringstream missing;
    for (const MenuPlace& place : kMenuPlaces) {
        const bool handled = std::any_of(std::begin(targets), std::end(targets), [&](const CCmdTarget* t) {
            return t != nullptr && t->HasCommandHandler(place.id);
        });
        // The menu owes the user nothing for a command that this edition leaves out or that no
        // target handles.
        if (!handled || !frame.IsCommandInEdition(static_cast<int>(place.id))) continue;
        const auto found = places.find(place.id);
        // Being on the menu is not enough; the popup must be the listed one. If 33155 stood only
        // under "Setup/Drawing", it would be reported as "33155 (Setup)". The end check comes
        // first because the iterator may not be dereferenced otherwise.
        if (found == places.end() || !found->second.count(place.popup))
            missing << "\n  " << place.id << " (" << place.popup << ")";
    }
    // Comparing with an empty string makes a failure print the whole list at once, each id with
    // the popup where it was expected.
    EXPECT_EQ(missing.str(), "") << "edition " << GetParam() << ": handled but not on its menu";
}

INSTANTIATE_TEST_SUITE_P(AllEditions, EditionMenus, ::testing::Range(0, kEditionCount));

}  // namespace
