// The transform commands driven as the main frame drives them: the points each takes, Replace
// against Repeat, one undo step that puts back the drawing's stored record byte for byte over
// every kind, the failure dialog's Continue and Abort, and the settings dialogs' refusals.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/pad.h"
#include "board/padconst.h"
#include "dialogs/fills/matrixdlg.h"
#include "dialogs/tools/aligndlg.h"
#include "dialogs/tools/constructionptdlg.h"
#include "dialogs/tools/transformdlg.h"
#include "dialogs/tools/transformfailuredlg.h"
#include "document/tools/alignids.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/transformids.h"
#include "fills/fillvar.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shell/invnodlg.h"
#include "tests/support/archiveio.h"
#include "text/text.h"
#include "toolfixture.h"
#include "document/tools/doctoolcontext.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);

struct KindSample {
    const char* name;
    std::function<CShape*()> make;
};

CPath* FilledSquare(const CShapeBrush& brush)
{
    auto* path = new CPath(&kPen, &brush, 0, kPathDrawing);
    path->SetToRectangle(CDRect(1, 6, 6, 1));
    path->Recalc();
    return path;
}

std::vector<KindSample> Kinds()
{
    return {
        {"line", [] { return new CLine(CDPoint(1, 2), CDPoint(8, 5), &kPen, nullptr, 0); }},
        {"arc", [] { return new CArc(CDPoint(4, 3), CDPoint(9, 3), CDPoint(1, 7), 0, &kPen, nullptr, 0, 0); }},
        {"circle", [] { return new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &kPen, nullptr, 0); }},
        {"curve", [] {
             const CDPoint p[4] = {CDPoint(1, 1), CDPoint(3, 9), CDPoint(8, -2), CDPoint(10, 4)};
             return CCurve::Make(kCurveCubic, p, kPen, CShapeBrush(), 0);
         }},
        {"poly-curve", [] {
             auto* poly = new CPolyCurve(kPen, CShapeBrush(), 0);
             const CDPointType nodes[] = {{1, 1, kNodeMoveTo}, {8, 1, kNodeLineTo}, {10, 3, kNodeCubicControl},
                                          {9, 6, kNodeCubicControl}, {6, 7, kNodeCubicEnd}, {1, 1, kNodeLineTo}};
             for (const CDPointType& n : nodes)
                 poly->InsertNodes(n.GetPoint(), n.type);
             poly->Recalc();
             return poly;
         }},
        {"path", [] {
             auto* path = new CPath(&kPen, nullptr, 0, kPathDrawing);
             path->AddSegment(new CLine(CDPoint(1, 1), CDPoint(7, 1), &kPen, nullptr, 0));
             path->AddSegment(new CArc(CDPoint(7, 3), CDPoint(7, 1), CDPoint(7, 5), 0, &kPen, nullptr, 0, 0));
             path->AddSegment(new CLine(CDPoint(7, 5), CDPoint(1, 1), &kPen, nullptr, 0));
             path->Recalc();
             return path;
         }},
        {"group", [] {
             auto* group = new CGroup();
             group->AddMember(new CLine(CDPoint(1, 2), CDPoint(8, 5), &kPen, nullptr, 0));
             group->AddMember(new CCircle(CDPoint(4, 3), CDPoint(6, 3), 0, &kPen, nullptr, 0));
             group->Recalc();
             return group;
         }},
        {"masked object", [] {
             auto* group = new CGroup();
             group->AddMember(new CLine(CDPoint(-2, -2), CDPoint(12, 12), &kPen, nullptr, 0));
             group->AddMember(new CCircle(CDPoint(5, 5), CDPoint(9, 5), 0, &kPen, nullptr, 0));
             auto* mask = new CPath(kLayerAny, kPathDrawing);
             mask->SetToRectangle(CDRect(0, 8, 8, 0));
             group->SetMask(mask);
             group->Recalc();
             return group;
         }},
        {"double line", [] {
             auto* line = new CDblLine(&kPen, nullptr, 0);
             auto* centre = new CPath(0, kPathDrawing);
             centre->AddSegment(new CLine(CDPoint(1, 2), CDPoint(8, 2), &kPen, nullptr, 0));
             centre->AddSegment(new CLine(CDPoint(8, 2), CDPoint(8, 7), &kPen, nullptr, 0));
             line->SetCentrePath(centre);
             CDblLineSettings settings;
             settings.width = settings.startCapWidth = settings.endCapWidth = 2.0;
             line->SetSettings(settings);
             line->Recalc();
             return line;
         }},
        {"3D shape", [] {
             CShapeListD sources;
             sources.AddShape(new CCircle(CDPoint(4, 3), CDPoint(6, 3), 0, &kPen, nullptr, 0));
             const CDPoint points[] = {CDPoint(0, 0), CDPoint(3, 2)};
             auto* persp = new CPersp(kPerspExtrude, points, &sources, CPerspSettings{}, kPen, 0);
             persp->Recalc();
             return persp;
         }},
        {"text", [] {
             auto* text = new CText();
             text->m_string = "Ab";
             text->m_insertion = CDPoint(2, 2);
             text->m_style.EditStyle().m_height = 5.0;
             text->SetLayer(0, nullptr);
             text->Recalc();
             return text;
         }},
        {"pad", [] {
             auto* pad = new CPad(kPadSquare, IDS_PAD_SIZE_USER, 2.0, 3.0, 0.5);
             pad->m_centre = CDPoint(3, 4);
             pad->Recalc();
             return pad;
         }},
        {"solid fill", [] { return FilledSquare(CShapeBrush(kFillSolid, RGB(0, 0, 255))); }},
        {"hatch fill", [] { return FilledSquare(CShapeBrush(kFillHatch, RGB(0, 0, 0))); }},
    };
}

// How each command is driven: its tool and settings command, and the points it is given.
struct TransformRun {
    const char* name;
    int tool;
    int settingsId;
    std::vector<CDPoint> points;   // none: one-shot through its settings dialog
};

const std::vector<TransformRun>& Transforms()
{
    static const std::vector<TransformRun> runs = {
        {"move", kToolMoveCopy, kSettingsMove, {{0, 0}, {10, 5}}},
        {"mirror", kToolMirrorImage, kSettingsMirror, {{0, 0}, {1, 1}}},
        {"rotate", kToolRotate, kSettingsRotate, {{2, 3}}},
        {"size", kToolAlterSize, kSettingsSize, {{1, 1}}},
        {"stretch", kToolStretch, kSettingsStretch, {{0, 0}, {1, 0}}},
        {"shear", kToolShear, kSettingsShear, {{0, 0}, {1, 0}}},
        {"matrix", kToolMatrixTransform, kSettingsMatrix, {}},
    };
    return runs;
}

