#pragma once
// The vectorisation settings record lives with the geometry records: pictures carry one too.
#include "foundation/vectconvvar.h"
