// The Drawing Aids Toolbox and the Path Segment Toolbox: one tool per group, whose pictures
// are the group's. Grid Lock and Step Lock have the lock pictures that the edition may swap
// for its CM and MM Lock buttons.
#include "shell/tooltables_p.h"

namespace {
constexpr ToolWord A = kCursorAids;
constexpr ToolWord Z = kCursorZoom;
constexpr ToolWord N = kToolNoOption;

constexpr ToolWord kAids[] = {
    KV_BITMAP_HEADER,
    KV_SINGLE(A, 33009, 33134, 0, 7001, 7001),   // Grid
    KV_SINGLE(A, 33019, 33302, 0, 7002, 7002),   // Redraw
    KV_SINGLE(A, 33010, 33135, 0, 2237, 2238),   // Grid Lock
    KV_SINGLE(A, 33011, 33136, 0, 2241, 2242),   // Step Lock
    KV_SINGLE(A, 33382, 33135, 0, 2237, 2238),   // CM Lock
    KV_SINGLE(A, 33383, 33136, 0, 2241, 2242),   // MM Lock
    KV_SINGLE(A, 33092, 33138, 0, 7007, 7007),   // Attach
    KV_SINGLE(A, 33018, 33137, 0, 7008, 7008),   // Radial Lock
    KV_SINGLE(Z, 33275, N, 0, 7009, 7009),       // zoom in
    KV_SINGLE(Z, 33276, N, 0, 7010, 7010),       // zoom out
    KV_SINGLE(Z, 33687, N, 0, 7011, 7011),       // previous zoom
    KV_SINGLE(Z, 33695, N, 0, 7012, 7012),       // zoom to the media
    KV_SINGLE(Z, 33854, N, 0, 7013, 7013),       // zoom to the board
    KV_SINGLE(Z, 33696, N, 0, 7014, 7014),       // zoom to the whole drawing
    KV_SINGLE(Z, 33694, N, 0, 7015, 7015),       // zoom to the selection
    KV_SINGLE(A, 57643, N, 0, kBitmapUndoSmall, kBitmapUndoLarge),
    KV_SINGLE(kCursorDelete, 32786, N, 0, 7017, 7017),   // delete the last object
    kToolTableEnd,
};

constexpr ToolWord kPathSegment[] = {
    KV_BITMAP_HEADER,
    KV_SINGLE(kCursorDraw, 33334, N, 0, 7101, 7101),   // line segment
    KV_SINGLE(kCursorDraw, 33341, N, 0, 7102, 7102),   // line segment, or close
    KV_SINGLE(kCursorDraw, 33332, N, 0, 7103, 7103),   // bezier segment
    KV_SINGLE(kCursorDraw, 33342, N, 0, 7104, 7104),   // bezier segment, or close
    KV_SINGLE(kCursorDraw, 33335, N, 0, 7105, 7105),   // arc segment
    KV_SINGLE(kCursorDraw, 33343, N, 0, 7106, 7106),   // arc segment, or close
    KV_SINGLE(kCursorDraw, 33339, N, 0, 7107, 7107),   // new sub-path
    kToolTableEnd,
};
}

std::span<const ToolWord> DrawingAidsToolTableData() { return kAids; }
std::span<const ToolWord> PathSegmentToolTableData() { return kPathSegment; }