class TransformCommandTest : public ToolDocTest {
protected:
    TransformCommandTest()
    {
        InstallUnitSettings(&unitSettings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
        CDrawVar& v = doc.m_drawVar;
        v.m_rotateAngle = 30.0;
        v.m_sizeX = 2.0;
        v.m_sizeY = 3.0;
        v.m_stretchFactor = 2.0;
        v.m_shearAngle = 30.0;
        v.m_matrix = CKVXForm(0, 1, -1, 0, 5, 0);
    }
    ~TransformCommandTest() override { InstallUnitSettings(nullptr); }

    // On a layer the drawing has, as a tool would have put it.
    CShape* AddSelected(CShape* shape)
    {
        if (doc.m_drawing.m_layers.GetCount() == 0) {
            // A command started on the empty drawing gives it its layers, as the program does.
            const int ended = frame.m_endTool;
            const int beeps = frame.m_beeps;
            Select(kToolMoveCopy, kSettingsMove);
            frame.m_messages.clear();
            frame.m_endTool = ended;
            frame.m_beeps = beeps;
        }
        shape->EnsureLayerExists(&doc.m_drawing.m_layers);
        doc.m_drawing.AddShape(shape);
        doc.Selection().AddShape(shape);
        return shape;
    }
    CLine* AddLine(CDPoint a, CDPoint b)
    {
        return static_cast<CLine*>(AddSelected(new CLine(a, b, &kPen, nullptr, 0)));
    }
    void SetRepeat(int repeat, int count)
    {
        CDrawVar& v = doc.m_drawVar;
        v.m_moveRepeat = v.m_mirrorRepeat = v.m_rotateRepeat = v.m_sizeRepeat = repeat;
        v.m_stretchRepeat = v.m_shearRepeat = v.m_matrixRepeat = repeat;
        v.m_moveCount = v.m_rotateCount = v.m_sizeCount = v.m_stretchCount = v.m_shearCount = v.m_matrixCount =
            count;
    }
    // Runs the command to one transform; the failure dialog answers failureAnswer and the
    // settings dialogs OK. The dialogs shown are recorded.
    void Run(const TransformRun& run, int failureAnswer = IDOK)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            shown.push_back(d.GetTemplateId());
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateTransformFailure) {
                reasons.push_back(drive.Text(kCtlTransformFailureReason));
                return failureAnswer;
            }
            if (d.GetTemplateId() == kInvNoTemplate) {
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            return script ? script(drive) : IDOK;
        });
        Select(run.tool, run.settingsId);
        for (const CDPoint& p : run.points)
            Click(p.x, p.y);
    }
    const TransformRun& Named(const std::string& name) const
    {
        for (const TransformRun& r : Transforms())
            if (name == r.name)
                return r;
        return Transforms().front();
    }
    // The stored records of the drawing's shapes, in drawing order (the empty slots that undo
    // keeps are never stored). The layer list is left out: choosing a tool may change the
    // current layer, which is no part of the transform.
    archiveio::Bytes DrawingBytes()
    {
        CShapeList shapes;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                shapes.AddShape(s);
        archiveio::Bytes bytes = archiveio::Store(shapes);
        shapes.RemoveAll();
        return bytes;
    }
    bool Shown(UINT templateId) const { return std::find(shown.begin(), shown.end(), templateId) != shown.end(); }
    static bool Near(const CDPoint& a, const CDPoint& b) { return a.Distance(b) < 1e-6; }

    CKVUnitSettings unitSettings;
    std::vector<UINT> shown;
    std::vector<CString> reasons;
    std::vector<CString> limits;
    std::function<int(CDialogDriver&)> script;
};

TEST_F(TransformCommandTest, EveryKindUnderEveryTransformUndoesAndRedoesByteForByte)
{
    for (const KindSample& kind : Kinds()) {
        for (const TransformRun& run : Transforms()) {
            for (int repeat : {0, 1}) {
                for (int lockFill : {0, 1}) {
                    const std::string where = std::string(kind.name) + " / " + run.name + (repeat ? " repeat" : " replace") +
                                              (lockFill ? " lock fill" : "");
                    doc.DeleteContents();
                    shown.clear();
                    doc.m_drawVar.m_lockFill = lockFill;
                    SetRepeat(repeat, 2);
                    AddSelected(new CLine(CDPoint(-5, -5), CDPoint(-3, -4), &kPen, nullptr, 0));
                    doc.Selection().RemoveAll();
                    AddSelected(kind.make());
                    const archiveio::Bytes before = DrawingBytes();
                    const size_t shapesBefore = Shapes().size();
                    Run(run);
                    const archiveio::Bytes after = DrawingBytes();
                    if (!Shown(kTemplateTransformFailure)) {
                        EXPECT_NE(after, before) << where;
                        EXPECT_EQ(Shapes().size(), shapesBefore + (repeat ? (run.tool == kToolMirrorImage ? 1u : 2u) : 0u)) << where;
                    }
                    if (after == before)
                        continue;
                    ASSERT_TRUE(doc.CanUndo()) << where;
                    doc.OnEditUndo();
                    {
                        auto b = DrawingBytes();
                        size_t k = 0;
                        while (k < b.size() && k < before.size() && b[k] == before[k]) ++k;
                        if (k != b.size() || b.size() != before.size()) {
                            fprintf(stderr, "DIFF at %zu of %zu/%zu:", k, b.size(), before.size());
                            for (size_t j = k > 8 ? k - 8 : 0; j < k + 16 && j < b.size() && j < before.size(); ++j) fprintf(stderr, " %02x/%02x", b[j], before[j]);
                            fprintf(stderr, "\n");
                        }
                    }
                    EXPECT_EQ(DrawingBytes(), before) << where;
                    doc.OnEditRedo();
                    EXPECT_EQ(DrawingBytes(), after) << where;
                }
            }
        }
    }
}

