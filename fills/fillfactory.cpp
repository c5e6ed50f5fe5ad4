#include "fills/fillfactory.h"

#include <new>

#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"

CFillVar* NewFillOfKind(int kind)
{
    switch (kind) {
    case kFillSolid: return new (std::nothrow) CSolidFillVar;
    case kFillHatch: return new (std::nothrow) CHatchVar;
    case kFillScreenHatch: return new (std::nothrow) CScreenHatchFillVar;
    default: return nullptr;   // the tiled fills (graduated, texture, pattern) are added with their kinds
    }
}
