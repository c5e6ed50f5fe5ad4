// The drawing tools' command table: each tool command re-enters its handler.
#include "document/tools/toolcommands.h"

#include "document/core/orladoc.h"
#include "dialogs/tools/toolids.h"
#include "shell/commandids.h"
#include "platform/base/exceptions.h"
#include "document/core/cmdstateids.h"   // the select objects tool
#include "document/tools/selecttool.h"
#include "document/tools/nodeedittools.h"
#include "shapes/core/controlsparams.h"
#include "document/core/arrangeids.h"   // arrange and group commands
#include "document/tools/arrangetools.h"
#include "document/tools/attributetools.h"   // attribute commands
#include "shell/topinfoarea.h"
#include "document/tools/curvetoolids.h"   // curve and path tools
#include "document/tools/curvetools.h"
#include "document/tools/padtoolids.h"   // pad tools
#include "document/tools/padtools.h"
#include "document/tools/distortids.h"   // distort and mould
#include "document/tools/transformids.h"   // transforms
#include "document/tools/transformtools.h"
#include "document/tools/alignids.h"   // align, match size, space evenly
#include "document/tools/aligntools.h"
#include "document/tools/constructionpointids.h"   // point tools
#include "document/tools/pointtools.h"
#include "document/tools/conversiontools.h"   // board and path conversions
#include "document/core/docids.h"   // font design commands
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "document/tools/arraytools.h"
#include "document/tools/bitmapcmdids.h"
#include "document/tools/bitmaptools.h"
#include "shapes/bitmaps/bitmapconst.h"
#include "document/tools/clipids.h"
#include "document/tools/cliptools.h"
#include "document/tools/radiallockcommand.h"
#include "shapes/compound/pathconst.h"
#include "document/tools/cornertools.h"
#include "document/tools/dbllinetools.h"
#include "document/tools/linetools.h"
#include "document/tools/roundtools.h"
#include "document/tools/shaperubber.h"
#include "document/tools/shapetools.h"
#include "document/tools/threedtools.h"
#include "document/tools/texttools.h"
#include "document/tools/textareatools.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytools.h"
#include "document/tools/contourtools.h"
#include "document/tools/normalisetexttools.h"
#include "dimensions/dimconst.h"              // dimension tools
#include "document/tools/dimensionids.h"      // dimension tools
#include "document/tools/dimensiontools.h"    // dimension tools
#include "document/tools/tooltable.h"
#include "document/tools/tooldialogs.h"
#include "shell/kvdialog.h"   // the tool dialogs' OK and close box
#include "document/tools/insertids.h"     // paste, add and load component
#include "document/tools/inserttools.h"
#include "document/tools/picturefiletools.h"
#include "document/tools/componentfiletools.h"
#include "document/tools/setuptable.h"   // setup option commands

