#pragma once
// The dragged form of a shape whose nodes belong to parts it builds itself (segments of a path,
// a guide, a centre path): the drag's own result, drawn where the shape will be when the drag
// ends. Kinds with a cheaper preview of their own draw that instead.
class CControlsParams;
class CDrawParams;
class CShape;

void DrawDragResult(CShape& shape, CDrawParams* ctx, CControlsParams* request);
