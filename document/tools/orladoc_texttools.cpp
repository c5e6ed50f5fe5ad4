// The text tools: linear and board text at a located start point, text fitted into a box of
// three corners, and text along a located path (a new text, or the selected one fitted to
// it). Each locates its points, then runs Text Entry on a copy of the tool's text template;
// a confirmed dialog changes the template, so the next text starts from the settings just used.
#include <cmath>
#include <memory>
#include <new>

#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/txtindlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "document/tools/tooldialogrun.h"
#include "shapes/core/layerprofile.h"
#include "shapes/core/shapeids.h"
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
    case kSettingsEnvelopeText: return 3;
    default: return kPlacementLinear;
    }
}

// A shape a text can follow: one with a length, and not a text itself.
bool CanCarryText(const CShape& shape)
{
    return !shape.IsKindOf(RUNTIME_CLASS(CText)) && shape.GetLength() != kNoLength && shape.GetLength() > 0.0;
}

// The direction (radians) of a path at the point of it nearest to the given one; FALSE when
// the path cannot say.
BOOL DirectionNear(CShape& path, const CDPoint& onPath, CIntersectParams* ctx, double* angle)
{
    const double length = path.GetLength();
    if (length == kNoLength || length <= 0.0)
        return FALSE;
    double best = -1.0;
    for (int i = 0; i <= kDirectionSamples; ++i) {
        CDPoint p;
        double a = 0.0;
        if (!path.PointAtDistance(length * i / kDirectionSamples, &p, &a, ctx))
            continue;
        const double d = std::hypot(p.x - onPath.x, p.y - onPath.y);
        if (best < 0.0 || d < best) {
            best = d;
            *angle = a;
        }
    }
    return best >= 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text Entry for the tools

BOOL COrlaDoc::RunTextEntry(const CText& source, int placementKind, const CDPoint* insertion, CText& result)
{
    CTxtInDlg dlg;
    dlg.m_text.CopyFrom(source);
    dlg.m_text.SetLayer(CurrentLayer(), nullptr);
    if (insertion)
        dlg.m_text.m_insertion = *insertion;
    dlg.m_placementKind = placementKind;
    CPropertyDialogValues values;
    values.layers = &m_drawing.m_layers;
    values.lineTypes = &m_drawing.m_lineTypes;
    values.units = &m_drawSet.m_units;
    values.origin = m_drawSet.m_origin;
    values.layerScheme = LayerProfile().layerScheme;
    values.makeLayersAsDrawing = LayerProfile().makeLayersAsDrawing;
    values.lineWidth = m_drawVar.m_textThickWidth;
    values.hasFillSettings = TRUE;
    values.brushes = {m_drawVar.m_textBrush, m_drawVar.m_textHatchBrush, m_drawVar.m_textGradBrush,
                      m_drawVar.m_textTextureBrush, m_drawVar.m_textPatternBrush};
    values.fillValue = m_drawVar.m_textFillDlgWidth;
    dlg.TakeValues(values);
    if (RunToolDialogModal(dlg) != IDOK)
        return FALSE;
    dlg.GiveValues(values);
    m_drawVar.m_textThickWidth = values.lineWidth;
    m_drawVar.m_textBrush.CopyFrom(values.brushes[0]);
    m_drawVar.m_textHatchBrush.CopyFrom(values.brushes[1]);
    m_drawVar.m_textGradBrush.CopyFrom(values.brushes[2]);
    m_drawVar.m_textTextureBrush.CopyFrom(values.brushes[3]);
    m_drawVar.m_textPatternBrush.CopyFrom(values.brushes[4]);
    m_drawVar.m_textFillDlgWidth = values.fillValue;
    result.CopyFrom(dlg.m_text);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Linear text and board text

void COrlaDoc::StartPlaceText()
{
    CheckObjectLimit();
    EndOperation(1, 1, 1, 1, 1);
    m_step = 0;
    m_points[0] = m_refPoint;
    NextStepFrom(0, kPromptLocateTextStart, kRubberFree, FALSE);
}

void COrlaDoc::OnPlaceText(BOOL board)
{
    const int event = ToolEvent();
    switch (m_step) {
    case 0:
        StartPlaceText();
        return;
    case 1:
        if (event == kEventCancel) {
            m_step = kFinishedStep;
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
            return;
        }
        if (event != kEventLeftDown)
            return;
        break;
    default:
        return;
    }
    m_points[0] = m_eventPoint;
    SetPrompt(IDS_EMPTY_PROMPT);
    CText& templ = board ? m_drawVar.m_boardText : m_drawVar.m_text;
    auto text = std::make_unique<CText>();
    if (RunTextEntry(templ, kPlacementLinear, &m_points[0], *text)) {
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        templ.CopyLayoutAndStyle(*text, FALSE);
        UpdateViewsNow();
        text->Recalc();
        const int layer = text->GetLayer();
        AddNewShapeOnLayer(text.release(), 1, layer);
        BeginWait(FALSE, 0, 0);
    }
    StartPlaceText();
}

// ---------------------------------------------------------------------------------------------
// Text by box

void COrlaDoc::OnDrawTextBox()
{
    const int event = ToolEvent();
    const auto restart = [this] {
        ClearGhosts();
        CheckObjectLimit();
        EndOperation(1, 1, 1, 1, 1);
        m_step = 0;
        NextStep(kPromptLocateBoxFirst, kRubberFree);
    };
    switch (m_step) {
    case 0:
        restart();
        return;
    case 1:
        if (event == kEventCancel) {
            m_step = kFinishedStep;
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
        } else if (event == kEventLeftDown) {
            m_points[0] = m_eventPoint;
            NextStepFrom(0, kPromptLocateBoxSecond, kRubberBaseEdge, FALSE);
        }
        return;
    case 2:
        if (event == kEventCancel) {
            restart();
        } else if (event == kEventLeftDown) {
            m_points[1] = m_eventPoint;
            // The base edge stays in sight while the third corner is located.
            m_editState.ghosts[0] = new CLine(m_points[0], m_points[1], &m_plainPen, &m_noBrush, CurrentLayer());
            m_editState.ghostCount = 1;
            m_editState.chosenGhost = 0;
            NextStepFrom(1, kPromptLocateBoxThird, kRubberFree, FALSE);
        }
        return;
    case 3:
        if (event == kEventCancel) {
            restart();
            return;
        }
        if (event != kEventLeftDown)
            return;
        break;
    default:
        return;
    }
    m_points[2] = m_eventPoint;
    ClearGhosts();
    auto text = std::make_unique<CText>();
    if (RunTextEntry(m_drawVar.m_boxText, kPlacementBox, nullptr, *text)) {
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        m_drawVar.m_boxText.CopyLayoutAndStyle(*text, FALSE);
        UpdateViewsNow();
        // A text that cannot be fitted into the box is dropped without a word.
        if (text->FitIntoBox(m_points[0], m_points[1], m_points[2])) {
            text->Recalc();
            const int layer = text->GetLayer();
            AddNewShapeOnLayer(text.release(), 1, layer);
        }
        BeginWait(FALSE, 0, 0);
    }
    restart();
}

// ---------------------------------------------------------------------------------------------
// Text along a path

void COrlaDoc::PlaceTextAlongPath(CDrawParams*, const CDRect&, BOOL fit)
{
    const int event = ToolEvent();
    if (m_step == 0) {
        CheckObjectLimit();
        if (fit) {
            CShape* selected = nullptr;
            if (m_selection.GetCount() == 1) {
                POSITION pos = m_selection.GetHeadPosition();
                selected = m_selection.GetNextShape(pos);
            }
            const auto* text = dynamic_cast<CText*>(selected);
            if (!text || text->IsEnveloped()) {
                if (event != kEventLeaveTool)
                    ErrorBox(kMessageNoTextForPath);
                m_step = kFinishedStep;
                if (CDocFrameLink* f = Frame())
                    f->EndCurrentTool(0);
                return;
            }
        }
        EndOperation(fit ? 0 : 1, 1, 1, 1, 1);
        m_step = 0;
        NextStep(kPromptLocateTextPath, kRubberFree);
        return;
    }
    if (m_step != 1)
        return;
    if (event == kEventCancel) {
        m_step = kFinishedStep;
        if (CDocFrameLink* f = Frame())
            f->EndCurrentTool(0);
        return;
    }
    if (event != kEventLeftDown)
        return;
    FlushRedrawList();
    if (!PickObject(m_eventPoint, CanCarryText)) {
        SetPrompt(IDS_EMPTY_PROMPT);
        return;
    }
    CShape* path = m_redrawShapes[static_cast<size_t>(m_redrawCount - 1)];

    CText* selected = nullptr;
    if (fit) {
        POSITION pos = m_selection.GetHeadPosition();
        selected = pos ? dynamic_cast<CText*>(m_selection.GetNextShape(pos)) : nullptr;
        // The text to fit has gone from the selection meanwhile: nothing is left to do.
        if (!selected) {
            FlushRedrawList();
            m_step = kFinishedStep;
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
            return;
        }
    }
    const CText& source = fit ? *selected : static_cast<const CText&>(m_drawVar.m_pathText);
    auto text = std::make_unique<CText>();
    if (!RunTextEntry(source, kPlacementPath, nullptr, *text)) {
        FlushRedrawList();
        m_step = 0;
        PlaceTextAlongPath(nullptr, CDRect(), fit);
        return;
    }
    if (!fit)
        m_drawVar.m_pathText.CopyLayoutAndStyle(*text, FALSE);

    auto* guide = static_cast<CShape*>(path->Duplicate());
    if (!guide) {
        ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    UpdateViewsNow();
    // The characters stand on the left of the path's direction: a click on its other side turns
    // the path round inside the text.
    CDPoint onPath;
    double angle = 0.0;
    if (NearestOn(guide, m_eventPoint, &onPath) &&
        std::hypot(onPath.x - m_eventPoint.x, onPath.y - m_eventPoint.y) > kPointTolerance &&
        DirectionNear(*guide, onPath, &m_intersect, &angle)) {
        const double side =
            std::cos(angle) * (m_eventPoint.y - onPath.y) - std::sin(angle) * (m_eventPoint.x - onPath.x);
        if (side < 0.0)
            guide->ReverseDirection(0);
    }
    text->SetPath(guide);
    text->m_kind = kTextOnPath;
    text->Recalc();
    FlushRedrawList();
    if (!fit) {
        const int layer = text->GetLayer();
        AddNewShapeOnLayer(text.release(), 1, layer);
        BeginWait(FALSE, 0, 0);
        m_step = 0;
        PlaceTextAlongPath(nullptr, CDRect(), fit);
        return;
    }
    ClearUndo();
    RedrawShape(selected, 1);
    m_selBefore.AddShape(selected);
    m_removed.AddShape(selected);
    CShape* result = text.release();
    CShapeList replacement;
    replacement.AddShape(result);
    m_drawing.ReplaceShapeByList(selected, &replacement);
    replacement.RemoveAll();
    m_added.AddShape(result);
    m_selection.RemoveAll();
    m_selection.AddShape(result);
    RedrawShape(result, 1);
    SetUndoAvailable(FALSE);
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
    m_step = kFinishedStep;
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
}

// ---------------------------------------------------------------------------------------------
// The text settings of the text tools

BOOL COrlaDoc::IsTextSettingsId(int settingsId)
{
    switch (settingsId) {
    case kSettingsText:
    case kSettingsTextBox:
    case kSettingsTextAlongPath:
    case kSettingsEnvelopeText:
    case kSettingsBoardText:
    case kSettingsBoardTextMenu: return TRUE;
    default: return FALSE;
    }
}

void COrlaDoc::ExchangeText(CTextDlg& dlg, BOOL apply)
{
    CText* templ = TemplateOfSettings(m_drawVar, m_dialogTool);
    if (!templ)
        return;
    if (apply) {
        templ->CopyLayoutAndStyle(dlg.m_text, FALSE);
        m_drawVar.m_textThickWidth = dlg.m_lineWidth;
        m_drawVar.m_textBrush.CopyFrom(dlg.m_brushes[0]);
        m_drawVar.m_textHatchBrush.CopyFrom(dlg.m_brushes[1]);
        m_drawVar.m_textGradBrush.CopyFrom(dlg.m_brushes[2]);
        m_drawVar.m_textTextureBrush.CopyFrom(dlg.m_brushes[3]);
        m_drawVar.m_textPatternBrush.CopyFrom(dlg.m_brushes[4]);
        m_drawVar.m_textFillDlgWidth = dlg.m_fillValue;
        return;
    }
    dlg.m_text.CopyLayoutAndStyle(*templ, FALSE);
    dlg.m_text.SetLayer(CurrentLayer(), nullptr);
    dlg.m_lineWidth = m_drawVar.m_textThickWidth;
    dlg.m_brushes = {m_drawVar.m_textBrush, m_drawVar.m_textHatchBrush, m_drawVar.m_textGradBrush,
                     m_drawVar.m_textTextureBrush, m_drawVar.m_textPatternBrush};
    dlg.m_fillValue = m_drawVar.m_textFillDlgWidth;
    dlg.m_placementKind = PlacementOfSettings(m_dialogTool);
    dlg.m_origin = m_drawSet.m_origin;
    dlg.m_lineTypes = &m_drawing.m_lineTypes;
    dlg.Units = &m_drawSet.m_units;
}

int COrlaDoc::ShowTextSettingsDialog()
{
    const int templateId = TextEnvironment().textDialogId ? TextEnvironment().textDialogId
                                                          : static_cast<int>(kTemplateTextSettings);
    CTextDlg dlg(templateId);
    ExchangeText(dlg, FALSE);
    const int result = RunToolDialogModal(dlg);
    if (result != IDOK)
        return result;
    ExchangeText(dlg, TRUE);
    return kToolDialogApplied;
}