// Lock Fill on: the hatch of every transformed shape is the transform's image of the source's
// hatch (the lines laid out anew on the new shape coincide with the source's lines carried
// over). Off: the new shape takes the fill over as it stood on the page.
TEST_F(TransformCommandTest, LockFillCarriesTheHatchWithItsShapeAndOffLeavesItOnThePage)
{
    // The segments of a shape's hatch.
    auto hatch = [](const CShape* shape) {
        std::vector<std::pair<CDPoint, CDPoint>> out;
        if (const CShapeListD* lines = shape->GetFillGeometry())
            for (POSITION pos = lines->GetHeadPosition(); pos;) {
                const CShape* line = lines->GetNextShape(pos);
                CDPoint a;
                CDPoint b;
                if (line && line->GetStartPoint(&a) && line->GetEndPoint(&b))
                    out.emplace_back(a, b);
            }
        return out;
    };
    auto onSegment = [](const CDPoint& p, const std::pair<CDPoint, CDPoint>& s) {
        const double len = s.first.Distance(s.second);
        return len > 0.0 && std::fabs(p.Distance(s.first) + p.Distance(s.second) - len) < 1e-6;
    };
    CShapeBrush hatched(kFillHatch, RGB(0, 0, 0));
    hatched.EditFill()->SetSpacing(0.7);
    for (const TransformRun& run : Transforms()) {
        for (int lockFill : {0, 1}) {
            const std::string where = std::string(run.name) + (lockFill ? " lock fill" : "");
            doc.DeleteContents();
            doc.m_drawVar.m_lockFill = lockFill;
            SetRepeat(0, 1);
            CPath* square = FilledSquare(hatched);
            AddSelected(square);
            // Two unit lines from the origin show where the transform takes the plane.
            AddLine(CDPoint(0, 0), CDPoint(1, 0));
            AddLine(CDPoint(0, 0), CDPoint(0, 1));
            const std::vector<std::pair<CDPoint, CDPoint>> before = hatch(square);
            const std::unique_ptr<CFillVar> sourceFill(square->GetBrush().GetFill()->Clone());
            ASSERT_GT(before.size(), 3u) << where;
            Run(run);
            const std::vector<CPath*> paths = ShapesOf<CPath>();
            const std::vector<CLine*> axes = Lines();
            ASSERT_EQ(paths.size(), 1u) << where;
            ASSERT_EQ(axes.size(), 2u) << where;
            ASSERT_NE(paths[0], square) << where;
            const CFillVar* fill = paths[0]->GetBrush().GetFill();
            ASSERT_NE(fill, nullptr) << where;
            if (!lockFill) {
                EXPECT_TRUE(fill->IsEqual(*sourceFill)) << where;
                continue;
            }
            EXPECT_FALSE(fill->IsEqual(*sourceFill)) << where;
            CDPoint o;
            CDPoint x1;
            CDPoint y1;
            ASSERT_TRUE(axes[0]->GetStartPoint(&o) && axes[0]->GetEndPoint(&x1) && axes[1]->GetEndPoint(&y1)) << where;
            const CDPoint ex(x1.x - o.x, x1.y - o.y);
            const CDPoint ey(y1.x - o.x, y1.y - o.y);
            auto map = [&](const CDPoint& p) { return CDPoint(o.x + p.x * ex.x + p.y * ey.x, o.y + p.x * ex.y + p.y * ey.y); };
            const std::vector<std::pair<CDPoint, CDPoint>> after = hatch(paths[0]);
            ASSERT_FALSE(after.empty()) << where;
            int matched = 0;
            for (const auto& segment : before) {
                const CDPoint mid = map(CDPoint((segment.first.x + segment.second.x) / 2, (segment.first.y + segment.second.y) / 2));
                for (const auto& other : after)
                    if (onSegment(mid, other)) {
                        ++matched;
                        break;
                    }
            }
            EXPECT_EQ(matched, static_cast<int>(before.size())) << where;
        }
    }
}

TEST_F(TransformCommandTest, RepeatMakesEachCopyFromTheSourcesWithThePowerOfTheTransform)
{
    struct Case {
        const char* transform;
        int count;
        std::vector<std::pair<CDPoint, CDPoint>> copies;   // start and end of each copy
    };
    // The source is the line (1, 0)-(2, 0); rotations and sizes are about the origin.
    const std::vector<Case> cases = {
        {"move", 3, {{{11, 5}, {12, 5}}, {{21, 10}, {22, 10}}, {{31, 15}, {32, 15}}}},
        {"mirror", 3, {{{0, 1}, {0, 2}}}},
        {"size", 2, {{{2, 0}, {4, 0}}, {{4, 0}, {8, 0}}}},
        {"stretch", 2, {{{2, 0}, {4, 0}}, {{4, 0}, {8, 0}}}},
        {"matrix", 2, {{{5, 1}, {5, 2}}, {{4, 5}, {3, 5}}}},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        SetRepeat(1, c.count);
        CLine* source = AddLine(CDPoint(1, 0), CDPoint(2, 0));
        TransformRun run = Named(c.transform);
        if (run.points.size() == 1)
            run.points = {{0, 0}};
        Run(run);
        const std::vector<CLine*> lines = Lines();
        ASSERT_EQ(lines.size(), c.copies.size() + 1) << c.transform;
        EXPECT_EQ(lines[0], source);
        for (size_t i = 0; i < c.copies.size(); ++i) {
            EXPECT_TRUE(Near(lines[i + 1]->Start(), c.copies[i].first) && Near(lines[i + 1]->End(), c.copies[i].second))
                << c.transform << " copy " << i + 1 << ": " << lines[i + 1]->Start().x << "," << lines[i + 1]->Start().y
                << " " << lines[i + 1]->End().x << "," << lines[i + 1]->End().y;
        }
        EXPECT_EQ(doc.Selection().CountShapes(), 1);
        EXPECT_TRUE(doc.Selection().ContainsShape(source)) << c.transform;
    }
}

// A track on its copper layer transformed while another layer is current: the results, in place
// of the track or as copies beside it, stay on the copper layer.
TEST_F(TransformCommandTest, ResultsAndCopiesKeepTheirSourcesLayer)
{
    for (const TransformRun& transform : Transforms()) {
        for (const int repeat : {0, 1}) {
            SCOPED_TRACE(std::string(transform.name) + (repeat ? " repeat" : " replace"));
            doc.DeleteContents();
            SetRepeat(repeat, 2);
            CLine* track = AddLine(CDPoint(1, 0), CDPoint(2, 0));
            auto* copper = new CLayer("Copper", "");
            doc.m_drawing.m_layers.AddLayer(copper);
            track->SetLayer(copper->m_id, nullptr);
            auto* profile = new CLayer("Profile", "");
            doc.m_drawing.m_layers.AddLayer(profile);
            doc.m_drawing.m_layers.m_currentId = profile->m_id;
            Run(transform);
            ASSERT_NE(doc.CurrentLayer(), copper->m_id);
            const std::vector<CLine*> lines = Lines();
            ASSERT_EQ(lines.size(), repeat ? transform.name == std::string("mirror") ? 2u : 3u : 1u);
            for (const CLine* line : lines)
                EXPECT_EQ(line->GetLayer(), copper->m_id);
        }
    }
}

TEST_F(TransformCommandTest, RotateRepeatTurnsEachCopyByItsMultipleOfTheAngle)
{
    SetRepeat(1, 3);
    AddLine(CDPoint(0, 0), CDPoint(10, 0));
    Run(Named("rotate"));   // about (2, 3)
    const std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        const CDPoint d(lines[i]->End().x - lines[i]->Start().x, lines[i]->End().y - lines[i]->Start().y);
        EXPECT_NEAR(std::atan2(d.y, d.x) * 180.0 / 3.1415926535, 30.0 * i, 1e-6) << i;
    }
}

TEST_F(TransformCommandTest, ReplaceKeepsTheDrawingOrderAndSelectsTheResults)
{
    SetRepeat(0, 1);
    CLine* below = AddLine(CDPoint(0, 0), CDPoint(1, 0));
    doc.Selection().RemoveAll();
    CLine* moved = AddLine(CDPoint(0, 1), CDPoint(1, 1));
    AddLine(CDPoint(0, 2), CDPoint(1, 2));
    doc.Selection().RemoveLastShape();
    Run(Named("move"));
    const std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], below);
    EXPECT_NE(lines[1], moved);
    EXPECT_TRUE(Near(lines[1]->Start(), CDPoint(10, 6)));
    EXPECT_TRUE(Near(lines[2]->Start(), CDPoint(0, 2)));
    EXPECT_EQ(doc.Selection().CountShapes(), 1);
    EXPECT_TRUE(doc.Selection().ContainsShape(lines[1]));
    // The tool asks for the next reference point on the new selection.
    EXPECT_EQ(frame.m_prompt, kPromptLocateReferencePoint);
}

