/*
 * Creates the one shared instance on the first call and keeps it afterwards.
 */
#include "kinds/programcompoundkinds.h"

CProgramCompoundKinds& ProgramCompoundKinds()
{
    static CProgramCompoundKinds kinds;
    return kinds;
}
