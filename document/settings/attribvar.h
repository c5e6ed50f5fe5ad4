#pragma once
// The request with which the document changes the attributes of selected shapes: which
// attributes change, their new values and which kinds of pad a pad change reaches. Never
// stored.
#include "board/pad.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"

// Layers a pad accepts from a layer change: the board sides, and both sides in mode 2.
enum AttribPadLayer : int {
    kAttribLayerSolderSide = 32512,
    kAttribLayerComponentSide = 32513,
    kAttribLayerBothSides = 32514,
};
inline constexpr int kAttribNoLayer = -1;
inline constexpr int kAttribModeBothSides = 2;
inline constexpr double kAttribTrackWidth = 1.905;   // 0.075 inch
inline constexpr COLORREF kAttribFillColour = 0xFFFFFF;

// The request's values but the pad template, copied as one (the brush copies its fill deep).
struct CAttribVarValues {
    int m_layer = kAttribNoLayer;
    CShapePen m_pen;
    CShapeBrush m_brush;
    COLORREF m_fillColour = kAttribFillColour;
    int m_changeLayer = 0;
    int m_changeLineColour = 0;
    int m_changeLineStyle = 0;
    int m_changeFillColour = 0;
    int m_changeFillStyle = 0;
    int m_changePads = 0;
    int m_changeTracks = 0;
    // Pad kinds a pad change reaches: circular 0, square 2, round rectangular 3 (the smooth or
    // large radiused corners of other dialogs), rectangular 4 (sharp or small radiused
    // corners), ellipse 1, edge connector 5.
    int m_padCircular = 0;
    int m_padSquare = 0;
    int m_padRoundRect = 0;
    int m_padRect = 0;
    int m_padEllipse = 0;
    int m_padEdge = 0;
    double m_trackWidth = kAttribTrackWidth;
    int m_padsVisited = 0;
};

class CAttribVar : public CObject, public CAttribVarValues {
public:
    CAttribVar();
    ~CAttribVar() override = default;
    CAttribVar(const CAttribVar&) = delete;
    CAttribVar& operator=(const CAttribVar&) = delete;

    void SetDefaults();
    void Copy(const CAttribVar& other);
    // Prepares a copy of the request for a pad: only layer changes to a board side survive
    // (both sides only in mode 2), and no line or fill change.
    void KeepPadChanges(int mode);

    CPad m_pad;
};