// A selection made against the drawing order: Undo puts every shape back in its own slot and
// takes every result out, Redo puts the results back, and the document closes cleanly.
TEST_F(TransformCommandTest, UndoOfAReplaceSelectedAgainstTheDrawingOrderRestoresEverySlot)
{
    struct Case {
        const char* name;
        TransformRun run;
        std::function<int(CDialogDriver&)> settings;
        double y0, y1;   // where the lines lie afterwards
    };
    const std::vector<Case> cases = {
        {"move", {"move", kToolMoveCopy, kSettingsMove, {{0, 0}, {0, -5}}}, nullptr, -5, 5},
        {"align", {"align", kToolAlign, kSettingsAlign, {}},
         [](CDialogDriver& drive) {
             drive.Click(kCtlAlignLeft);
             drive.Click(kCtlAlignToSelection);
             return IDOK;
         },
         0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        SetRepeat(0, 1);
        CLine* a = AddLine(CDPoint(0, 0), CDPoint(10, 0));
        CLine* b = AddLine(CDPoint(0, 10), CDPoint(10, 10));
        doc.Selection().RemoveAll();
        doc.Selection().AddShape(b);
        doc.Selection().AddShape(a);
        const archiveio::Bytes before = DrawingBytes();
        script = c.settings;
        Run(c.run);
        script = nullptr;
        const std::vector<CLine*> results = Lines();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_NEAR(results[0]->Start().y, c.y0, 1e-9);
        EXPECT_NEAR(results[1]->Start().y, c.y1, 1e-9);
        const archiveio::Bytes after = DrawingBytes();

        doc.OnEditUndo();
        EXPECT_EQ(Shapes(), (std::vector<CShape*>{a, b}));
        EXPECT_EQ(DrawingBytes(), before);
        doc.OnEditRedo();
        EXPECT_EQ(Lines(), results);
        EXPECT_EQ(DrawingBytes(), after);
        doc.OnEditUndo();
        EXPECT_EQ(Shapes(), (std::vector<CShape*>{a, b}));
    }
    // Closing with the undo step still held frees every shape once.
    doc.DeleteContents();
}

// "Size line thickness" scales the pen of every kind, lines as arcs, but only under a sizing
// whose two factors are exactly equal.
TEST_F(TransformCommandTest, AlterSizeScalesPensOnlyWhenAskedAndUniform)
{
    struct Case {
        double fx, fy;
        int option;
        double width;
    };
    const Case cases[] = {
        {2.0, 2.0, 1, 0.6},
        {2.0, 2.0 + 1e-12, 1, 0.3},
        {2.0, 2.0, 0, 0.3},
    };
    for (const Case& c : cases) {
        for (const KindSample& kind : {Kinds()[0], Kinds()[1]}) {
            SCOPED_TRACE(std::string(kind.name) + " option " + std::to_string(c.option) + " fy " +
                         std::to_string(c.fy));
            doc.DeleteContents();
            SetRepeat(0, 1);
            doc.m_drawVar.m_sizeX = c.fx;
            doc.m_drawVar.m_sizeY = c.fy;
            doc.m_drawVar.m_sizeOptions.m_options[0] = c.option;
            AddSelected(kind.make());
            Run(Named("size"));
            const std::vector<CShape*> shapes = Shapes();
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_NEAR(shapes[0]->GetPen().m_width, c.width, 1e-12);
        }
    }
}

// A shear repeated up to a right angle has no finite copy: that copy is refused with the
// coordinate message; Continue keeps the others, Abort keeps nothing and leaves no undo step.
TEST_F(TransformCommandTest, FailedCopiesAskOnceAndAbortLeavesTheDrawingAsItWas)
{
    for (int answer : {IDOK, IDCANCEL}) {
        doc.DeleteContents();
        reasons.clear();
        doc.m_drawVar.m_shearAngle = 45.0;
        SetRepeat(1, 4);
        AddLine(CDPoint(0, 0), CDPoint(0, 1));
        const archiveio::Bytes before = DrawingBytes();
        Run(Named("shear"), answer);
        ASSERT_EQ(reasons.size(), 1u) << answer;
        EXPECT_EQ(reasons[0], LoadStringOrMissing(IDS_COORDINATES_OVER_LIMITS));
        if (answer == IDOK) {
            EXPECT_EQ(Lines().size(), 4u);   // copies at 45, 135 and 180 degrees
            EXPECT_TRUE(doc.CanUndo());
        } else {
            EXPECT_EQ(DrawingBytes(), before);
            EXPECT_FALSE(doc.CanUndo());
            EXPECT_FALSE(doc.CanRedo());
        }
    }
}

// Replace with a shape whose result would leave the coordinate range: Continue moves the
// others and leaves that one where it was; Abort moves none.
TEST_F(TransformCommandTest, ReplaceKeepsAShapeThatGaveNoResultInItsPlace)
{
    for (int answer : {IDOK, IDCANCEL}) {
        doc.DeleteContents();
        SetRepeat(0, 1);
        doc.m_drawVar.m_sizeX = doc.m_drawVar.m_sizeY = 1000.0;
        CLine* small = AddLine(CDPoint(1, 1), CDPoint(2, 1));
        CLine* large = AddLine(CDPoint(1e5, 0), CDPoint(2e5, 0));
        const archiveio::Bytes before = DrawingBytes();
        Run(Named("size"), answer);
        // The sizing is about (1, 1): the small line grows within range, the large one cannot.
        const std::vector<CLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << answer;
        EXPECT_EQ(lines[1], large);
        if (answer == IDOK) {
            EXPECT_NE(lines[0], small);
            EXPECT_TRUE(doc.Selection().ContainsShape(large));
            doc.OnEditUndo();
            EXPECT_EQ(DrawingBytes(), before);
        } else {
            EXPECT_EQ(lines[0], small);
            EXPECT_EQ(DrawingBytes(), before);
            EXPECT_FALSE(doc.CanUndo());
        }
    }
}

// The drawing's file holds coordinates up to the coordinate range either side of the origin.
// A move that would take any kind past it is refused with the coordinate message, even after
// Continue, and changes nothing; a move that stays just inside is made, and what it made is
// stored and read back by the drawing's own reader.
TEST_F(TransformCommandTest, AMovePastTheCoordinateRangeIsRefusedForEveryKindAndJustInsideReadsBack)
{
    // Every sample lies between -2 and 12 across.
    for (const KindSample& kind : Kinds()) {
        for (const double shift : {kCoordinateRange - 0.5, kCoordinateRange - 20.0}) {
            SCOPED_TRACE(std::string(kind.name) + " by " + std::to_string(shift));
            doc.DeleteContents();
            reasons.clear();
            SetRepeat(0, 1);
            AddSelected(kind.make());
            const archiveio::Bytes before = DrawingBytes();
            Run({"move", kToolMoveCopy, kSettingsMove, {{0, 0}, {shift, 0}}});
            if (shift > kCoordinateRange - 12.0) {
                EXPECT_EQ(reasons, std::vector<CString>{LoadStringOrMissing(IDS_COORDINATES_OVER_LIMITS)});
                EXPECT_EQ(DrawingBytes(), before);
                EXPECT_FALSE(doc.CanUndo());
                continue;
            }
            EXPECT_TRUE(reasons.empty());
            const archiveio::Bytes moved = DrawingBytes();
            ASSERT_NE(moved, before);
            CShapeListD back;
            EXPECT_NO_THROW(archiveio::Load(back, moved));
            EXPECT_EQ(back.CountShapes(), 1);
        }
    }
}

// Each of the other transforms refuses a result past the range the same way: about a far centre
// or axis, or by a far matrix, a line near the origin would leave it.
TEST_F(TransformCommandTest, EveryTransformRefusesAResultPastTheCoordinateRange)
{
    const double far = kCoordinateRange * 0.6;
    CDrawVar& v = doc.m_drawVar;
    struct Case {
        TransformRun run;
        std::function<void()> set;
    } cases[] = {
        {{"mirror", kToolMirrorImage, kSettingsMirror, {{far, 0}, {far, 1}}}, [] {}},
        {{"rotate", kToolRotate, kSettingsRotate, {{far, 0}}}, [&] { v.m_rotateAngle = 180.0; }},
        {{"size", kToolAlterSize, kSettingsSize, {{-far, 0}}}, [&] { v.m_sizeX = v.m_sizeY = 3.0; }},
        {{"stretch", kToolStretch, kSettingsStretch, {{-far, 0}, {0, 0}}}, [&] { v.m_stretchFactor = 3.0; }},
        {{"matrix", kToolMatrixTransform, kSettingsMatrix, {}}, [&] { v.m_matrix = CKVXForm(1, 0, 0, 1, 2 * far, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.name);
        doc.DeleteContents();
        reasons.clear();
        SetRepeat(0, 1);
        c.set();
        AddLine(CDPoint(1, 2), CDPoint(8, 5));
        const archiveio::Bytes before = DrawingBytes();
        Run(c.run);
        EXPECT_EQ(reasons, std::vector<CString>{LoadStringOrMissing(IDS_COORDINATES_OVER_LIMITS)});
        EXPECT_EQ(DrawingBytes(), before);
        EXPECT_FALSE(doc.CanUndo());
    }
}

// The pen counts too: a short line sized up with its pen keeps its points inside the range but
// not its width, and is refused; sized without its pen it is made.
TEST_F(TransformCommandTest, APenSizedPastTheCoordinateRangeIsRefusedWithItsShape)
{
    for (const int scalePens : {1, 0}) {
        doc.DeleteContents();
        reasons.clear();
        SetRepeat(0, 1);
        doc.m_drawVar.m_sizeX = doc.m_drawVar.m_sizeY = 5e7;   // the 0.3 mm pen becomes 15 km
        doc.m_drawVar.m_sizeOptions.m_options[0] = scalePens;
        AddLine(CDPoint(0, 0), CDPoint(1e-4, 0));
        Run({"size", kToolAlterSize, kSettingsSize, {{0, 0}}});
        EXPECT_EQ(reasons.empty(), scalePens == 0) << scalePens;
        EXPECT_EQ(doc.CanUndo(), scalePens == 0 ? TRUE : FALSE) << scalePens;
    }
}

TEST_F(TransformCommandTest, RepeatWithNoCopiesLeavesNoUndoOrRedo)
{
    SetRepeat(1, 0);
    AddLine(CDPoint(0, 0), CDPoint(1, 0));
    Run(Named("move"));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(TransformCommandTest, PointsNothingSelectedCoincidentPointsAndRightClicks)
{
    // Nothing selected: the message, and the tool ends.
    Select(kToolRotate, kSettingsRotate);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kMsgNothingToTransform});
    EXPECT_EQ(frame.m_endTool, 1);

    AddLine(CDPoint(0, 0), CDPoint(1, 0));
    Select(kToolMirrorImage, kSettingsMirror);
    EXPECT_EQ(frame.m_prompt, kPromptMirrorAxisFirst);
    Click(5, 5);
    EXPECT_EQ(frame.m_prompt, kPromptMirrorAxisSecond);
    const int beeps = frame.m_beeps;
    Click(5, 5);   // on the first point: a beep, nothing else
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(frame.m_prompt, kPromptMirrorAxisSecond);
    Event(0, 0, kEventCancel);   // back to the first point
    EXPECT_EQ(frame.m_prompt, kPromptMirrorAxisFirst);
    EXPECT_EQ(frame.m_endTool, 1);
    Event(0, 0, kEventCancel);   // the tool ends
    EXPECT_EQ(frame.m_endTool, 2);
    EXPECT_EQ(Lines().size(), 1u);
}

// The settings dialogs: what each refuses, with which message or limits, and what it stores.
TEST_F(TransformCommandTest, SettingsDialogsRefuseBadValuesAndStoreGoodOnes)
{
    AddLine(CDPoint(0, 0), CDPoint(1, 0));
    struct Case {
        const char* transform;
        std::vector<std::pair<UINT, const char*>> texts;
        int mode;
        int message;          // the message of a refusal, or 0
        const char* limits;   // the limits shown by a refusal, or ""
    };
    const std::vector<Case> cases = {
        {"move", {{kCtlTransformRepeats, "0"}}, 1, 0, "1 10000"},
        {"move", {{kCtlTransformRepeats, "10001"}}, 1, 0, "1 10000"},
        {"move", {{kCtlTransformRepeats, "abc"}}, 0, 0, ""},
        {"rotate", {{kCtlRotateAngle, "x"}}, 0, kMsgInvalidAngle, ""},
        {"rotate", {{kCtlRotateAngle, "inf"}}, 0, kMsgInvalidAngle, ""},
        {"stretch", {{kCtlStretchFactor, "0"}}, 0, IDS_INVALID_VALUE, ""},
        {"stretch", {{kCtlStretchFactor, "nan"}}, 0, IDS_INVALID_VALUE, ""},
        {"stretch", {{kCtlStretchFactor, "-1"}, {kCtlStretchRepeats, "4"}}, 1, 0, ""},
        {"shear", {{kCtlShearAngle, "86"}}, 0, 0, "-85.00\u00b0 85.00\u00b0"},   // shown as angles
        {"shear", {{kCtlShearAngle, "-85"}}, 0, 0, ""},
        {"size", {{kCtlSizeX, "0.5"}, {kCtlSizeY, "-2"}, {kCtlTransformRepeats, "3.7"}}, 1, 0, ""},
        {"size", {{kCtlSizeX, "0"}}, 0, IDS_INVALID_VALUE, ""},
    };
    CScriptedAnswerer answers;
    for (const Case& c : cases) {
        answers.Clear();
        limits.clear();
        TransformRun run = Named(c.transform);
        run.points.clear();
        script = [&](CDialogDriver& drive) {
            drive.Click(c.mode ? kCtlTransformRepeat : kCtlTransformReplace);
            for (const auto& [id, text] : c.texts)
                drive.SetText(id, text);
            return IDOK;
        };
        doc.ToolState().dialogTool = run.settingsId;
        {
            CModalDialogHook hook([&](CDialog& d) -> int {
                CDialogDriver drive(d);
                if (d.GetTemplateId() == kInvNoTemplate) {
                    limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                    return IDOK;
                }
                return script(drive);
            });
            ContextOf(doc).RunSettingsDialog();
        }
        const bool refused = c.message != 0 || *c.limits != '\0';
        const std::string where = std::string(c.transform) + " " + c.texts[0].second;
        if (c.message) {
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{static_cast<UINT>(c.message)}) << where;
        }
        if (*c.limits) {
            EXPECT_EQ(limits, std::vector<CString>{c.limits}) << where;
        }
        if (!refused) {
            EXPECT_TRUE(answers.ShownIds().empty() && limits.empty()) << where;
        }
    }
    const CDrawVar& v = doc.m_drawVar;
    EXPECT_EQ(v.m_stretchFactor, -1.0);
    EXPECT_EQ(v.m_stretchCount, 4);
    EXPECT_EQ(v.m_shearAngle, -85.0);
    EXPECT_EQ(v.m_sizeX, 0.5);
    EXPECT_EQ(v.m_sizeY, -2.0);
    EXPECT_EQ(v.m_sizeCount, 3);
    EXPECT_EQ(v.m_sizeRepeat, 1);
    // Replace never read the unreadable repeats.
    EXPECT_EQ(v.m_moveRepeat, 0);
}

TEST_F(TransformCommandTest, SizeSetDefaultRestoresFactorsAndModeButKeepsTheOptions)
{
    doc.ToolState().dialogTool = kSettingsSize;
    doc.m_drawVar.m_sizeOptions.m_options[0] = 1;
    CString x;
    bool repeatsEnabled = true;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        drive.Click(kCtlTransformRepeat);
        drive.SetText(kCtlSizeX, "7");
        drive.Click(kCtlSizeSetDefault);
        x = drive.Text(kCtlSizeX);
        repeatsEnabled = drive.IsEnabled(kCtlTransformRepeats);
        return IDOK;
    });
    ContextOf(doc).RunSettingsDialog();
    EXPECT_EQ(x, "2");
    EXPECT_FALSE(repeatsEnabled);
    EXPECT_EQ(doc.m_drawVar.m_sizeX, 2.0);
    EXPECT_EQ(doc.m_drawVar.m_sizeRepeat, 0);
    EXPECT_EQ(doc.m_drawVar.m_sizeOptions.m_options[0], 1);
}

