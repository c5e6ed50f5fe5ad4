#include "standins.h"

IMPLEMENT_SERIAL(CLine, CKVObject, 1)
IMPLEMENT_SERIAL(CCircle, CKVObject, 1)
IMPLEMENT_SERIAL(CPath, CKVObject, 1)
IMPLEMENT_SERIAL(CPad, CPath, 1)
IMPLEMENT_SERIAL(COSBitmap, CKVObject, 1)
IMPLEMENT_SERIAL(CUnsaveableStandIn, CKVObject, 1)
IMPLEMENT_SERIAL(CUncopyableStandIn, CKVObject, 1)
