#pragma once
// What the "current layer" and "attributes" commands ask of each selected shape, and what the
// attribute query reads back from one: each part is applied only when its flag is set.
#include <array>
#include <memory>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"

class CShape;

class CAttributeRequest {
public:
    int m_applyLayer = 0;
    int m_layer = 1;
    int m_applyPen = 0;
    CShapePen m_pen;
    int m_applyPenColour = 0;
    COLORREF m_penColour = 0;
    int m_applyFill = 0;
    CShapeBrush m_brush;
    int m_applyFillColour = 0;
    COLORREF m_fillColour = 0;
    // Tracks take a requested width as their pen width; the query reads a track's width here.
    int m_applyTrackWidth = 0;
    double m_trackWidth = 0.0;
    // Pads of the ticked kinds (indexed by pad kind) take the template pad's kind, orientation,
    // sizes, hole, line and fill; each keeps its place and layer. Every pad reached marks itself.
    int m_applyPad = 0;
    std::array<int, 6> m_padKinds{};
    const CShape* m_padTemplate = nullptr;
    int m_padsVisited = 0;
    // Set by the shapes whose fill the request changed (their fill geometry must be rebuilt).
    int m_fillChanged = 0;
    // The query's copy of a pad it read: what Change Pads starts from.
    std::shared_ptr<const CShape> m_padRead;
};
