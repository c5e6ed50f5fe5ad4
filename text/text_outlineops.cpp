// The operations that hand a text's geometry to other shapes (3D effects, end points, clipping,
// path and outline segments) work on the characters' outlines: a character has no geometry of
// its own beyond the outline its last layout built.
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "text/char.h"
#include "text/text.h"

// Without an outline nothing is done and code is not written, so the caller must set it to a known
// value before the call.
void CChar::Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams)
{
    if (CShape* outline = Outline())
        outline->Extrude(perspective, pointParams, params, layerId, code, tparams);
}

void CChar::Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                    CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    if (CShape* outline = Outline())
        outline->Revolve(firstAngle, secondAngle, perspective, pointParams, params, layerId, code, tparams);
}

// A character without an outline adds no points and leaves the failed flag as it was, so it does
// not count as a failure.
void CChar::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    if (CShape* outline = Outline())
        outline->CollectEndPoints(points, params, failed);
}

// Returns what the outline reports, or 0 without an outline, so that the text can add up the
// results without testing for blank characters.
int CChar::ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                      CTransformParams* tparams)
{
    CShape* outline = Outline();
    return outline ? outline->ClipPieces(clipped, flags, pieces, params, tparams) : 0;
}

// The abort arguments pass straight to the outline. Without an outline the flag is not touched,
// and 0 is returned.
int CChar::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                              int abortMode, int* abortFlag)
{
    CShape* outline = Outline();
    return outline ? outline->AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag)
                     : 0;
}

int CChar::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    CShape* outline = Outline();
    return outline ? outline->AppendOutlineSegments(out, ctx, sideFlag, abortMode, abortFlag) : 0;
}

// The character list takes the whole operation in a single call, with the arguments unchanged.
// This text adds no abort check of its own here, unlike the counting operations below.
void CText::Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams)
{
    m_characters.Extrude(perspective, pointParams, params, layerId, code, tparams);
}

void CText::Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                    CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    m_characters.Revolve(firstAngle, secondAngle, perspective, pointParams, params, layerId, code, tparams);
}

// All characters report into the same point list and the same failed flag, through the character
// list.
void CText::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    m_characters.CollectEndPoints(points, params, failed);
}

// Adds up the results of the characters in text order. An abort gives no error value of its own:
// the caller gets the total so far and has to look at tparams to tell a partial result from a full
// one.
int CText::ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                      CTransformParams* tparams)
{
    int total = 0;
    for (CChar* c : CharacterVector()) {
        total += c->ClipPieces(clipped, flags, pieces, params, tparams);
        // The check comes after the addition, so the result of the character just clipped is still
        // counted. Null tparams means that the loop cannot be aborted.
        if (tparams && tparams->IsAbortPending())
            break;
    }
    return total;
}

// Sums the characters' results. If the first two return 3 and 2 and the flag is set during the
// second, the result is 5 and later characters are not visited.
int CText::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                              int abortMode, int* abortFlag)
{
    int total = 0;
    for (CChar* c : CharacterVector()) {
        total += c->AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag);
        // The flag ends the loop only when abortMode is on and a flag was supplied; otherwise
        // every character is visited.
        if (abortMode && abortFlag && *abortFlag)
            break;
    }
    return total;
}

// Follows the same rules for summing and stopping as AppendPathSegments, so a total returned with
// the flag set covers only the characters visited.
int CText::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    int total = 0;
    for (CChar* c : CharacterVector()) {
        total += c->AppendOutlineSegments(out, ctx, sideFlag, abortMode, abortFlag);
        if (abortMode && abortFlag && *abortFlag)
            break;
    }
    return total;
}