// The matrix settings read their entries with the drawing's decimal character, refuse the first
// unreadable entry and a repeat count out of range, and leave the count unread under Replace.
TEST_F(TransformCommandTest, MatrixSettingsReadTheDecimalCommaAndRefuseBadEntries)
{
    doc.m_drawSet.m_units.SetDecimalChar(',');
    CDrawVar& v = doc.m_drawVar;
    v.m_matrix.SetIdentity();
    v.m_matrixRepeat = 0;
    v.m_matrixCount = 1;
    struct Case {
        std::vector<std::pair<UINT, const char*>> texts;
        int mode;
        UINT message;         // the message of a refusal, or 0
        const char* limits;   // the limits shown by a refusal, or ""
    };
    const std::vector<Case> cases = {
        {{{kCtlMatrixM11, "1,5"}, {kCtlMatrixDy, "-2,25"}, {kCtlMatrixRepeats, ""}}, 0, 0, ""},
        {{{kCtlMatrixDx, "x"}, {kCtlMatrixM22, "x"}}, 0, IDS_INVALID_VALUE, ""},
        {{{kCtlMatrixRepeats, "0"}}, 1, 0, "1 10000"},
        {{{kCtlMatrixRepeats, "10001"}}, 1, 0, "1 10000"},
    };
    CScriptedAnswerer answers;
    for (const Case& c : cases) {
        answers.Clear();
        limits.clear();
        doc.ToolState().dialogTool = kSettingsMatrix;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            drive.Click(c.mode ? kCtlMatrixRepeat : kCtlMatrixReplace);
            for (const auto& [id, text] : c.texts)
                drive.SetText(id, text);
            return IDOK;
        });
        ContextOf(doc).RunSettingsDialog();
        const std::string where = c.texts[0].second;
        EXPECT_EQ(answers.ShownIds(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{}) << where;
        EXPECT_EQ(limits, *c.limits ? std::vector<CString>{c.limits} : std::vector<CString>{}) << where;
    }
    // Only the first case was taken; the refused ones left it as it was.
    EXPECT_EQ(v.m_matrix.m11, 1.5);
    EXPECT_EQ(v.m_matrix.m12, 0.0);
    EXPECT_EQ(v.m_matrix.dy, -2.25);
    EXPECT_EQ(v.m_matrixRepeat, 0);
    EXPECT_EQ(v.m_matrixCount, 1);
}