// Binds command ids to tool methods. A binding is a member pointer where the method takes just the
// context, a lambda where it also needs fixed arguments, or a doc.OnCommandId entry where the
// command works on the document without a tool context. The bindings run after this function has
// returned, so a lambda that is stored may capture by value only. The local helpers that capture a
// table by reference are called here at once and are not stored.
void InstallToolCommands(COrlaDoc& doc)
{
    // The entries outlive this call: they reach the document through its address.
    COrlaDoc* const owner = &doc;
    // Line tools
    CToolTable lines(doc);
    // A tool with a second id, often one ending in Menu, is bound once per id. Both lines have to
    // name the same method, or the two ways into the tool would differ. With a member pointer the
    // tool class is deduced; with a lambda it must be named, as in Add<CLineTools>.
    lines.Add(kToolSingleLine, &CLineTools::OnDrawSingleLine);   // COrlaDoc::OnDrawSingleLine
    lines.Add(kToolSingleLineMenu, &CLineTools::OnDrawSingleLine);   // COrlaDoc::OnDrawSingleLine
    lines.Add(kToolConnectedLines, &CLineTools::OnDrawConnectedLines);   // COrlaDoc::OnDrawConnectedLines
    lines.Add(kToolConnectedLinesMenu, &CLineTools::OnDrawConnectedLines);   // COrlaDoc::OnDrawConnectedLines
    // The flag is fixed at binding: true closes the polyline and false leaves it open. Both ids
    // run the same OnDrawPolyline, so a change there touches both tools.
    lines.Add<CLineTools>(kToolPolylineClosed, [](CLineTools& t, CToolContext& c) { t.OnDrawPolyline(c, true); });   // COrlaDoc::OnDrawPolylineClosed
    lines.Add<CLineTools>(kToolPolylineOpen, [](CLineTools& t, CToolContext& c) { t.OnDrawPolyline(c, false); });   // COrlaDoc::OnDrawPolylineOpen
    lines.Add(kToolLinePointAngleLength, &CLineTools::OnDrawLinePointAngleLength);   // COrlaDoc::OnDrawLinePointAngleLength
    lines.Add(kToolAngleToLine, &CLineTools::OnDrawLineAngleToLine);   // COrlaDoc::OnDrawLineAngleToLine
    // Here the flag picks the direction, false for the normal and true for the tangent. The five
    // bindings that follow keep this meaning, though they lead to three different methods in all.
    lines.Add<CLineTools>(kToolNormalOnObject, [](CLineTools& t, CToolContext& c) { t.OnDrawLineOnObject(c, false); });   // COrlaDoc::OnDrawLineOnObject
    lines.Add<CLineTools>(kToolTangentOnObject, [](CLineTools& t, CToolContext& c) { t.OnDrawLineOnObject(c, true); });   // COrlaDoc::OnDrawLineOnObject
    lines.Add<CLineTools>(kToolNormalFromPoint, [](CLineTools& t, CToolContext& c) { t.OnDrawLineFromPoint(c, false); });   // COrlaDoc::OnDrawLineFromPoint
    lines.Add<CLineTools>(kToolTangentFromPoint, [](CLineTools& t, CToolContext& c) { t.OnDrawLineFromPoint(c, true); });   // COrlaDoc::OnDrawLineFromPoint
    lines.Add<CLineTools>(kToolNormalAngleLength, [](CLineTools& t, CToolContext& c) { t.OnDrawLineAtAngleOnObject(c, false); });   // COrlaDoc::OnDrawLineAtAngleOnObject
    lines.Add<CLineTools>(kToolTangentAngleLength, [](CLineTools& t, CToolContext& c) { t.OnDrawLineAtAngleOnObject(c, true); });   // COrlaDoc::OnDrawLineAtAngleOnObject
    lines.Add(kToolTangentTwoArcs, &CLineTools::OnDrawLineTangentTwoArcs);   // COrlaDoc::OnDrawLineTangentTwoArcs
    // The tool option dialogs: the settings commands, OK and the close box.
    CToolTable dialogs(doc);
    // The ids come from CToolDialogs itself, so a settings command added to its list is bound
    // without a change here. One method serves the whole list, and as no id is passed as an
    // argument, it has to find out from the context which settings were asked for.
    for (int id : CToolDialogs::SettingsCommands())
        dialogs.Add(static_cast<UINT>(id), &CToolDialogs::OnToolSettings);   // COrlaDoc::OnToolSettingsCommand
    // These two first record the tool in the line state they share.
    for (int id : {kSettingsDimension, kSettingsDoubleLine})
        dialogs.Add(static_cast<UINT>(id), &CToolDialogs::OnToolSettingsSynced);   // COrlaDoc::OnToolSettingsCommandSynced
    // OK and the close box arrive as commands of their own, apart from the one that opened the
    // dialog, so these two methods must work from what was recorded at that time.
    dialogs.Add(kCmdToolDialogApply, &CToolDialogs::OnApply);   // COrlaDoc::OnToolSettingsApply
    dialogs.Add(kCmdToolDialogClosed, &CToolDialogs::OnClose);   // COrlaDoc::OnToolSettingsClose
    // Text tools
    CToolTable texts(doc);
    // The outer call takes the flag; the lambda it returns keeps a copy and has the signature that
    // Add<CTextTools> expects. placeText(true) therefore gives an entry that calls OnPlaceText(c,
    // true) each time it runs. The same pattern serves below for double lines, clip regions, path
    // segments, paths, dimensions and transforms.
    const auto placeText = [](bool board) {
        return [board](CTextTools& t, CToolContext& c) { t.OnPlaceText(c, board); };
    };
    const auto alongPath = [](bool fit) {
        return [fit](CTextTools& t, CToolContext& c) { t.OnPlaceTextAlongPath(c, fit); };
    };
    // Two ids start linear text: both pass false, and only kToolBoardText passes true.
    texts.Add<CTextTools>(kToolTextByVariable, placeText(false));          // COrlaDoc::OnPlaceText(FALSE)
    texts.Add<CTextTools>(kCmdDrawText, placeText(false));                 // COrlaDoc::OnPlaceText(FALSE)
    texts.Add<CTextTools>(kToolBoardText, placeText(true));                // COrlaDoc::OnPlaceText(TRUE)
    texts.Add(kToolTextBox, &CTextTools::OnDrawTextBox);                   // COrlaDoc::OnDrawTextBox
    texts.Add<CTextTools>(kToolTextAlongPath, alongPath(false));           // COrlaDoc::PlaceTextAlongPath
    texts.Add<CTextTools>(kToolFitTextAlongPath, alongPath(true));         // COrlaDoc::PlaceTextAlongPath, fit
    // Text in an area is the work of another class, CTextAreaTools, though it sits in the same
    // table. A table is not tied to one tool class, as the class comes with each Add call.
    texts.Add(kToolTextInArea, &CTextAreaTools::OnAreaText);               // COrlaDoc::AreaTextTool
    // Font design: the Font Grid's commands and tools
    CToolTable fonts(doc);
    fonts.Add(cmdstate::kSaveAsFont, &CFontDesignTools::OnSaveAsFont);             // COrlaDoc::OnSaveAsFont
    fonts.Add(cmdstate::kAddCharacters, &CFontDesignTools::OnAddCharacters);       // COrlaDoc::OnAddCharacters
    // The numbers in the three kCmdCharFrames ids do not tell what they do: 1 adjusts the design
    // frames, 2 the character cells, and 3 turns the width controls on. Each has its own method,
    // so this mapping is the place to look.
    fonts.Add(kCmdCharFrames1, &CFontDesignTools::OnAdjustDesignFrames);           // COrlaDoc::OnAdjustDesignFrames
    fonts.Add(kCmdCharFrames2, &CFontDesignTools::OnAdjustCharacterCells);         // COrlaDoc::OnAdjustCharacterCells
    fonts.Add(kCmdCharFrames3, &CFontDesignTools::OnWidthControlsOn);              // COrlaDoc::OnWidthControlsOn
    fonts.Add(kCmdEndCellWidth, &CFontDesignTools::OnEndWidthControls);            // COrlaDoc::OnEndWidthControls
    fonts.Add(kCmdFontGridEdit, &CFontDesignTools::FrameSelectTool);               // COrlaDoc::FrameSelectTool
    fonts.Add(kCmdRegenerateFill, &CFontDesignTools::OnRegenerateFill);            // COrlaDoc::OnRegenerateFill
    CToolTable normalise(doc);
    normalise.Add(cmdstate::kRemoveCharShifts, &CNormaliseTextTools::OnRemoveCharacterShifts);   // COrlaDoc::OnRemoveCharacterShifts
    normalise.Add(cmdstate::kRemoveTextDistortion, &CNormaliseTextTools::OnRemoveTextDistortion);   // COrlaDoc::OnRemoveTextDistortion
    normalise.Add(cmdstate::kRemoveTextFromPath, &CNormaliseTextTools::OnRemoveTextFromPath);   // COrlaDoc::OnRemoveTextFromPath
    // Corner tools: fillet, chamfer, divide angle
    CToolTable corners(doc);
    // Fillet and chamfer have a menu twin each, while divide angle has a single id.
    corners.Add(kToolFilletArc, &CCornerTools::OnDrawFillet);   // COrlaDoc::OnDrawFillet
    corners.Add(kToolFilletArcMenu, &CCornerTools::OnDrawFillet);   // COrlaDoc::OnDrawFillet
    corners.Add(kToolChamfer, &CCornerTools::OnDrawChamfer);   // COrlaDoc::OnDrawChamfer
    corners.Add(kToolChamferMenu, &CCornerTools::OnDrawChamfer);   // COrlaDoc::OnDrawChamfer
    corners.Add(kToolDivideAngle, &CCornerTools::OnDrawDivideAngle);   // COrlaDoc::OnDrawDivideAngle
    // Arc and circle tools
    CToolTable round(doc);
    round.Add(kToolArcAngleCentrePoint, &CRoundTools::OnDrawArcAngleCentrePoint);   // COrlaDoc::OnDrawArcAngleCentrePoint
    // Unlike the other menu twins, these two ids pass different flags, true for the tool id and
    // false for the menu id. They must stay two bindings with their own values and cannot be
    // folded into one member pointer.
    round.Add<CRoundTools>(kToolArcCentreStartEnd, [](CRoundTools& t, CToolContext& c) { t.OnDrawArcCentreStartEnd(c, true); });   // COrlaDoc::OnDrawArcCentreStartEnd
    round.Add<CRoundTools>(kToolArcCentreStartEndMenu, [](CRoundTools& t, CToolContext& c) { t.OnDrawArcCentreStartEnd(c, false); });   // COrlaDoc::OnDrawArcCentreStartEnd
    round.Add(kToolArcTwoPointsCentre, &CRoundTools::OnDrawArcTwoPointsCentre);   // COrlaDoc::OnDrawArcTwoPointsCentre
    round.Add(kToolArcTwoPointsRadius, &CRoundTools::OnDrawArcTwoPointsRadius);   // COrlaDoc::OnDrawArcTwoPointsRadius
    round.Add(kToolArcThreePoints, &CRoundTools::OnDrawArcThreePoints);   // COrlaDoc::OnDrawArcThreePoints
    round.Add(kToolArcThreePointsMenu, &CRoundTools::OnDrawArcThreePoints);   // COrlaDoc::OnDrawArcThreePoints
    round.Add(kToolArcSemicircle, &CRoundTools::OnDrawSemicircle);   // COrlaDoc::OnDrawSemicircle
    round.Add(kToolCircleCentrePoint, &CRoundTools::OnDrawCircleCentrePoint);   // COrlaDoc::OnDrawCircleCentrePoint
    round.Add(kToolCircleCentrePointMenu, &CRoundTools::OnDrawCircleCentrePoint);   // COrlaDoc::OnDrawCircleCentrePoint
    round.Add(kToolCircleCentreRadius, &CRoundTools::OnDrawCircleCentreRadius);   // COrlaDoc::OnDrawCircleCentreRadius
    round.Add(kToolCircleCentreRadiusMenu, &CRoundTools::OnDrawCircleCentreRadius);   // COrlaDoc::OnDrawCircleCentreRadius
    round.Add(kToolCircleTwoPointsCentre, &CRoundTools::OnDrawCircleTwoPointsCentre);   // COrlaDoc::OnDrawCircleTwoPointsCentre
    round.Add(kToolCircleTwoPointsRadius, &CRoundTools::OnDrawCircleTwoPointsRadius);   // COrlaDoc::OnDrawCircleTwoPointsRadius
    round.Add(kToolCircleThreePoints, &CRoundTools::OnDrawCircleThreePoints);   // COrlaDoc::OnDrawCircleThreePoints
    round.Add(kToolCircleDiameter, &CRoundTools::OnDrawCircleOnDiameter);   // COrlaDoc::OnDrawCircleOnDiameter
    // In the tangent tools the last flag picks the result, true for an arc and false for a circle.
    round.Add<CRoundTools>(kToolArcTangentThree, [](CRoundTools& t, CToolContext& c) { t.DrawTangentThreeObjects(c, true); });   // COrlaDoc::DrawTangentThreeObjects
    round.Add<CRoundTools>(kToolCircleTangentThree, [](CRoundTools& t, CToolContext& c) { t.DrawTangentThreeObjects(c, false); });   // COrlaDoc::DrawTangentThreeObjects
    // Where there are two flags, the first is true for the variants given by a radius and false
    // for those given by a centre. kToolArcTangentRadiusAngle thus passes (true, true) and
    // kToolCircleTangentCentre passes (false, false).
    round.Add<CRoundTools>(kToolArcTangentCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentOneObject(c, false, true); });   // COrlaDoc::DrawTangentOneObject
    round.Add<CRoundTools>(kToolArcTangentRadiusAngle, [](CRoundTools& t, CToolContext& c) { t.DrawTangentOneObject(c, true, true); });   // COrlaDoc::DrawTangentOneObject
    round.Add<CRoundTools>(kToolCircleTangentCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentOneObject(c, false, false); });   // COrlaDoc::DrawTangentOneObject
    round.Add<CRoundTools>(kToolCircleTangentRadius, [](CRoundTools& t, CToolContext& c) { t.DrawTangentOneObject(c, true, false); });   // COrlaDoc::DrawTangentOneObject
    // The two-object and the object-and-point tools repeat the four flag pairs in the same order:
    // arc by centre, arc by radius, circle by centre, circle by radius. Both flags are bool, so a
    // swapped pair would still compile and start the wrong tool.
    round.Add<CRoundTools>(kToolArcTangentTwoCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoObjects(c, false, true); });   // COrlaDoc::DrawTangentTwoObjects
    round.Add<CRoundTools>(kToolArcTangentTwoRadius, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoObjects(c, true, true); });   // COrlaDoc::DrawTangentTwoObjects
    round.Add<CRoundTools>(kToolCircleTangentTwoCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoObjects(c, false, false); });   // COrlaDoc::DrawTangentTwoObjects
    round.Add<CRoundTools>(kToolCircleTangentTwoRadius, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoObjects(c, true, false); });   // COrlaDoc::DrawTangentTwoObjects
    round.Add<CRoundTools>(kToolArcTangentPointCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentObjectPoint(c, false, true); });   // COrlaDoc::DrawTangentObjectPoint
    round.Add<CRoundTools>(kToolArcTangentPointRadius, [](CRoundTools& t, CToolContext& c) { t.DrawTangentObjectPoint(c, true, true); });   // COrlaDoc::DrawTangentObjectPoint
    round.Add<CRoundTools>(kToolCircleTangentPointCentre, [](CRoundTools& t, CToolContext& c) { t.DrawTangentObjectPoint(c, false, false); });   // COrlaDoc::DrawTangentObjectPoint
    round.Add<CRoundTools>(kToolCircleTangentPointRadius, [](CRoundTools& t, CToolContext& c) { t.DrawTangentObjectPoint(c, true, false); });   // COrlaDoc::DrawTangentObjectPoint
    // Between two lines only arc or circle is left to choose, so the single flag here has the
    // meaning of the last flag above.
    round.Add<CRoundTools>(kToolArcTangentTwoLines, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoLines(c, true); });   // COrlaDoc::DrawTangentTwoLines
    round.Add<CRoundTools>(kToolCircleTangentTwoLines, [](CRoundTools& t, CToolContext& c) { t.DrawTangentTwoLines(c, false); });   // COrlaDoc::DrawTangentTwoLines
    // Shape tools
    CToolTable shapes(doc);
    shapes.Add(kToolRectangle, &CShapeTools::OnDrawRectangle);   // COrlaDoc::OnDrawRectangle
    shapes.Add(kToolRectangleMenu, &CShapeTools::OnDrawRectangle);   // COrlaDoc::OnDrawRectangle
    shapes.Add(kToolRectangleAnyAngle, &CShapeTools::OnDrawRectangleAnyAngle);   // COrlaDoc::OnDrawRectangleAnyAngle
    shapes.Add(kToolParallelogram, &CShapeTools::OnDrawParallelogram);   // COrlaDoc::OnDrawParallelogram
    shapes.Add(kToolTriangle, &CShapeTools::OnDrawTriangle);   // COrlaDoc::OnDrawTriangle
    // Four polygon ids run the same method, and no argument says which one was used. OnDrawPolygon
    // can tell them apart only by what it finds through the context or in its own state, so a
    // change to the ids has to be checked against it.
    shapes.Add(kToolPolygonCentreVertex, &CShapeTools::OnDrawPolygon);   // COrlaDoc::OnDrawPolygon
    shapes.Add(kToolPolygonInternalRadius, &CShapeTools::OnDrawPolygon);   // COrlaDoc::OnDrawPolygon
    shapes.Add(kToolPolygonExternalRadius, &CShapeTools::OnDrawPolygon);   // COrlaDoc::OnDrawPolygon
    shapes.Add(kToolPolygonSideLength, &CShapeTools::OnDrawPolygon);   // COrlaDoc::OnDrawPolygon
    shapes.Add(kToolPolygonOnSide, &CShapeTools::OnDrawPolygonOnSide);   // COrlaDoc::OnDrawPolygonOnSide
    shapes.Add(kToolStar, &CShapeTools::OnDrawStar);   // COrlaDoc::OnDrawStar
    // Four ids lead to the ellipse by its centre, among them kToolEllipseCentreBox. As with the
    // polygons, the method gets no argument that names the id.
    shapes.Add(kToolEllipseCentre, &CShapeTools::OnDrawEllipseByCentre);   // COrlaDoc::OnDrawEllipseByCentre
    shapes.Add(kToolEllipseCentreMenu, &CShapeTools::OnDrawEllipseByCentre);   // COrlaDoc::OnDrawEllipseByCentre
    shapes.Add(kToolEllipseCentreMenu2, &CShapeTools::OnDrawEllipseByCentre);   // COrlaDoc::OnDrawEllipseByCentre
    shapes.Add(kToolEllipseCentreBox, &CShapeTools::OnDrawEllipseByCentre);   // COrlaDoc::OnDrawEllipseByCentre
    // The ellipse in a box and the ellipse in a parallelogram are separate methods, so each needs
    // its own pair of tool and menu bindings.
    shapes.Add(kToolEllipseInBox, &CShapeTools::DrawEllipseInBox);   // COrlaDoc::DrawEllipseInBox
    shapes.Add(kToolEllipseInBoxMenu, &CShapeTools::DrawEllipseInBox);   // COrlaDoc::DrawEllipseInBox
    shapes.Add(kToolEllipseInParallelogram, &CShapeTools::OnDrawEllipseInParallelogram);   // COrlaDoc::OnDrawEllipseInParallelogram
    shapes.Add(kToolEllipseInParallelogramMenu, &CShapeTools::OnDrawEllipseInParallelogram);   // COrlaDoc::OnDrawEllipseInParallelogram
    // Two hooks are given to the snap code, one that constrains and one that follows the rubber
    // band. Each gets the point by reference and can therefore move it. They keep the document's
    // address, not a reference to a local, as they are called while shapes are being drawn, long
    // after this call.
    doc.Snap().SetShapeToolRubberBands([owner](CDPoint& point) { return ConstrainShapeRubber(*owner, point); },
                                       [owner](CDPoint& point) { return FollowShapeRubber(*owner, point); });
    // Select objects tool: the resting tool, its frame buttons and node-edit mode
    CToolTable select(doc);
    // A failure inside a pick or a drag of the resting tool costs that event only: a beep.
    select.Add<CSelectTool>(kCmdSelectObjects, [](CSelectTool& tool, CToolContext& ctx) {
        // The guard covers the whole call of the tool. Whatever the tool had changed before the
        // failure is not put back here.
        try {
            tool.OnSelectObjects(ctx);
        } catch (const CException&) {
            // Only CException objects, and those of classes derived from it, stop here; another
            // kind of exception goes on to the caller. The step is not touched and the tool is not
            // ended, so the next event finds the tool still current.
            ctx.Beep();
        }
    });   // COrlaDoc::OnSelectObjects
    // The node-edit switches and commands hand the next press back to the resting tool.
    const auto thenSelect = [owner](auto entry) {
        // The stored lambda holds its own copies of owner and entry, because entry is a temporary
        // at the places that call this helper. Since entry is declared auto, a lambda of its own
        // type can be passed each time, as long as it takes the node tools and the context.
        return [owner, entry](CNodeEditTools& nodes, CToolContext& ctx) {
            // The node command must run first: the resting tool is then called in the same context
            // and starts from the nodes and the mode that the command has left behind. In the
            // other order it would work on a state about to change.
            entry(nodes, ctx);
            // The select tool is looked up when the command runs, not while it is bound, so no
            // reference to the tool is kept in the binding.
            owner->Tools().Get<CSelectTool>().OnSelectObjects(ctx);
        };
    };
    // This table stays in use further down, where the Edit Mode commands are added to it through
    // nodeCommand, so it must not be given a shorter scope.
    CToolTable nodes(doc);
    nodes.Add<CNodeEditTools>(kCmdStartEdit, thenSelect([](CNodeEditTools& t, CToolContext& c) { t.OnStartEdit(c); }));   // COrlaDoc::OnStartEdit
    // Despite its name, kCmdNodeEditLast is the command that ends node editing.
    nodes.Add<CNodeEditTools>(kCmdNodeEditLast, thenSelect([](CNodeEditTools& t, CToolContext& c) { t.OnEndEdit(c); }));   // COrlaDoc::OnEndEdit
    // Duplicate and the two flips are methods of the select tool itself, so they are bound without
    // thenSelect.
    select.Add(cmdstate::kDuplicateSelection, &CSelectTool::OnDuplicate);   // COrlaDoc::OnDuplicate
    select.Add(cmdstate::kFlipHorizontal, &CSelectTool::OnFlipHorizontal);   // COrlaDoc::OnFlipHorizontal
    select.Add(cmdstate::kFlipVertical, &CSelectTool::OnFlipVertical);   // COrlaDoc::OnFlipVertical
    // Arrange and group commands
    CToolTable arrange(doc);
    arrange.Add(cmdstate::kBringToFront, &CArrangeTools::OnBringToFront);         // COrlaDoc::OnBringToFront
    arrange.Add(cmdstate::kPutToBack, &CArrangeTools::OnPutToBack);               // COrlaDoc::OnPutToBack
    arrange.Add(cmdstate::kBringForwardOne, &CArrangeTools::OnBringForwardOne);   // COrlaDoc::OnBringForwardOne
    arrange.Add(cmdstate::kPutBackOne, &CArrangeTools::OnPutBackOne);             // COrlaDoc::OnPutBackOne
    arrange.Add(cmdstate::kReverseOrder, &CArrangeTools::OnReverseOrder);         // COrlaDoc::OnReverseOrder
    arrange.Add(cmdstate::kGroup, &CArrangeTools::OnGroup);                       // COrlaDoc::OnGroup
    arrange.Add(cmdstate::kUngroup, &CArrangeTools::OnUngroup);                   // COrlaDoc::OnUngroup
    arrange.Add(cmdstate::kMakePath, &CArrangeTools::OnMakePath);                 // COrlaDoc::OnMakePath
    arrange.Add(cmdstate::kExplode, &CArrangeTools::OnExplode);                   // COrlaDoc::OnExplode
    // The id ending in Key is a second way to the same command and needs a binding of its own.
    // Several of the change commands below have such a twin; moving just one of a pair to a new
    // method would make the two behave differently.
    arrange.Add(cmdstate::kExplodeKey, &CArrangeTools::OnExplode);                // COrlaDoc::OnExplode
    arrange.Add(kCmdDeleteAll, &CArrangeTools::OnDeleteAll);                      // COrlaDoc::OnDeleteAll
    arrange.Add(kCmdDeleteLast, &CArrangeTools::OnDeleteLast);                    // COrlaDoc::OnDeleteLast
    arrange.Add(kCmdDeleteSelection, &CArrangeTools::OnDeleteSelection);          // COrlaDoc::OnDeleteSelection
    arrange.Add(cmdstate::kSelectAll, &CArrangeTools::OnSelectAll);               // COrlaDoc::OnSelectAll
    arrange.Add(cmdstate::kSwitchDirection, &CArrangeTools::OnSwitchDirection);   // COrlaDoc::OnSwitchDirection
    arrange.Add(cmdstate::kUnmask, &CArrangeTools::OnUnmask);                     // COrlaDoc::OnUnmask
    arrange.Add(kCmdDeleteAny, &CArrangeTools::OnDeleteAny);                      // COrlaDoc::OnDeleteAny
    arrange.Add(kCmdDeletePart, &CArrangeTools::OnDeletePart);                    // COrlaDoc::OnDeletePart
    // The bars ask the family for the drawing-order tests from the first idle pass on.
    doc.Tools().Get<CArrangeTools>();
    // The result is dropped, so the call is here for what it sets up. Like the Get call before it,
    // it runs while the commands are installed and does not wait for the first command.
    ContextOf(doc);
    // The attribute commands: line, fill and layer of the selection or of new shapes.
    CToolTable attributes(doc);
    using Attr = CAttributeTools;
    // These entries are written once because several ids share them. They capture nothing and can
    // be copied into as many bindings as needed.
    const auto lineStyle = [](Attr& t, CToolContext& c) { t.OnLineStyle(c); };
    const auto lineColour = [](Attr& t, CToolContext& c) { t.OnLineColour(c); };
    const auto fillStyle = [](Attr& t, CToolContext& c) { t.OnFillStyle(c); };
    const auto fillColour = [](Attr& t, CToolContext& c) {
        // OnFillColour takes a colour as its second argument, for which a command has no use. The
        // local is there to complete the call and is dropped afterwards; code that needs the
        // colour has to call the method itself.
        COLORREF colour = 0;
        t.OnFillColour(c, colour);
    };
    const auto layers = [](Attr& t, CToolContext& c) {
        // A fresh, empty name for each run, so no layer name is carried over from one command to
        // the next. It is dropped after the call, like the colour above.
        CString name;
        t.OnLayers(c, name);
    };
    // Three ids reach the line style here and a fourth, kModeChangeLine, is added further down.
    // The fill style has the same set of four, so a new entry for one will usually want its
    // counterpart for the other.
    attributes.Add<Attr>(cmdstate::kLineStyle, lineStyle);                       // COrlaDoc::OnLineStyle
    attributes.Add<Attr>(kTopLineButton, lineStyle);                             // COrlaDoc::OnLineStyle
    attributes.Add<Attr>(kTopChangeLine, lineStyle);                             // COrlaDoc::OnLineStyle
    attributes.Add<Attr>(cmdstate::kLineColour, lineColour);                     // COrlaDoc::OnLineColour
    attributes.Add<Attr>(kTopLineColourButton, lineColour);                      // COrlaDoc::OnLineColour
    attributes.Add<Attr>(cmdstate::kFillStyle, fillStyle);                       // COrlaDoc::OnFillStyle
    attributes.Add<Attr>(kTopFillButton, fillStyle);                             // COrlaDoc::OnFillStyle
    attributes.Add<Attr>(kTopChangeFill, fillStyle);                             // COrlaDoc::OnFillStyle
    attributes.Add<Attr>(cmdstate::kFillColour, fillColour);                     // COrlaDoc::OnFillColour
    attributes.Add<Attr>(kTopFillColourButton, fillColour);                      // COrlaDoc::OnFillColour
    // The layer commands, Setup > Layers... and the top area's Layers button: a framed selection's
    // layer, or the Layers dialog, after which the frame shows the new current layer.
    attributes.Add<Attr>(cmdstate::kChangeLayer, layers);                        // COrlaDoc::OnLayers
    // Five ids share the layers entry, so none of them can be told from the others inside OnLayers
    // by its arguments.
    attributes.Add<Attr>(kTopChangeLayer, layers);                               // COrlaDoc::OnLayers
    attributes.Add<Attr>(cmdstate::kModeChangeLayer, layers);                    // COrlaDoc::OnLayers
    attributes.Add<Attr>(cmdstate::kEditLayers, layers);                         // COrlaDoc::OnLayers
    attributes.Add<Attr>(kTopLayerButton, layers);                               // COrlaDoc::OnLayers
    attributes.Add(cmdstate::kCurrentLayer, &Attr::OnCurrentLayer);             // COrlaDoc::OnCurrentLayer
    // Three ids for Change Drawing; the three Advanced ids below are bound to this method as well.
    attributes.Add(cmdstate::kChangeDrawing, &Attr::OnChangeDrawing);            // COrlaDoc::OnChangeDrawing
    attributes.Add(cmdstate::kChangeDrawingKey, &Attr::OnChangeDrawing);         // COrlaDoc::OnChangeDrawing
    attributes.Add(cmdstate::kModeChangeDrawing, &Attr::OnChangeDrawing);        // COrlaDoc::OnChangeDrawing
    attributes.Add(cmdstate::kChangePads, &Attr::OnChangePads);                  // COrlaDoc::OnChangePads
    attributes.Add(cmdstate::kChangePadsKey, &Attr::OnChangePads);               // COrlaDoc::OnChangePads
    attributes.Add(cmdstate::kModeChangePads, &Attr::OnChangePads);              // COrlaDoc::OnChangePads
    attributes.Add(cmdstate::kChangeTracks, &Attr::OnChangeTracks);              // COrlaDoc::OnChangeTracks
    attributes.Add(cmdstate::kChangeTracksKey, &Attr::OnChangeTracks);           // COrlaDoc::OnChangeTracks
    // The Edit Mode box's Line and Fill are the top area's Change Line and Change Fill.
    attributes.Add<Attr>(cmdstate::kModeChangeLine, lineStyle);                  // COrlaDoc::OnChangeLineOfSelection
    // Bound to the same entry as the fill buttons above, so the Edit Mode box and the top area
    // cannot drift apart.
    attributes.Add<Attr>(cmdstate::kModeChangeFill, fillStyle);                  // COrlaDoc::OnFillStyle
    attributes.Add(kCmdLockFill, &Attr::OnLockFill);
    attributes.Add(kCmdLockFillKey, &Attr::OnLockFill);
    attributes.Add(cmdstate::kApplyAttributes, &Attr::OnApply);
    // Change Text and Change Dimensioning open the selected shape's own settings; Advanced
    // changes layer, line and fill together.
    for (UINT id : {cmdstate::kChangeText, cmdstate::kChangeTextKey, cmdstate::kModeChangeText, cmdstate::kChangeDimensioning,
                    cmdstate::kChangeDimensioningKey, cmdstate::kModeChangeDimensioning})
        doc.OnCommandId(id, [owner] { owner->OnProperties(); });
    // Advanced has no method of its own: its three ids run OnChangeDrawing, just as those of
    // Change Drawing do. Whoever changes that method changes both commands.
    for (UINT id : {cmdstate::kChangeAdvanced, cmdstate::kChangeAdvancedKey, cmdstate::kModeChangeAdvanced})
        attributes.Add(id, &Attr::OnChangeDrawing);
    // The third id for tracks. The other two are bound further up, and all three have to stay on
    // the same method.
    attributes.Add(cmdstate::kModeChangeTracks, &Attr::OnChangeTracks);          // COrlaDoc::OnChangeTracks
    // Curve and path tools
    lines.Add(kToolLinearTrack, &CLineTools::OnDrawLinearTrack);   // COrlaDoc::OnDrawLinearTrack
    // Node commands: the Edit Mode commands on the node selection
    const auto nodeCommand = [&](UINT id, int operation) {
        // The operation is copied into the inner lambda, since the parameter is gone once this
        // helper returns; nodes and thenSelect are reached by reference, which holds only because
        // the helper is used inside this function. kCmdAddNode, for example, becomes
        // RunNodeCommand(c, kNodeEditAddNode) followed by OnSelectObjects.
        nodes.Add<CNodeEditTools>(id, thenSelect([operation](CNodeEditTools& t, CToolContext& c) { t.RunNodeCommand(c, operation); }));
    };
    // These eight commands differ only in the operation code. A new one needs a code that
    // RunNodeCommand handles and one more line here.
    nodeCommand(kCmdSmoothNode, kNodeEditSmoothNode);   // COrlaDoc::OnSmoothNode
    nodeCommand(kCmdAddNode, kNodeEditAddNode);   // COrlaDoc::OnAddNode
    nodeCommand(kCmdDeleteNode, kNodeEditDeleteNode);   // COrlaDoc::OnDeleteNode
    nodeCommand(kCmdToLine, kNodeEditToLine);   // COrlaDoc::OnToLine
    nodeCommand(kCmdToCurve, kNodeEditToCurve);   // COrlaDoc::OnToCurve
    nodeCommand(kCmdToArc, kNodeEditToArc);   // COrlaDoc::OnToArc
    nodeCommand(kCmdFlipSegment, kNodeEditFlip);   // COrlaDoc::OnFlipSegment
    nodeCommand(kCmdDeleteSegment, kNodeEditDeleteSegment);   // COrlaDoc::OnDeleteSegment
    // Adjust and join have methods of their own and no operation code. They still go through
    // thenSelect, because without it the resting tool would not be called after the command.
    nodes.Add<CNodeEditTools>(kCmdNodeEdit, thenSelect([](CNodeEditTools& t, CToolContext& c) { t.OnAdjust(c); }));   // COrlaDoc::OnAdjust
    nodes.Add<CNodeEditTools>(kCmdJoinNodes, thenSelect([](CNodeEditTools& t, CToolContext& c) { t.OnJoinNodes(c); }));   // COrlaDoc::OnJoinNodes
    nodes.Add(kCmdEndCellWidth, &CNodeEditTools::OnEndCellWidthAdjustment);   // COrlaDoc::OnEndCellWidthAdjustment
    // Boundary tools: boundary fill, clip path by boundary, contours and outline
    CToolTable boundary(doc);
    boundary.Add(kToolBoundaryFill, &CBoundaryTools::OnBoundaryFill);                   // COrlaDoc::OnBoundaryFill
    boundary.Add(kToolClipPathFromBoundary, &CBoundaryTools::OnClipPathFromBoundary);   // COrlaDoc::OnClipPathFromBoundary
    // The table is captured by reference for use during this call, while type is copied into the
    // stored lambda. The entries belong to CContourTools, not to the class of the two boundary
    // tools above, so the two groups work on different tool objects.
    const auto contour = [&boundary](UINT id, int type) {
        boundary.Add<CContourTools>(id, [type](CContourTools& t, CToolContext& c) { t.OnContour(c, type); });
    };
    // Eight ids lead to six contour types, as the closed and the bitmap contour have a menu twin
    // each. The type is passed as an argument, so OnContour does not need to know which id was
    // used.
    contour(kToolContourClosed, kContourClosed);         // COrlaDoc::OnContour
    contour(kToolContourClosedMenu, kContourClosed);     // COrlaDoc::OnContour
    contour(kToolContourSelection, kContourSelection);   // COrlaDoc::OnContour
    contour(kToolContourSingle, kContourSingle);         // COrlaDoc::OnContour
    contour(kToolContourText, kContourText);             // COrlaDoc::OnContour
    contour(kToolContourBitmap, kContourBitmap);         // COrlaDoc::OnContour
    contour(kToolContourBitmapMenu, kContourBitmap);     // COrlaDoc::OnContour
    contour(kToolOutline, kContourOutline);              // COrlaDoc::OnContour
    // Setup option commands
    InstallSetupOptionCommands(doc);
    // From here on one table takes the bindings of many tool classes, which works because the
    // class is given or deduced at each Add.
    CToolTable table(doc);
    // COrlaDoc::OnDrawDoubleLine
    const auto doubleLine = [](bool closed) {
        // closed is copied, so each of the ids below keeps its own value after this factory has
        // returned.
        return [closed](CDblLineTools& tools, CToolContext& ctx) { tools.OnDrawDoubleLine(ctx, closed); };
    };
    // kToolDoubleLinePath and kToolDoubleLineOpen both pass false and so start the same tool in
    // the same way; only kToolDoubleLineClosed passes true.
    table.Add<CDblLineTools>(kToolDoubleLinePath, doubleLine(false));
    table.Add<CDblLineTools>(kToolDoubleLineOpen, doubleLine(false));
    table.Add<CDblLineTools>(kToolDoubleLineClosed, doubleLine(true));
    table.Add(kCmdPaste, &CInsertTools::OnPaste);                              // COrlaDoc::PasteClipboard
    table.Add(kCmdPasteHere, &CInsertTools::OnPasteHere);                      // COrlaDoc::PasteClipboard, here
    table.Add(kCmdFileAdd, &CInsertTools::OnFileAdd);                          // COrlaDoc::OnFileAdd
    table.Add(kCmdLoadComponent, &CInsertTools::OnLoadComponent);              // COrlaDoc::OnLoadComponent
    table.Add(kCmdImportBitmap, &CInsertTools::OnImportBitmap);                // COrlaDoc::ToolImportBitmap
    // Import and export of bitmaps are split between two classes, CInsertTools and
    // CPictureFileTools, so they do not share a tool object.
    table.Add(kCmdExportBitmap, &CPictureFileTools::OnExportBitmap);           // COrlaDoc::OnExportBitmap
    table.Add(kCmdSaveAsComponent, &CComponentFileTools::OnSaveAsComponent);   // COrlaDoc::OnSaveAsComponent
    table.Add(bitmapcmd::kSilhouette, &CBitmapTools::OnSilhouette);            // COrlaDoc::ToolBitmapSilhouette
    // Five of the six 3D commands collect their points over several events and keep them in
    // members of CThreeDTools. They count on the table handing them the same object each time.
    // OnOblique is the exception and finishes within one call.
    table.Add(kTool3DIsometric, &CThreeDTools::OnIsometric);                   // COrlaDoc::OnIsometric
    table.Add(kTool3DOblique, &CThreeDTools::OnOblique);                       // COrlaDoc::OnOblique
    table.Add(kTool3DPerspectiveSingle, &CThreeDTools::OnPerspectiveSingle);   // COrlaDoc::OnPerspectiveSingle
    table.Add(kTool3DPerspectiveDouble, &CThreeDTools::OnPerspectiveDouble);   // COrlaDoc::OnPerspectiveDouble
    table.Add(kTool3DExtrude, &CThreeDTools::OnExtrude);                       // COrlaDoc::OnExtrude
    table.Add(kTool3DRevolve, &CThreeDTools::OnRevolve);                       // COrlaDoc::OnRevolve
    // Clip commands, clip paths, delete and select by region
    const auto clipTo = [](int region) {
        // One method clips to seven kinds of region, and the copied region code is all that tells
        // them apart. Clipping to clip paths takes no code and has its own methods below.
        return [region](CClipTools& tools, CToolContext& ctx) { tools.OnClipToRegion(ctx, region); };
    };
    table.Add<CClipTools>(cliptools::kCmdClipToBox, clipTo(cliptools::kRegionClipBox));          // COrlaDoc::OnClipToBox
    table.Add<CClipTools>(cliptools::kCmdClipToCircle, clipTo(cliptools::kRegionCircle));        // COrlaDoc::OnClipToCircle
    table.Add<CClipTools>(cliptools::kCmdClipToEllipse, clipTo(cliptools::kRegionEllipse));      // COrlaDoc::OnClipToEllipse
    table.Add<CClipTools>(cliptools::kCmdClipToPolygon, clipTo(cliptools::kRegionPolygon));      // COrlaDoc::OnClipToPolygon
    table.Add<CClipTools>(cliptools::kCmdClipToStar, clipTo(cliptools::kRegionStar));            // COrlaDoc::OnClipToStar
    table.Add<CClipTools>(cliptools::kCmdClipToLasso, clipTo(cliptools::kRegionLasso));          // COrlaDoc::OnClipToLasso
    table.Add<CClipTools>(cliptools::kCmdClipToArea, clipTo(cliptools::kRegionArea));            // COrlaDoc::OnClipToArea
    table.Add(cliptools::kCmdClipToClipPath, &CClipTools::OnClipToClipPath);   // COrlaDoc::OnClipToClipPath
    table.Add(cliptools::kCmdClipSelectionToClipPaths,
              &CClipTools::OnClipSelectionToClipPaths);                     // COrlaDoc::OnClipSelectionToClipPaths
    // The curve tools and the path engine.
    table.Add(kToolBezierClosed, &CCurveTools::OnDrawBezierClosed);             // COrlaDoc::OnDrawBezierClosed
    // The plain Bezier tools have one method each, while the three double-line Bezier tools
    // further down go through OnDrawPath with a type. A change to Bezier drawing may have to be
    // made on both routes.
    table.Add(kToolBezierOpen, &CCurveTools::OnDrawBezierOpen);                 // COrlaDoc::OnDrawBezierOpen
    table.Add(kToolBezierTangents, &CCurveTools::OnDrawBezierTangents);         // COrlaDoc::OnDrawBezierTangents
    table.Add(kToolCompoundPath, &CCurveTools::OnDrawCompoundPath);             // COrlaDoc::OnDrawCompoundPath
    table.Add(kToolCompoundPathMenu, &CCurveTools::OnDrawCompoundPath);         // COrlaDoc::OnDrawCompoundPath
    table.Add(kToolCompoundTrack, &CCurveTools::OnDrawCompoundTrack);           // COrlaDoc::OnDrawCompoundTrack
    table.Add(kToolLinearTrackArea, &CCurveTools::OnDrawLinearTrackArea);       // COrlaDoc::OnDrawLinearTrackArea
    table.Add(kToolCompoundTrackArea, &CCurveTools::OnDrawCompoundTrackArea);   // COrlaDoc::OnDrawCompoundTrackArea
    // Seven commands reach one OnPathSegment by their segment code. Line, Bezier and arc each have
    // a plain and a closing code; the new sub-path has just one.
    const auto segment = [](int kind) {
        return [kind](CCurveTools& t, CToolContext& c) { t.OnPathSegment(c, kind); };
    };
    table.Add<CCurveTools>(kCmdPathLine, segment(curvetools::kSegLine));               // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathLineClose, segment(curvetools::kSegLineClose));     // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathBezier, segment(curvetools::kSegBezier));           // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathBezierClose, segment(curvetools::kSegBezierClose)); // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathArc, segment(curvetools::kSegArc));                 // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathArcClose, segment(curvetools::kSegArcClose));       // COrlaDoc::OnPathSegment
    table.Add<CCurveTools>(kCmdPathNewSub, segment(curvetools::kSegNewSubPath));       // COrlaDoc::OnPathSegment
    // The pad placement tools, one per pad kind and angle.
    for (const CPadCommand& c : kPadCommands) {
        // kind and angle are copied into locals so that the stored lambda holds plain values and
        // no reference to the table row. Two rows with the same kind and different angles give two
        // separate commands.
        const int kind = c.kind;
        const double angle = c.angle;
        // The loop makes one binding per row of kPadCommands, so a new pad command needs a row
        // there and no change here. The row's command is cast to the unsigned type that the table
        // takes.
        table.Add<CPadTools>(static_cast<UINT>(c.command), [kind, angle](CPadTools& t, CToolContext& ctx) {
            t.OnPlacePad(ctx, kind, angle);   // COrlaDoc::PadTool
        });
    }
    // Both codes are needed: type picks the form of the path, and kind tells a path of the drawing
    // from a clip path. Both are int, so a swapped pair would compile without a warning.
    const auto path = [](int type, int kind) {
        return [type, kind](CCurveTools& t, CToolContext& c) { t.OnDrawPath(c, type, kind); };
    };
    table.Add<CCurveTools>(curvetools::kToolBezierDoubleLine,
                           path(curvetools::kPathBezierDoubleLine, kPathDrawing));   // COrlaDoc::OnDrawPath(8, 0)
    table.Add<CCurveTools>(curvetools::kToolTangentBezierDoubleLine,
                           path(curvetools::kPathTangentBezierDoubleLine, kPathDrawing));   // COrlaDoc::OnDrawPath(9, 0)
    table.Add<CCurveTools>(curvetools::kToolBezierDoubleLineClosed,
                           path(curvetools::kPathClosedBezierDoubleLine, kPathDrawing));   // COrlaDoc::OnDrawPath(10, 0)
    // The clip path borrows the type of the compound track area; what sets it apart is kPathClip,
    // the second code. A change to how OnDrawPath handles that type therefore also reaches the
    // clip path tool.
    table.Add<CCurveTools>(cliptools::kCmdDrawClipPath,
                           path(curvetools::kPathCompoundTrackArea, kPathClip));   // COrlaDoc::OnDrawClipPath
    table.Add(cliptools::kCmdDrawClipRectangle, &CClipTools::OnDrawClipRectangle);   // COrlaDoc::OnDrawClipRectangle
    table.Add(cliptools::kCmdCreateClipPaths, &CClipTools::OnCreateClipPaths);       // COrlaDoc::OnCreateClipPaths
    using Region = void (CClipTools::*)(CToolContext&, int);
    // Binds the method as well as its argument, so one helper serves five methods. They all have
    // to match the Region signature, a context and an int, to be held in the table below.
    const auto withMode = [](Region entry, int mode) {
        // The brackets around tools.*entry are required, because the call would otherwise bind
        // tighter than the member pointer operator. The method runs on the CClipTools object that
        // the table passes in.
        return [entry, mode](CClipTools& tools, CToolContext& ctx) { (tools.*entry)(ctx, mode); };
    };
    // COrlaDoc::OnDeleteByBox, OnDeleteByLasso, OnDeleteByClipPath, OnSelectByLasso, OnSelectByClipPath
    const struct {
        // Kept as int and cast to UINT when the row is added.
        int id;
        // The method that works through the region, three of them for deleting and two for
        // selecting.
        Region entry;
        // The plain command of each method passes kEnclosureAsSet, its Crossing form
        // kEnclosedOrCrossing and its Enclosed form kEnclosedOnly. Five methods with three modes
        // each make the 15 rows, so a new region method needs three rows to be complete.
        int mode;
    } regionCommands[] = {
        {cliptools::kCmdDeleteByBox, &CClipTools::OnDeleteByBox, cliptools::kEnclosureAsSet},
        {cliptools::kCmdDeleteByBoxCrossing, &CClipTools::OnDeleteByBox, cliptools::kEnclosedOrCrossing},
        {cliptools::kCmdDeleteByBoxEnclosed, &CClipTools::OnDeleteByBox, cliptools::kEnclosedOnly},
        {cliptools::kCmdDeleteByLasso, &CClipTools::OnDeleteByLasso, cliptools::kEnclosureAsSet},
        {cliptools::kCmdDeleteByLassoCrossing, &CClipTools::OnDeleteByLasso, cliptools::kEnclosedOrCrossing},
        {cliptools::kCmdDeleteByLassoEnclosed, &CClipTools::OnDeleteByLasso, cliptools::kEnclosedOnly},
        {cliptools::kCmdDeleteByClipPath, &CClipTools::OnDeleteByClipPath, cliptools::kEnclosureAsSet},
        {cliptools::kCmdDeleteByClipPathCrossing, &CClipTools::OnDeleteByClipPath, cliptools::kEnclosedOrCrossing},
        {cliptools::kCmdDeleteByClipPathEnclosed, &CClipTools::OnDeleteByClipPath, cliptools::kEnclosedOnly},
        {cliptools::kCmdSelectByLasso, &CClipTools::OnSelectByLasso, cliptools::kEnclosureAsSet},
        {cliptools::kCmdSelectByLassoCrossing, &CClipTools::OnSelectByLasso, cliptools::kEnclosedOrCrossing},
        {cliptools::kCmdSelectByLassoEnclosed, &CClipTools::OnSelectByLasso, cliptools::kEnclosedOnly},
        {cliptools::kCmdSelectByClipPath, &CClipTools::OnSelectByClipPath, cliptools::kEnclosureAsSet},
        {cliptools::kCmdSelectByClipPathCrossing, &CClipTools::OnSelectByClipPath, cliptools::kEnclosedOrCrossing},
        {cliptools::kCmdSelectByClipPathEnclosed, &CClipTools::OnSelectByClipPath, cliptools::kEnclosedOnly},
    };
    // withMode copies the method pointer and the mode out of the row, so the bindings do not
    // depend on this local array, which is gone when the function returns. The row of
    // kCmdDeleteByLassoEnclosed ends up as OnDeleteByLasso(ctx, kEnclosedOnly).
    for (const auto& c : regionCommands)
        table.Add<CClipTools>(static_cast<UINT>(c.id), withMode(c.entry, c.mode));
    // The radial lock settings belong to no tool family, so they are bound on the document itself
    // and get no tool context. Both ids open the same settings and leave the lock switch alone at
    // this point.
    doc.OnCommandId(kCmdRadialLockSettings, [owner] { RunRadialLockSettings(*owner); });   // COrlaDoc::OnRadialLock
    doc.OnCommandId(kCmdRadialLockSettingsShort, [owner] { RunRadialLockSettings(*owner); });   // COrlaDoc::OnSetupRadialLock
    // The Drawing Aids box's Radial Lock button: the lock goes on, then its settings.
    doc.OnCommandId(kCmdRadialLockButtonSettings, [owner] {   // COrlaDoc::OnRadialLockSettings
        // The lock is switched on before the settings are shown, so it does not wait for their
        // answer, and nothing in this entry sets it back to 0.
        owner->m_drawSet.m_radialLock = 1;
        // Without a frame there is no palette to refresh, and the lock is still set. The refresh
        // has to follow the assignment, or the palette would be brought up to date from the old
        // value.
        if (CDocFrameLink* frame = owner->Frame())
            frame->RefreshToolPalette();
        RunRadialLockSettings(*owner);
    });
    table.Add(kToolRectArray, &CArrayTools::OnRectangularArray);   // COrlaDoc::OnRectangularArray
    table.Add(kToolCircArray, &CArrayTools::OnCircularArray);      // COrlaDoc::OnCircularArray
    // Names CBitmapTools once for the nine bindings below. set is copied into the stored lambda,
    // while the table is reached by reference only as long as this function runs.
    const auto bitmaps = [&table](UINT id, auto set) {
        table.Add<CBitmapTools>(id, [set](CBitmapTools& tools, CToolContext& ctx) { set(tools, ctx); });
    };
    // These commands come in pairs that set a state and do not toggle it, so giving the same
    // command twice asks for the same state again.
    bitmaps(bitmapcmd::kEnableTransparency, [](CBitmapTools& t, CToolContext& c) { t.SetTransparency(c, true); });
    bitmaps(bitmapcmd::kDisableTransparency, [](CBitmapTools& t, CToolContext& c) { t.SetTransparency(c, false); });
    // Hide and show are one setter with opposite flags. The flag is about hiding, so showing the
    // white pixels passes false.
    bitmaps(bitmapcmd::kHideWhitePixels, [](CBitmapTools& t, CToolContext& c) { t.SetHideWhite(c, true); });
    bitmaps(bitmapcmd::kShowWhitePixels, [](CBitmapTools& t, CToolContext& c) { t.SetHideWhite(c, false); });
    // Full colour, monochrome and greyscale are values of one mode, so each replaces the one
    // before. Inversion has a setter of its own and is not part of that mode.
    bitmaps(bitmapcmd::kFullColour, [](CBitmapTools& t, CToolContext& c) { t.SetColourMode(c, kBitmapFullColour); });
    bitmaps(bitmapcmd::kMonochrome, [](CBitmapTools& t, CToolContext& c) { t.SetColourMode(c, kBitmapBlackWhite); });
    bitmaps(bitmapcmd::kGreyScale, [](CBitmapTools& t, CToolContext& c) { t.SetColourMode(c, kBitmapGreyscale); });
    bitmaps(bitmapcmd::kInverted, [](CBitmapTools& t, CToolContext& c) { t.SetInverted(c, true); });
    bitmaps(bitmapcmd::kNotInverted, [](CBitmapTools& t, CToolContext& c) { t.SetInverted(c, false); });
    table.Add(bitmapcmd::kVectoriseBitmap, &CBitmapTools::OnVectoriseBitmap);   // COrlaDoc::OnVectoriseBitmap
    table.Add(bitmapcmd::kColourProperties, &CBitmapTools::OnColourProperties);   // COrlaDoc::ToolBitmapColours
    table.Add(bitmapcmd::kReducePixels, &CBitmapTools::OnReducePixels);           // COrlaDoc::ToolBitmapPixels
    table.Add(bitmapcmd::kReduceColours, &CBitmapTools::OnReduceColours);         // COrlaDoc::ToolBitmapColourReduce
    // Not to be confused with bitmapcmd::kSilhouette, bound further up to OnSilhouette: these are
    // two ids and two methods with similar names.
    table.Add(bitmapcmd::kMakeSilhouette, &CBitmapTools::OnMakeSilhouette);       // COrlaDoc::OnMakeSilhouette
    // Dimension tools
    const auto linearDim = [](int kind) {
        return [kind](CDimensionTools& t, CToolContext& c) { t.OnDrawLinearDim(c, kind); };
    };
    // Linear and radial dimensions have a factory each because they run different methods. The
    // kinds are plain int in both, so a radial kind given to linearDim would compile and reach the
    // wrong method.
    const auto radialDim = [](int kind) {
        return [kind](CDimensionTools& t, CToolContext& c) { t.OnDrawRadialDim(c, kind); };
    };
    table.Add<CDimensionTools>(kToolDimParallel, linearDim(kDimParallel));       // COrlaDoc::OnDrawLinearDim(1)
    table.Add<CDimensionTools>(kToolDimVertical, linearDim(kDimVertical));       // COrlaDoc::OnDrawLinearDim(2)
    table.Add<CDimensionTools>(kToolDimHorizontal, linearDim(kDimHorizontal));   // COrlaDoc::OnDrawLinearDim(3)
    table.Add<CDimensionTools>(kToolDimRadius1, radialDim(kDimRadius1));         // COrlaDoc::OnDrawRadialDim(4)
    table.Add<CDimensionTools>(kToolDimRadius2, radialDim(kDimRadius2));         // COrlaDoc::OnDrawRadialDim(5)
    table.Add<CDimensionTools>(kToolDimDiameter1, radialDim(kDimDiameter1));     // COrlaDoc::OnDrawRadialDim(6)
    table.Add<CDimensionTools>(kToolDimDiameter2, radialDim(kDimDiameter2));     // COrlaDoc::OnDrawRadialDim(7)
    // Angular dimensions and leaders have no kinds to choose from, so their methods are bound
    // directly.
    table.Add(kToolDimAngular, &CDimensionTools::OnDrawAngularDim);              // COrlaDoc::OnDrawAngularDim
    table.Add(kToolDimLeader, &CDimensionTools::OnDrawLeader);                   // COrlaDoc::OnDrawLeader
    // Transforms
    const auto transform = [](TransformKind kind) {
        // One OnTransform serves six tools and is told by the TransformKind which one runs, so its
        // steps must take care of all six kinds. A change meant for one of them has to be guarded
        // by the kind.
        return [kind](CTransformTools& t, CToolContext& c) { t.OnTransform(c, kind); };
    };
    table.Add<CTransformTools>(kToolMoveCopy, transform(TransformKind::kMove));        // COrlaDoc::OnMoveCopy
    table.Add<CTransformTools>(kToolMirrorImage, transform(TransformKind::kMirror));   // COrlaDoc::OnMirrorImage
    table.Add<CTransformTools>(kToolRotate, transform(TransformKind::kRotate));        // COrlaDoc::OnRotate
    table.Add<CTransformTools>(kToolAlterSize, transform(TransformKind::kSize));       // COrlaDoc::OnAlterSize
    table.Add<CTransformTools>(kToolStretch, transform(TransformKind::kStretch));      // COrlaDoc::OnStretch
    table.Add<CTransformTools>(kToolShear, transform(TransformKind::kShear));          // COrlaDoc::OnShear
    // The matrix transformation has a method of its own and no TransformKind, yet belongs to the
    // same class as the six above.
    table.Add(kToolMatrixTransform, &CTransformTools::OnMatrixTransformation);       // COrlaDoc::OnMatrixTransformation
    // Align, match size, space evenly
    table.Add(kToolAlign, &CAlignTools::OnAlign);               // COrlaDoc::OnAlign
    table.Add(kToolMatchSize, &CAlignTools::OnMatchSize);       // COrlaDoc::OnMatchSize
    table.Add(kToolSpaceEvenly, &CAlignTools::OnSpaceEvenly);   // COrlaDoc::OnSpaceEvenly
    // Point and construction-point tools
    table.Add(kToolSinglePoint, &CPointTools::OnDrawSinglePoint);                // COrlaDoc::OnDrawSinglePoint
    // The menu twin of the single point tool; the construction point below is a different method
    // and not a variant of it.
    table.Add(kToolSinglePointMenu, &CPointTools::OnDrawSinglePoint);            // COrlaDoc::OnDrawSinglePoint
    table.Add(kToolConstructionPoint, &CPointTools::OnDrawConstructionPoint);    // COrlaDoc::OnDrawConstructionPoint
    table.Add(kToolPointsAlong, &CPointTools::OnPointsAlongObject);              // COrlaDoc::OnPointsAlongObject
    table.Add(kToolPointsDividing, &CPointTools::OnPointsDividingObject);        // COrlaDoc::OnPointsDividingObject
    table.Add(kToolPointsAround, &CPointTools::OnPointsAroundArc);               // COrlaDoc::OnPointsAroundArc
    table.Add(kToolPointAtIntersection, &CPointTools::OnPointAtIntersection);    // COrlaDoc::OnPointAtIntersection
    // Board and path conversions, make component
    const auto convert = [owner](ConversionType type) { return [owner, type] { CConversionTools(*owner).Convert(type); }; };
    // Each run builds a CConversionTools for the document, calls Convert and lets the object go at
    // the end of the statement. Nothing is kept from one conversion to the next, and no tool steps
    // are involved.
    doc.OnCommandId(cmdstate::kDrawingConvert1, convert(ConversionType::kToTrackArea));          // COrlaDoc::ConvertSelection(0)
    // The numbers in the ids start at 1 and follow no order of the types' names: 2 is the
    // conversion from board to drawing and 3 the one from track area to drawing.
    doc.OnCommandId(cmdstate::kDrawingConvert2, convert(ConversionType::kBoardToDrawing));       // COrlaDoc::ConvertSelection(1)
    doc.OnCommandId(cmdstate::kDrawingConvert3, convert(ConversionType::kTrackAreaToDrawing));   // COrlaDoc::ConvertSelection(2)
    doc.OnCommandId(cmdstate::kDrawingConvert4, convert(ConversionType::kToTracks));             // COrlaDoc::ConvertSelection(3)
    // The path conversions go through the same Convert as the drawing conversions, which therefore
    // has only the type to tell the two groups apart.
    doc.OnCommandId(cmdstate::kPathConvert1, convert(ConversionType::kToSingleLine));            // COrlaDoc::ConvertPaths(4)
    doc.OnCommandId(cmdstate::kPathConvert2, convert(ConversionType::kToDoubleLine));            // COrlaDoc::ConvertPaths(5)
    // Uses the same short-lived object as the conversions, but a method of its own and no type.
    doc.OnCommandId(cmdstate::kMakeComponent, [owner] { CConversionTools(*owner).OnMakeComponent(); });   // COrlaDoc::OnMakeComponent
    // Distort and mould
    table.Add(kToolDistort, &CTransformTools::OnDistort);   // COrlaDoc::OnDistort
    // Distort and mould are methods of CTransformTools, like the transforms above, so state kept
    // in that class is shared with them.
    table.Add(kToolMould, &CTransformTools::OnMould);       // COrlaDoc::OnMould
}
