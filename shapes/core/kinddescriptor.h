#pragma once
// One descriptor per shape kind: everything the program must know of a kind to create it, store
// it, intersect it and show its dialogs, handed over in one call at start-up.
//
// A kind's own library gives its descriptor (class, type code, intersection rows, compound
// members); the start-up registration (kinds/registerkinds.cpp) adds the property and adjust
// dialogs, which live above the shapes, and registers it with one line:
//
//     RegisterKind(LineDescriptor().WithDialogs(kLinePropertiesDialog));
//
// Converting a kind that still registers piece by piece (RegisterShapeKind, RegisterIntersector,
// RegisterCompoundMembers, RegisterPropertiesDialog, RegisterAdjustDialog) is local:
//   1. its RegisterXxxKind() becomes CKindDescriptor XxxDescriptor() returning
//      {RUNTIME_CLASS(CXxx), kTypeCodeXxx, {{first, second, &Intersector}, ...}, &MembersOf};
//   2. the dialog library exports its runners as constants (kXxxPropertiesDialog) instead of
//      registering them itself;
//   3. the start-up line RegisterXxxKind() becomes RegisterKind(XxxDescriptor().WithDialogs(...)).
// The kind suite then asks for a sample of it (tests/kinds/kind_conformance_test.cpp), and the
// pair report for its intersections with the other kinds.
#include <utility>
#include <vector>

#include "foundation/typecodes.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/propertydialogs.h"

struct CRuntimeClass;
class CShape;
class CShapeList;
class CShapePen;
class CShapeBrush;
class CDrawParams;
class CIntersectParams;

// The compound shapes the kinds below the poly-curve, the path, the group and the double line
// hand their results on as, made by the kind that fills the slot in its descriptor.
// A new poly-curve of the typed nodes (0 move-to, 1 line-to, 2 cubic control, 3 cubic end) with
// the pen, brush and layer; null when it cannot be made.
using PolyCurveMaker = CShape* (*)(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush,
                                   int layer);
// A new path of the kind (0 drawing path, 1 track, 2 track area, 3 clip path) with the pen and
// brush (the path's defaults where null) on the layer, which then takes over the pieces and
// leaves the list empty; null when it cannot be made, the pieces then staying in the list. The
// pen is the path's before the pieces arrive, so each piece keeps its own pen and dash phase.
using PathMaker = CShape* (*)(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer,
                              CShapeList& pieces);
// A new empty group of the kind (0 plain group, 1 board component), a component taking a copy of
// the component record given; null when it cannot be made.
using GroupMaker = CShape* (*)(int groupKind, const void* componentRecord);
// A new double line around the shape with the default settings; null with *failed = 1 when it
// could not be allocated and *failed = 0 when the shape gives no double line.
using DoubleLineMaker = CShape* (*)(CShape& around, int* failed);
// Draws a thick plain pen as the filled band of a temporary double line; FALSE when no band could
// be built (the device pen then draws the stroke).
using ThickPenPainter = BOOL (*)(CShape& shape, CDrawParams* ctx);
// Fills a path made by the same kind with the closed outline a pen of twice the half width sweeps
// along the line, arc, circle or single point; FALSE for other shapes.
using StrokeOutlineBuilder = BOOL (*)(CShape& path, const CShape& source, double halfWidth);
// Board making, on a path made by the same kind: replaces the path's segments by the merged
// outline of the listed shapes' outlines (Escape, abort mode 1, sets the abort flag).
using BoardOutlineBuilder = void (*)(CShape& path, CShapeList* shapes, CIntersectParams* crossing,
                                     CIntersectParams* sense, int abortMode, int* abortFlag);
// A new path that runs around the path's segments at the distance, on the layer; null when none
// was made or the calculation was stopped. Sets *openFound when it meets open pieces; removeLoops
// asks for loops to be removed.
using BoardContourMaker = CShape* (*)(CShape& path, double distance, CIntersectParams* crossing,
                                      CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                                      int* openFound, BOOL removeLoops);

// One written intersection: the intersector is handed a shape of the first class, then one of
// the second (either may be a base class, CShape for "every kind").
struct CIntersectRow {
    const CRuntimeClass* first = nullptr;
    const CRuntimeClass* second = nullptr;
    ShapeIntersector intersector = nullptr;
};

struct CKindDescriptor {
    CKindDescriptor(const CRuntimeClass* kindClass, WORD code, std::vector<CIntersectRow> rows = {},
                    ShapeMemberList memberList = nullptr)
        : kind(kindClass), typeCode(code), intersections(std::move(rows)), members(memberList)
    {
    }

    // The kind's class: created by name, and by type code when it has one.
    const CRuntimeClass* kind = nullptr;
    // The code the class is stored under; kTypeCodeNotStored for a kind that never goes to a file.
    WORD typeCode = kTypeCodeNotStored;
    // The pairs this kind has written, with itself and with the kinds below it.
    std::vector<CIntersectRow> intersections;
    // A compound kind: how another kind reaches its members (its pairs are its members' pairs).
    ShapeMemberList members = nullptr;
    // The Properties and Adjust forms; null where the kind has none.
    PropertiesDialogRunner properties = nullptr;
    PropertiesDialogRunner adjust = nullptr;
    // The kind that makes poly-curves, paths, groups or double lines for the kinds below it
    // fills the slot.
    PolyCurveMaker makePolyCurve = nullptr;
    PathMaker makePath = nullptr;
    GroupMaker makeGroup = nullptr;
    DoubleLineMaker makeDoubleLine = nullptr;
    ThickPenPainter drawThickPen = nullptr;
    // The same band for an output device whose tool is narrower than the pen, drawn the device's
    // way (its own fill of the band).
    ThickPenPainter machineThickPen = nullptr;
    StrokeOutlineBuilder buildStrokeOutline = nullptr;
    // The kind whose paths isolate the copper of a board fills both, with makePath.
    BoardOutlineBuilder buildBoardOutline = nullptr;
    BoardContourMaker contourForBoard = nullptr;

    CKindDescriptor WithDialogs(PropertiesDialogRunner propertiesForm, PropertiesDialogRunner adjustForm = nullptr) &&
    {
        properties = propertiesForm;
        adjust = adjustForm;
        return std::move(*this);
    }
};

// Makes the kind known to creation by name and type code, to the intersection table and to the
// dialog tables, and lists it among the registered kinds. Registering a class again replaces its
// entry.
void RegisterKind(CKindDescriptor descriptor);
// Every registered kind, in the order of registration.
const std::vector<CKindDescriptor>& RegisteredKinds();

// The poly-curve and the path of the first registered kind that makes them; null (the pieces
// staying in the list) when no registered kind does or the shape cannot be made.
CShape* MakePolyCurveOfNodes(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush, int layer);
CShape* MakePathOfPieces(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer, CShapeList& pieces);
// The same for a group, a double line and a thick pen's band: null (FALSE, *failed = 0) when no
// registered kind makes them.
CShape* MakeGroupOfKind(int groupKind, const void* componentRecord);
CShape* MakeDoubleLineAround(CShape& around, int* failed);
BOOL DrawThickPenAsBand(CShape& shape, CDrawParams* ctx);
BOOL MachineThickPenAsBand(CShape& shape, CDrawParams* ctx);
BOOL BuildStrokeOutline(CShape& path, const CShape& source, double halfWidth);
// The first registered kind that makes paths and builds board outlines on them; null when none
// does, and a board's copper cannot be isolated.
const CKindDescriptor* BoardOutlineKind();
