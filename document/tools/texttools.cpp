#include "document/tools/texttools.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/txtindlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/core/opentooldialog.h"
#include "document/tools/shapetoolids.h"
#include "document/settings/drawvar.h"
#include "foundation/intersectparams.h"
#include "foundation/promptids.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/freeline.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "shell/commandids.h"
#include "text/text.h"
#include "text/textenvironment.h"

namespace {

enum TextPrompt : int {
    kPromptLocateTextStart = 332,     // "Locate start position for text"
    kPromptLocateBoxFirst = 333,      // "Locate first corner of text box"
    kPromptLocateBoxSecond = 334,     // "Locate second corner of text box"
    kPromptLocateBoxThird = 335,      // "Locate third corner of text box"
    kPromptLocateTextPath = 336,      // "Locate path for text (on side for text)"
};
enum TextToolMessage : int {
    kMessageNoTextForPath = 1077,     // "No suitable text selected for fitting to a path!"
};

constexpr int kRubberFree = 1;
constexpr int kRubberBaseEdge = 3;
// How finely a path is walked to find its direction where the user clicked.
constexpr int kDirectionSamples = 720;

// The placement kinds Text Entry hands on to the text settings.
constexpr int kPlacementLinear = kTextLinear;
constexpr int kPlacementBox = kTextEnveloped;
constexpr int kPlacementPath = kTextOnPath;
constexpr int kPlacementArea = 3;

// The text settings commands and the template each one edits.
CText* TemplateOfSettings(CDrawVar& v, int settingsId)
{
    switch (settingsId) {
    case kSettingsText: return &v.m_text;
    case kSettingsTextBox: return &v.m_boxText;
    case kSettingsTextAlongPath: return &v.m_pathText;
    case kSettingsEnvelopeText: return &v.m_envelopeText;
    case kSettingsBoardText:
    case kSettingsBoardTextMenu: return &v.m_boardText;
    default: return nullptr;
    }
}

int PlacementOfSettings(int settingsId)
{
    switch (settingsId) {
    case kSettingsTextBox: return kPlacementBox;
    case kSettingsTextAlongPath: return kPlacementPath;
    case kSettingsEnvelopeText: return kPlacementArea;
    default: return kPlacementLinear;
    }
}

// A shape a text can follow: one with a length, and not a text itself.
bool CanCarryText(const CShape& shape)
{
    return !shape.IsKindOf(RUNTIME_CLASS(CText)) && shape.GetLength() != kNoLength && shape.GetLength() > 0.0;
}

// The direction (radians) of a path at the point of it nearest to the given one; false when
// the path cannot say.
bool DirectionNear(CShape& path, const CDPoint& onPath, CIntersectParams* params, double* angle)
{
    const double length = path.GetLength();
    if (length == kNoLength || length <= 0.0)
        return false;
    double best = -1.0;
    for (int i = 0; i <= kDirectionSamples; ++i) {
        CDPoint p;
        double a = 0.0;
        if (!path.PointAtDistance(length * i / kDirectionSamples, &p, &a, params))
            continue;
        const double d = std::hypot(p.x - onPath.x, p.y - onPath.y);
        if (best < 0.0 || d < best) {
            best = d;
            *angle = a;
        }
    }
    return best >= 0.0;
}

// The characters stand on the left of the path's direction: a click on its other side turns
// the path round inside the text.
void TurnTowardsClick(CToolContext& ctx, CShape& guide, const CDPoint& click)
{
    CDPoint onPath;
    double reach = DBL_MAX;
    double angle = 0.0;
    if (!guide.NearestPoint(click, &onPath, &reach, &ctx.Intersections()))
        return;
    if (std::hypot(onPath.x - click.x, onPath.y - click.y) <= kPointTolerance ||
        !DirectionNear(guide, onPath, &ctx.Intersections(), &angle))
        return;
    const double side = std::cos(angle) * (click.y - onPath.y) - std::sin(angle) * (click.x - onPath.x);
    if (side < 0.0)
        guide.ReverseDirection(0);
}

// The text joins the drawing on the layer picked for it in Text Entry.
void AddText(CToolContext& ctx, std::unique_ptr<CText> text)
{
    const int layer = text->GetLayer();
    ctx.AddShapeOnLayer(text.release(), layer);
}

}  // namespace

