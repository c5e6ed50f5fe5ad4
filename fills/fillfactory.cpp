/*
 * Turns a brush kind into a new fill object that the caller owns.
 */
#include "fills/fillfactory.h"

#include <new>

#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"
#include "fills/tilefillvar.h"

CFillVar* NewFillOfKind(int kind)
{
    // The nothrow form makes a failed allocation return null, the same answer as kind 0 or 9.
    switch (kind) {
    case kFillSolid: return new (std::nothrow) CSolidFillVar;
    case kFillHatch: return new (std::nothrow) CHatchVar;
    case kFillScreenHatch: return new (std::nothrow) CScreenHatchFillVar;
    case kFillGraduated: return new (std::nothrow) CGraduatedFillVar;
    case kFillTexture: return new (std::nothrow) CTextureFillVar;
    case kFillPattern: return new (std::nothrow) CPatternFillVar;
    default: return nullptr;
    }
}
