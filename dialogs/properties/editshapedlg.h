#pragma once
// The base of the shape property dialogs: the layer choice with the rules that decide which
// layers may be offered, and the line and fill groups with their colour swatches and previews.
// A derived dialog shows the geometry of its kind; the base hands back layer, pen and brush.
#include <array>

#include "dialogs/fills/fillsample.h"
#include "dialogs/tools/tooldlg.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "shell/kvbutton.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/propertydialogs.h"

inline constexpr int kAnyLayerKind = -1;

class CLayerList;
class CLineTypeList;
class CShape;

// Whether a colour button may change the fill: only an empty fill or a single-colour one.
BOOL FillTakesColour(const CShapeBrush& brush);

class CEditShapeDlg : public CToolDlg {
    DECLARE_DYNAMIC(CEditShapeDlg)
public:
    CEditShapeDlg(UINT templateId, int promptId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Takes what the document hands over: layers, line types, units, origin, remembered values.
    void TakeValues(const CPropertyDialogValues& values);
    // Gives the remembered values back to the document.
    void GiveValues(CPropertyDialogValues& values) const;
    // Copies the working shape's layer, pen and brush into the base.
    void TakeAttributes(const CShape& shape);
    // Gives the working shape the chosen layer, pen and brush.
    void ApplyAttributes(CShape& shape) const;
    // Switches off the layer, line and fill groups: an adjust dialog shows geometry only.
    void HideAttributeGroups();

    // ---- the members of the family ----
    CString m_layerName;
    CDPoint m_origin;
    CLayerList* m_layers = nullptr;
    CLineTypeList* m_lineTypes = nullptr;
    double m_lineWidth = 0.0;
    std::array<CShapeBrush, kRememberedBrushCount> m_brushes{};
    double m_fillValue = 0.0;
    int m_layerScheme = 1;
    int m_layerShown = 0;
    int m_lineShown = 1;
    int m_fillShown = 1;
    int m_layerEnabled = 1;
    int m_lineEnabled = 1;
    int m_fillEnabled = 1;
    int m_styleMode = 0;
    int m_boardLow = 0;
    int m_boardHigh = 0;
    int m_layerId = 0;
    int m_openingLayerId = 0;
    // What the shape may be put on: a request of the layer kind test, or any layer.
    int m_layerKind = kLayerRequestDrawing;
    CShapePen m_pen;
    CShapeBrush m_brush;

protected:
    // The opening of a dialog of typed geometry fields: the shape's attributes, the controls
    // loaded, and Update off until a field is typed.
    BOOL InitWithGeometryFields(const CShape& shape);
    // A geometry field was typed: it is marked changed, and OK waits for Update.
    void NoteGeometryTyped(int& changed);

    CClrButton m_lineSwatch;
    CClrButton m_fillSwatch;
    CFillSampleButton m_fillPreview;   // the fill as it paints: hatches, gradients, patterns
    CLnStyBut m_linePreview;

private:
    BOOL m_attributesHidden = FALSE;
    void FillLayerCombo();
    BOOL IsOffered(const CLayer& layer) const;
    const CLayer* ChosenLayer() const;
    void TakeLayerChoice(BOOL recolour);
    void ShowPen();
    void ShowBrush();
    void UpdateFillColourButton();
    void ShowGroup(const UINT* ids, int count, int shown, int enabled);
    void OnLineColour();
    void OnFillColour();
    void OnFillStyle();
    void OnLineStyle();

protected:
    // The layer chosen in the list becomes the shape's; a derived dialog may follow it.
    void OnLayerChanged();
};