namespace {

// The text fill settings a text dialog shows and takes back: the thick line width, the
// remembered fill of each kind (solid, hatch, graduated, texture, pattern) and the fill
// dialog's width.
void ExchangeTextFills(CDrawVar& v, bool apply, double& lineWidth,
                       std::array<CShapeBrush, kRememberedBrushCount>& brushes, double& fillValue)
{
    const std::array<CShapeBrush*, kRememberedBrushCount> kept = {
        &v.m_textBrush, &v.m_textHatchBrush, &v.m_textGradBrush, &v.m_textTextureBrush, &v.m_textPatternBrush};
    if (apply) {
        v.m_textThickWidth = lineWidth;
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i]->CopyFrom(brushes[i]);
        v.m_textFillDlgWidth = fillValue;
        return;
    }
    lineWidth = v.m_textThickWidth;
    for (size_t i = 0; i < kept.size(); ++i)
        brushes[i] = *kept[i];
    fillValue = v.m_textFillDlgWidth;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text Entry for the tools

bool CTextTools::RunTextEntry(CToolContext& ctx, const CText& source, int placementKind, const CDPoint* insertion,
                              CText& result)
{
    CTxtInDlg dlg;
    dlg.m_text.CopyFrom(source);
    dlg.m_text.SetLayer(ctx.CurrentLayer(), nullptr);
    if (insertion)
        dlg.m_text.m_insertion = *insertion;
    dlg.m_placementKind = placementKind;
    CDrawVar& v = ctx.Variables();
    CPropertyDialogValues values;
    ctx.DialogValues(values);
    values.layerScheme = LayerProfile().layerScheme;
    values.makeLayersAsDrawing = LayerProfile().makeLayersAsDrawing;
    values.hasFillSettings = TRUE;
    ExchangeTextFills(v, false, values.lineWidth, values.brushes, values.fillValue);
    dlg.TakeValues(values);
    if (ctx.RunModal(dlg) != IDOK)
        return false;
    dlg.GiveValues(values);
    ExchangeTextFills(v, true, values.lineWidth, values.brushes, values.fillValue);
    result.CopyFrom(dlg.m_text);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Linear text and board text

namespace {

// The step that waits for the first click: a cancel ends the tool. True when the event is the
// click.
bool ClickOrEnd(CToolContext& ctx)
{
    if (ctx.Event() == kEventCancel) {
        ctx.SetStep(kFinishedStep);
        ctx.EndTool();
        return false;
    }
    return ctx.Event() == kEventLeftDown;
}

} // namespace

void CTextTools::StartPlaceText(CToolContext& ctx)
{
    // A full drawing has ended the tool already.
    if (ctx.DrawingIsFull())
        return;
    ctx.EndOperation(true);
    ctx.SetStep(0);
    const CDPoint from = ctx.ReferencePoint();
    ctx.SetToolPoint(0, from);
    ctx.NextStepFrom(from, kPromptLocateTextStart, kRubberFree);
}

void CTextTools::OnPlaceText(CToolContext& ctx, bool board)
{
    switch (ctx.Step()) {
    case 0:
        StartPlaceText(ctx);
        return;
    case 1:
        if (!ClickOrEnd(ctx))
            return;
        break;
    default:
        return;
    }
    const CDPoint start = ctx.Point();
    ctx.SetToolPoint(0, start);
    ctx.SetPrompt(IDS_EMPTY_PROMPT);
    CDrawVar& v = ctx.Variables();
    CText& templ = board ? v.m_boardText : v.m_text;
    auto text = std::make_unique<CText>();
    if (RunTextEntry(ctx, templ, kPlacementLinear, &start, *text)) {
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        templ.CopyLayoutAndStyle(*text, FALSE);
        ctx.UpdateViewsNow();
        text->Recalc();
        AddText(ctx, std::move(text));
        ctx.EndWait();
    }
    StartPlaceText(ctx);
}

// ---------------------------------------------------------------------------------------------
// Text by box

void CTextTools::RestartTextBox(CToolContext& ctx)
{
    ctx.ClearGhosts();
    if (ctx.DrawingIsFull())
        return;
    ctx.EndOperation(true);
    ctx.SetStep(0);
    ctx.NextStep(kPromptLocateBoxFirst, kRubberFree);
}

void CTextTools::OnDrawTextBox(CToolContext& ctx)
{
    const int event = ctx.Event();
    switch (ctx.Step()) {
    case 0:
        RestartTextBox(ctx);
        return;
    case 1:
        if (ClickOrEnd(ctx)) {
            m_corners[0] = ctx.Point();
            ctx.SetToolPoint(0, m_corners[0]);
            ctx.NextStepFrom(m_corners[0], kPromptLocateBoxSecond, kRubberBaseEdge);
        }
        return;
    case 2:
        if (event == kEventCancel) {
            RestartTextBox(ctx);
        } else if (event == kEventLeftDown) {
            m_corners[1] = ctx.Point();
            ctx.SetToolPoint(1, m_corners[1]);
            // The box stands on the base edge and follows the pointer to the third corner,
            // beside the guide square to the edge through the second corner.
            const CShapePen plain;
            const CShapeBrush none;
            const int layer = ctx.CurrentLayer();
            CLine edge(m_corners[0], m_corners[1], &plain, &none, layer);
            auto* box = new CPolyCurve(plain, none, layer);
            box->SetLine(m_corners[0], m_corners[1]);
            ctx.SetGhost(0, box);
            auto guide = std::make_unique<CFreeLine>(layer);
            // Two corners at one place have no edge to stand square on.
            if (edge.MakeLineToNearest(m_corners[1], guide.get(), nullptr, &ctx.Intersections()))
                ctx.SetGhost(1, guide.release());
            ctx.ChooseGhost(0);
            ctx.NextStepFrom(m_corners[1], kPromptLocateBoxThird, kRubberParallelogramCorner);
        }
        return;
    case 3:
        if (event == kEventCancel) {
            RestartTextBox(ctx);
            return;
        }
        if (event != kEventLeftDown)
            return;
        break;
    default:
        return;
    }
    m_corners[2] = ctx.Point();
    ctx.SetToolPoint(2, m_corners[2]);
    ctx.ClearGhosts();
    CDrawVar& v = ctx.Variables();
    auto text = std::make_unique<CText>();
    if (RunTextEntry(ctx, v.m_boxText, kPlacementBox, nullptr, *text)) {
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        v.m_boxText.CopyLayoutAndStyle(*text, FALSE);
        ctx.UpdateViewsNow();
        // A text that cannot be fitted into the box is dropped without a word.
        if (text->FitIntoBox(m_corners[0], m_corners[1], m_corners[2])) {
            text->Recalc();
            AddText(ctx, std::move(text));
        }
        ctx.EndWait();
    }
    RestartTextBox(ctx);
}

// ---------------------------------------------------------------------------------------------
// Text along a path

void CTextTools::OnPlaceTextAlongPath(CToolContext& ctx, bool fit)
{
    const int event = ctx.Event();
    CShapeList& selection = ctx.Selection();
    if (ctx.Step() == 0) {
        // A full drawing has ended the tool already.
        if (ctx.DrawingIsFull())
            return;
        if (fit) {
            CShape* selected = nullptr;
            if (selection.GetCount() == 1) {
                POSITION pos = selection.GetHeadPosition();
                selected = selection.GetNextShape(pos);
            }
            const auto* text = dynamic_cast<CText*>(selected);
            if (!text || text->IsEnveloped()) {
                if (event != kEventLeaveTool)
                    ctx.ErrorBox(kMessageNoTextForPath);
                ctx.SetStep(kFinishedStep);
                ctx.EndTool();
                return;
            }
        }
        ctx.EndOperation(!fit);
        ctx.SetStep(0);
        ctx.NextStep(kPromptLocateTextPath, kRubberFree);
        return;
    }
    if (ctx.Step() != 1)
        return;
    if (event == kEventCancel) {
        ctx.SetStep(kFinishedStep);
        ctx.EndTool();
        return;
    }
    if (event != kEventLeftDown)
        return;
    ctx.ForgetPicks();
    CShape* path = ctx.PickShape(CanCarryText);
    if (!path) {
        ctx.SetPrompt(IDS_EMPTY_PROMPT);
        return;
    }
    const CDPoint click = ctx.Point();

    CText* selected = nullptr;
    if (fit) {
        POSITION pos = selection.GetHeadPosition();
        selected = pos ? dynamic_cast<CText*>(selection.GetNextShape(pos)) : nullptr;
        // The text to fit has gone from the selection meanwhile: nothing is left to do.
        if (!selected) {
            ctx.ForgetPicks();
            ctx.SetStep(kFinishedStep);
            ctx.EndTool();
            return;
        }
    }
    CDrawVar& v = ctx.Variables();
    const CText& source = fit ? *selected : static_cast<const CText&>(v.m_pathText);
    auto text = std::make_unique<CText>();
    if (!RunTextEntry(ctx, source, kPlacementPath, nullptr, *text)) {
        ctx.ForgetPicks();
        ctx.SetStep(0);
        OnPlaceTextAlongPath(ctx, fit);
        return;
    }
    if (!fit)
        v.m_pathText.CopyLayoutAndStyle(*text, FALSE);

    auto* guide = static_cast<CShape*>(path->Duplicate());
    if (!guide) {
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.UpdateViewsNow();
    TurnTowardsClick(ctx, *guide, click);
    text->SetPath(guide);
    text->m_kind = kTextOnPath;
    text->Recalc();
    ctx.ForgetPicks();
    if (!fit) {
        AddText(ctx, std::move(text));
        ctx.EndWait();
        ctx.SetStep(0);
        OnPlaceTextAlongPath(ctx, fit);
        return;
    }
    ctx.ReplaceShape(selected, text.release());
    ctx.EndWait();
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
}

// ---------------------------------------------------------------------------------------------
// The text settings of the text tools

bool CTextTools::IsTextSettingsId(int settingsId)
{
    switch (settingsId) {
    case kSettingsText:
    case kSettingsTextBox:
    case kSettingsTextAlongPath:
    case kSettingsEnvelopeText:
    case kSettingsBoardText:
    case kSettingsBoardTextMenu: return true;
    default: return false;
    }
}

void CTextTools::ExchangeText(CToolContext& ctx, int settingsId, CTextDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    CText* templ = TemplateOfSettings(v, settingsId);
    if (!templ)
        return;
    if (apply) {
        templ->CopyLayoutAndStyle(dlg.m_text, FALSE);
        ExchangeTextFills(v, true, dlg.m_lineWidth, dlg.m_brushes, dlg.m_fillValue);
        return;
    }
    CPropertyDialogValues drawing;
    ctx.DialogValues(drawing);
    dlg.m_text.CopyLayoutAndStyle(*templ, FALSE);
    dlg.m_text.SetLayer(ctx.CurrentLayer(), nullptr);
    ExchangeTextFills(v, false, dlg.m_lineWidth, dlg.m_brushes, dlg.m_fillValue);
    dlg.m_placementKind = PlacementOfSettings(settingsId);
    dlg.m_origin = drawing.origin;
    dlg.m_lineTypes = drawing.lineTypes;
    dlg.Units = drawing.units;
}

int CTextTools::ShowTextSettings(CToolContext& ctx, int settingsId)
{
    const int templateId = TextEnvironment().textDialogId ? TextEnvironment().textDialogId
                                                          : static_cast<int>(kTemplateTextSettings);
    CTextDlg dlg(templateId);
    ExchangeText(ctx, settingsId, dlg, false);
    const int result = ctx.RunModal(dlg);
    if (result != IDOK)
        return result;
    ExchangeText(ctx, settingsId, dlg, true);
    return kToolDialogApplied;
}
