/*
 * Defines the runtime class record behind the header's DECLARE_DYNAMIC.
 */
#include "shell/kvpopupstate.h"

IMPLEMENT_DYNAMIC(CKVPopUpState, CObject)
