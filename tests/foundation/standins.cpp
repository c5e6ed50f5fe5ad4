#include "standins.h"

OSTRELA_IMPLEMENT_STANDIN(TestLine, "CLine", CKVObject, 1)
OSTRELA_IMPLEMENT_STANDIN(TestCircle, "CCircle", CKVObject, 1)
OSTRELA_IMPLEMENT_STANDIN(TestPath, "CPath", CKVObject, 1)
OSTRELA_IMPLEMENT_STANDIN(TestPad, "CPad", TestPath, 1)
OSTRELA_IMPLEMENT_STANDIN(TestBitmap, "COSBitmap", CKVObject, 1)
IMPLEMENT_SERIAL(CUnsaveableStandIn, CKVObject, 1)
IMPLEMENT_SERIAL(CUncopyableStandIn, CKVObject, 1)