// Align, Match Size and Space Evenly: their settings dialog first, then the reference located
// or taken from the selection, and the results in place of the selection as one undo step.
TEST_F(TransformCommandTest, AlignMatchSizeAndSpaceEvenlyAgainstTheSelectionOrALocatedShape)
{
    struct Case {
        int tool;
        int settingsId;
        UINT type;        // the type's radio
        UINT location;    // the location's radio
        std::vector<CDPoint> clicks;
        std::vector<double> starts;   // the x of each line's start afterwards, in drawing order
    };
    // Three lines 2 mm long at x 0, 10 and 30; the first is the one a click at (1, 0) locates.
    const std::vector<Case> cases = {
        {kToolAlign, kSettingsAlign, 4539, kCtlAlignToSelection, {}, {30, 30, 30}},      // right edges
        {kToolAlign, kSettingsAlign, kCtlAlignLeft, kCtlAlignLocate, {{50, 50}, {1, 0}}, {0, 0, 0}},
        {kToolSpaceEvenly, kSettingsSpaceEvenly, kCtlSpaceLeftSides, kCtlSpaceAlongSelection, {}, {0, 15, 30}},
        {kToolMatchSize, kSettingsMatchSize, kCtlMatchWidth, kCtlMatchForemost, {}, {0, 10, 30}},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        frame.m_beeps = 0;
        AddLine(CDPoint(0, 0), CDPoint(2, 0));
        AddLine(CDPoint(10, 5), CDPoint(12, 5));
        AddLine(CDPoint(30, 10), CDPoint(32, 10));
        const archiveio::Bytes before = DrawingBytes();
        script = [&](CDialogDriver& drive) {
            drive.Click(c.type);
            drive.Click(c.location);
            return IDOK;
        };
        TransformRun run{"align", c.tool, c.settingsId, c.clicks};
        Run(run);
        // A click on nothing beeps and the command keeps waiting.
        EXPECT_EQ(frame.m_beeps, c.clicks.empty() ? 0 : 1) << c.tool;
        const std::vector<CLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(lines[i]->Start().x, c.starts[i], 1e-9) << c.tool << " line " << i;
        EXPECT_EQ(doc.Selection().CountShapes(), 3);
        if (DrawingBytes() != before) {
            doc.OnEditUndo();
            EXPECT_EQ(DrawingBytes(), before) << c.tool;
        }
    }
}

