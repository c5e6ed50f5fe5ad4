#pragma once
// The last step of a board object's Make Board Copy: the copy leaves the board's layers for the
// drawing layer, keeping the colours it showed there.
class CShape;
class CShapeList;
class CLayerRules;

// Takes the copy over: on 1 it is in out, on 0 it is deleted. Without layers the copy stays on
// the source's layer and is only recalculated.
int HandOverBoardCopy(const CShape& source, CShape* copy, CShapeList* out, CLayerRules* layers);
