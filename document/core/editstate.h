#pragma once
#include <array>

#include "document/core/docids.h"

class CShape;

// Tool and edit-mode state that the protocol, the ghosts and the snapping read. The ghost
// array comes first. "Pick-state flags" is the one name for the tools' pick flags.
struct CEditState {
    std::array<CShape*, kMaxGhosts> ghosts{};
    int ghostCount = 0;
    int chosenGhost = kNoGhost;
    int mayChooseGhost = 1;
    int rubberKind = kRubberNone;
    // pick-state flags
    int chooseGhostA = 0;
    int chooseGhostB = 0;
    int pointMarked = 0;
    int originMarker = 0;
    int rightAction = kRightCancel;
    int leftDragRequest = 0;
    int rightDragRequest = 0;
    int frameShown = 0;
    int distortShown = 0;
    int nodeEdit = 0;
    int designFramesShown = 0;
    int handleIndex = kNoHandle;
    // suspension of every lock and of attach
    int snapOff = 0;
    int editSuspend = 0;
    int oneShotSuspend = 0;
    int noRightMapping = 0;   // set by the editing modes
    int radialRequest = 0;
    int attachAllowed = 1;
    int ghostValid = 1;
    int attachFound = 0;
    int undoInProgress = 0;
    int highlightPending = 0;
    int ghostHighlight = 0;   // the views draw the ghosts in the highlight colour (arc and circle tools)
    // The edit mode box stays down until the operation ends: a drag of the selection frame
    // sets it when the palettes are to make way for drags.
    int nodePaletteHeld = 0;
    int attachMode = 0;
    // construction values of the running tool (fixed length, second value)
    double d1 = 0.0;
    double d2 = 0.0;
};