TEST_F(TransformCommandTest, AlignCommandsEndWithoutChangeOnTooFewOrARightClick)
{
    AddLine(CDPoint(0, 0), CDPoint(2, 0));
    AddLine(CDPoint(10, 5), CDPoint(12, 5));
    TransformRun space{"space", kToolSpaceEvenly, kSettingsSpaceEvenly, {}};
    Run(space);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kMsgTooFewToSpace});
    EXPECT_FALSE(Shown(kTemplateSpaceEvenly));

    const archiveio::Bytes before = DrawingBytes();
    script = [&](CDialogDriver& drive) {
        drive.Click(kCtlAlignLocate);
        return IDOK;
    };
    const int ended = frame.m_endTool;
    Run(TransformRun{"align", kToolAlign, kSettingsAlign, {}});
    EXPECT_EQ(frame.m_prompt, kPromptLocateAlignReference);
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, ended + 1);
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_FALSE(doc.CanUndo());
}

// The point tools: a point of its style at each click; rows of construction points along a
// line and dividing a circle, one undo step each; values outside the limits add nothing.
TEST_F(TransformCommandTest, PointsAtClicksAlongALineAndDividingACircle)
{
    auto points = [&] { return ShapesOf<CSinglePoint>(); };
    for (int style : {kPointStyleSingle, kPointStyleConstruction}) {
        doc.DeleteContents();
        Select(style ? kToolConstructionPoint : kToolSinglePoint, kSettingsNone);
        EXPECT_EQ(frame.m_prompt, kPromptLocatePoint);
        Click(3, 4);
        Click(5, 6);
        ASSERT_EQ(points().size(), 2u) << style;
        EXPECT_TRUE(Near(points()[1]->Point(), CDPoint(5, 6)));
        EXPECT_EQ(points()[0]->Style(), style);
    }

    doc.DeleteContents();
    doc.Selection().RemoveAll();
    doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kPen, nullptr, 0));
    doc.m_drawing.AddShape(new CCircle(CDPoint(50, 0), CDPoint(55, 0), 0, &kPen, nullptr, 0));
    doc.m_drawVar.m_ptDistDistance = 2.5;
    doc.m_drawVar.m_ptDistCount = 3;
    Select(kToolPointsAlong, kSettingsPointsAlong);
    Click(9, 0);   // measured from the end nearer the click
    std::vector<CSinglePoint*> along = points();
    ASSERT_EQ(along.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(along[i]->Point(), CDPoint(10 - 2.5 * (i + 1), 0))) << along[i]->Point().x;
    doc.OnEditUndo();
    EXPECT_TRUE(points().empty());

    // More points than the line holds: the row stops at the end, says so after a beep, and keeps
    // the points it made.
    doc.m_drawVar.m_ptDistDistance = 3;
    doc.m_drawVar.m_ptDistCount = 5;
    frame.m_messages.clear();
    const int beeps = frame.m_beeps;
    Select(kToolPointsAlong, kSettingsPointsAlong);
    Click(1, 0);
    along = points();
    ASSERT_EQ(along.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(along[i]->Point(), CDPoint(3.0 * (i + 1), 0))) << along[i]->Point().x;
    EXPECT_EQ(frame.m_messages, std::vector<int>{IDS_COORDINATES_OVER_LIMITS});
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    doc.OnEditUndo();
    // Exactly to the end is still on the line.
    doc.m_drawVar.m_ptDistDistance = 2.5;
    doc.m_drawVar.m_ptDistCount = 4;
    frame.m_messages.clear();
    Select(kToolPointsAlong, kSettingsPointsAlong);
    Click(1, 0);
    EXPECT_EQ(points().size(), 4u);
    EXPECT_TRUE(frame.m_messages.empty());
    doc.OnEditUndo();

    doc.m_drawVar.m_ptDivCount = 4;
    Select(kToolPointsDividing, kSettingsPointsDividing);
    Click(55, 0);
    const std::vector<CSinglePoint*> dividing = points();
    ASSERT_EQ(dividing.size(), 4u);
    for (const CSinglePoint* p : dividing)
        EXPECT_NEAR(p->Point().Distance(CDPoint(50, 0)), 5.0, 1e-6);
    EXPECT_NEAR(dividing[0]->Point().Distance(dividing[2]->Point()), 10.0, 1e-6);

    // Values that never came through the dialog: refused, nothing added, no hang.
    for (double divisions : {0.0, -3.0, 1e12}) {
        frame.m_messages.clear();
        doc.m_drawVar.m_ptDivCount = divisions;
        Click(55, 0);
        EXPECT_EQ(frame.m_messages, std::vector<int>{IDS_INVALID_VALUE}) << divisions;
        EXPECT_EQ(points().size(), 4u);
    }
}

// Points round an arc start from the end nearer the click and step anticlockwise on the full
// circle; round a clockwise circle they start from its radius point; a line is no arc.
TEST_F(TransformCommandTest, PointsAroundAnArcOrCircleByCoordinates)
{
    auto points = [&] { return ShapesOf<CSinglePoint>(); };
    auto onCircle = [](CDPoint c, double r, double degrees) {
        return CDPoint(c.x + r * std::cos(degrees * kPi / 180.0), c.y + r * std::sin(degrees * kPi / 180.0));
    };
    doc.DeleteContents();
    doc.Selection().RemoveAll();
    // An anticlockwise quarter arc from (5, 0) to (0, 5) about the origin.
    doc.m_drawing.AddShape(new CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), 0, &kPen, nullptr, 0, 0));
    doc.m_drawing.AddShape(new CCircle(CDPoint(50, 0), CDPoint(50, 4), 1, &kPen, nullptr, 0));
    doc.m_drawing.AddShape(new CLine(CDPoint(100, 0), CDPoint(110, 0), &kPen, nullptr, 0));
    doc.m_drawVar.m_ptAngAngle = 30.0;
    doc.m_drawVar.m_ptAngCount = 3;
    Select(kToolPointsAround, kSettingsPointsAround);
    EXPECT_EQ(frame.m_prompt, kPromptLocateArcOrCircle);
    struct Case {
        CDPoint click;
        CDPoint centre;
        double radius;
        std::vector<double> degrees;
    };
    const std::vector<Case> cases = {
        {{4.9, 0.3}, {0, 0}, 5.0, {30, 60, 90}},       // nearer the start
        {{0.3, 4.9}, {0, 0}, 5.0, {120, 150, 180}},    // nearer the end
    };
    for (const Case& c : cases) {
        Select(kToolPointsAround, kSettingsPointsAround);
        Click(c.click.x, c.click.y);
        const std::vector<CSinglePoint*> made = points();
        ASSERT_EQ(made.size(), c.degrees.size()) << c.click.x;
        for (size_t i = 0; i < c.degrees.size(); ++i) {
            EXPECT_TRUE(Near(made[i]->Point(), onCircle(c.centre, c.radius, c.degrees[i])))
                << c.degrees[i] << ": " << made[i]->Point().x << "," << made[i]->Point().y;
            EXPECT_EQ(made[i]->Style(), kPointStyleConstruction);
        }
        doc.OnEditUndo();   // the row is one step
        ASSERT_TRUE(points().empty());
    }

    doc.m_drawVar.m_ptAngAngle = 90.0;
    doc.m_drawVar.m_ptAngCount = 4;
    Select(kToolPointsAround, kSettingsPointsAround);
    Click(50, 4);
    std::vector<CSinglePoint*> round = points();
    ASSERT_EQ(round.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(round[i]->Point(), onCircle(CDPoint(50, 0), 4.0, 90.0 + 90.0 * (i + 1)))) << i;
    EXPECT_TRUE(Near(round[3]->Point(), CDPoint(50, 4)));
    doc.OnEditUndo();

    Select(kToolPointsAround, kSettingsPointsAround);
    const int beeps = frame.m_beeps;
    Click(105, 0);
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(frame.m_beeps, beeps + 1);
}

