#pragma once
// What a shape asks of the layers it is drawn, edited and coloured by. The layer list is the
// drawing's (it is stored with it, and hands out ids and the predefined sets); a shape only asks
// whether its layer shows, takes edits, accepts a move, and what colour it lends, so the shape
// core is written against these questions and the drawing's list answers them.
#include <functional>

#include "platform/base/wintypes.h"

class CLayer;

// What objects a layer accepts.
enum LayerKind : int {
    kLayerKindDrawing = 0,
    kLayerKindTrackArea = 1,
    kLayerKindBothSides = 2,
    kLayerKindCopper = 3,
    kLayerKindOther = 4,
    kLayerKindMake = 5,
};

class CLayerRules {
public:
    virtual ~CLayerRules() = default;

    // The first layer of an id, or null. The record is the drawing's; the core hands it on.
    virtual CLayer* FindById(int id) const = 0;
    virtual BOOL Contains(int id) const = 0;
    // A layer the list lacks shows and takes edits.
    virtual BOOL IsVisible(int id) const = 0;
    virtual BOOL IsEditable(int id) const = 0;
    // Whether a shape on layer id shows: as IsVisible, and a shape on both board sides shows
    // while either side does.
    virtual BOOL ShowsShapeOn(int id) const = 0;
    // A LayerKind, or -1 for a layer the list lacks.
    virtual int GetLayerKind(int id) const = 0;
    virtual int UsesColour(int id) const = 0;
    // The colour a layer lends its shapes: FALSE when it lacks or lends none.
    virtual BOOL GetLayerColour(int id, COLORREF* out) const = 0;
    // Whether a user layer is named as the print-and-cut graphics or cut-lines layer.
    virtual BOOL HasGraphicsName(int id) const = 0;
    virtual BOOL HasCutLinesName(int id) const = 0;
    virtual int CurrentId() const = 0;
    // Every layer in the list's order, with its visible flag, until visit answers false.
    virtual void ForEachLayer(const std::function<bool(int id, BOOL visible)>& visit) const = 0;
    // Whether the application lets shapes of the make layers move to drawing layers.
    virtual BOOL MakeLayersAsDrawing() const = 0;

    // A board copy lands on the drawing layer, which this adds when the list lacks it.
    virtual void EnsureDrawingLayer() = 0;

protected:
    CLayerRules() = default;
    CLayerRules(const CLayerRules&) = default;
    CLayerRules& operator=(const CLayerRules&) = default;
};
