#pragma once
// The one step of undo a document keeps, and the working lists an edit fills while it runs.
//
// An operation that changes shapes records the shapes it took out (removed) and put in (added),
// the selection before and after, and, for the editing modes, the copies under edit and the
// points they were moved through. Undo swaps the two sides; the layers, the frame round the
// selection and the drawing's origin are kept beside them because a swap has to restore them too.
// The document holds one and empties it when a new operation starts.
#include <array>

#include "foundation/dpoint.h"
#include "foundation/dpointlist.h"
#include "shapes/core/shapelist.h"
#include "shapes/drawing/layer.h"

struct CUndoRecord {
    // ---- the shapes an operation changed ------------------------------------------------------
    CShapeListD removed;
    CShapeListD added;
    CShapeList selBefore;
    CShapeList selAfter;
    // ---- the editing modes: the copies under edit and the points they passed through ----------
    CShapeListD editCopies;
    CShapeListD editCopiesBefore;
    CShapeListD editCopiesAfter;
    CDPointListD editPoints;
    CDPointListD editPointsBefore;
    CDPointListD editPointsAfter;
    CDPointListD markPoints;
    // ---- what a swap restores beside the shapes -----------------------------------------------
    CLayerListD undoLayers;
    CLayerListD redoLayers;
    CDPoint frameCentreBefore;
    CDPoint frameCentreAfter;
    int frameShownBefore = 0;
    int frameShownAfter = 0;
    CDPoint originBefore;
    // The step brought layers in (an import, an insertion): taken back before it became
    // undoable, it gives the layers back as they were when it began.
    bool layersMerged = false;
    // can-undo, can-redo, undo kind, redo kind
    std::array<int, 4> undoFlags{};
};