// A construction point at the crossing nearest the click within the aperture; a click whose
// aperture holds no crossing beeps and adds nothing; the tool stays for the next crossing.
TEST_F(TransformCommandTest, PointAtTheIntersectionNearestTheClick)
{
    doc.DeleteContents();
    doc.Selection().RemoveAll();
    doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 100), &kPen, nullptr, 0));
    doc.m_drawing.AddShape(new CLine(CDPoint(0, 100), CDPoint(100, 0), &kPen, nullptr, 0));
    doc.m_drawing.AddShape(new CCircle(CDPoint(50, 50), CDPoint(60, 50), 0, &kPen, nullptr, 0));
    // The smallest aperture, 5 pixels of the 1024 the records measure against without a
    // screen, so that the far cases below lie outside it.
    doc.m_drawVar.m_locate.m_apertureSetting = 1;
    Select(kToolPointAtIntersection, kSettingsNone);
    EXPECT_EQ(frame.m_prompt, kPromptLocateIntersection);
    const double r = 10.0 / std::sqrt(2.0);
    struct Case {
        CDPoint click;
        bool found;
        CDPoint at;
    };
    const std::vector<Case> cases = {
        {{51, 52}, true, {50, 50}},               // the lines' crossing
        {{58, 57}, true, {50 + r, 50 + r}},       // a line and the circle
        {{20, 22}, false, {}},                    // on a line, far from any crossing
        {{50, 75}, false, {}},                    // between the lines but beyond the aperture
    };
    for (const Case& c : cases) {
        const std::vector<CSinglePoint*> before = ShapesOf<CSinglePoint>();
        const int beeps = frame.m_beeps;
        Click(c.click.x, c.click.y);
        const std::vector<CSinglePoint*> after = ShapesOf<CSinglePoint>();
        EXPECT_EQ(frame.m_prompt, kPromptLocateIntersection);
        if (!c.found) {
            EXPECT_EQ(after.size(), before.size()) << c.click.x;
            EXPECT_EQ(frame.m_beeps, beeps + 1) << c.click.x;
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1) << c.click.x;
        EXPECT_TRUE(Near(after.back()->Point(), c.at)) << after.back()->Point().x << "," << after.back()->Point().y;
        EXPECT_EQ(after.back()->Style(), kPointStyleConstruction);
    }
    doc.OnEditUndo();
    EXPECT_EQ(ShapesOf<CSinglePoint>().size(), 1u);

    // A crossing just past the view's edge is not taken from a click inside it.
    const CDRect whole = m_view;
    m_view = CDRect(-1000, 1000, 49.8, -1000);
    const size_t placed = ShapesOf<CSinglePoint>().size();
    int beeps = frame.m_beeps;
    Select(kToolPointAtIntersection, kSettingsNone);
    Click(49.5, 50.5);
    EXPECT_EQ(ShapesOf<CSinglePoint>().size(), placed);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    m_view = whole;

    // The radial lock never moves the click off the crossing.
    doc.m_drawSet.m_radialLock = 1;
    doc.m_drawSet.m_radialLinesOnly = 0;
    doc.m_drawSet.m_radialStart = 0.0;
    doc.m_drawSet.m_radialStep = 90.0;
    doc.m_refPoint = CDPoint(0, 0);
    beeps = frame.m_beeps;
    Click(51, 52);
    ASSERT_EQ(ShapesOf<CSinglePoint>().size(), placed + 1);
    EXPECT_TRUE(Near(ShapesOf<CSinglePoint>().back()->Point(), CDPoint(50, 50)));
    EXPECT_EQ(frame.m_beeps, beeps);
}

// Every result code an object operation returns: the message it shows, each after a beep.
TEST_F(TransformCommandTest, ResultCodesShowTheirMessagesAfterABeep)
{
    const std::pair<int, int> cases[] = {
        {kResultDone, 0},
        {kResultNoMemory, IDS_NEW_OBJECT_FAILED},
        {kResultCannotApply, IDS_COORDINATES_OVER_LIMITS},
        {kResultNotSupported, IDS_TRANSFORM_UNDEFINED},
        {4, 0},
        {kResultAborted, IDS_USER_ABORTED},
        {kResultLocateFailed, IDS_LOCATION_FAILED},
        {7, 0},
    };
    for (const auto& [code, message] : cases) {
        frame.m_messages.clear();
        const int beeps = frame.m_beeps;
        doc.ReportTransformResult(code);
        EXPECT_EQ(frame.m_messages, message ? std::vector<int>{message} : std::vector<int>{}) << code;
        EXPECT_EQ(frame.m_beeps, beeps + (message ? 1 : 0)) << code;
    }
}

// The dialogs take any number (the point tools refuse counts they cannot use) and keep the
// paths choice.
TEST_F(TransformCommandTest, ConstructionPointDialogsTakeAnyNumberAndStoreThePathChoice)
{
    struct Case {
        int settingsId;
        UINT id;
        const char* text;
        bool clickWholePaths;
        const char* limits;   // of a refusal; "" when accepted
    };
    const std::vector<Case> cases = {
        {kSettingsPointsAlong, kCtlPointsCount, "0", false, ""},
        {kSettingsPointsAlong, kCtlPointsCount, "10001", false, ""},
        {kSettingsPointsDividing, kCtlPointsDivisions, "0", false, ""},
        {kSettingsPointsAround, kCtlPointsCount, "-2", false, ""},
        {kSettingsPointsDividing, kCtlPointsDivisions, "2.5", true, ""},
        {kSettingsPointsAlong, kCtlPointsDistance, "-5", true, ""},
    };
    for (const Case& c : cases) {
        limits.clear();
        doc.ToolState().dialogTool = c.settingsId;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            drive.SetText(c.id, c.text);
            if (c.clickWholePaths)
                drive.Click(859);
            return IDOK;
        });
        ContextOf(doc).RunSettingsDialog();
        if (*c.limits) {
            EXPECT_EQ(limits, std::vector<CString>{c.limits}) << c.text;
        } else {
            EXPECT_TRUE(limits.empty()) << c.text;
        }
    }
    EXPECT_EQ(doc.m_drawVar.m_ptDivCount, 2.5);
    EXPECT_EQ(doc.m_drawVar.m_ptDivPaths, 0);
    EXPECT_EQ(doc.m_drawVar.m_ptDistDistance, -5.0);
    EXPECT_EQ(doc.m_drawVar.m_ptDistPaths, 0);
}

} // namespace
