#include <memory>
#include <new>

#include "kinds/programcompoundkinds.h"
#include "shapes/compound/dblline.h"

CShape* CProgramCompoundKinds::NewDoubleLineAround(CShape* shape, CDrawSet*, int, int* failed)
{
    *failed = 0;
    if (!shape)
        return nullptr;
    std::unique_ptr<CDblLine> line(new (std::nothrow) CDblLine(shape->GetLayer()));
    if (!line) {
        *failed = 1;
        return nullptr;
    }
    if (!line->CreateFromShape(shape, FALSE, nullptr, nullptr, nullptr))
        return nullptr;
    return line.release();
}
