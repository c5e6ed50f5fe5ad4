// A poly-curve rounds or bevels a corner through the path of its segments: the picked lines are
// segments there, the path takes the corner shape into its outline, and the result goes back
// to the plainest shape that draws it.
#include <memory>

#include "foundation/stringids.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"

namespace polycorner {

template <typename Corner>
int CornerThroughPath(CPolyCurve& curve, CShapeList* out, int* error, Corner corner)
{
    int none = 0;
    error = error ? error : &none;
    if (*error)
        return -1;
    std::unique_ptr<CShape> path(curve.ConvertToPolyCurve(nullptr));
    if (!path) {
        *error = IDS_CANNOT_CREATE_OBJECT;
        return 0;
    }
    CShapeListD cut;
    if (corner(*path, cut) <= 0 || *error)
        return 0;
    std::unique_ptr<CShape> result(cut.RemoveFirstShape());
    if (!result || !out)
        return 0;
    if (std::unique_ptr<CShape> plain{result->MakeReplacement(kLayerAny, nullptr)})
        result = std::move(plain);
    if (!out->AddTailSafe(result.get()))
        return 0;
    result.release();
    return 1;
}

} // namespace polycorner

int CPolyCurve::Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                        BOOL, int* error, int* absorbed)
{
    return polycorner::CornerThroughPath(*this, out, error, [&](CShape& path, CShapeList& cut) {
        return path.Chamfer(first, second, part, working, &cut, TRUE, error, absorbed);
    });
}

int CPolyCurve::Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
                       BOOL, int* error, int* absorbed)
{
    return polycorner::CornerThroughPath(*this, out, error, [&](CShape& path, CShapeList& cut) {
        return path.Fillet(first, second, part, arc, &cut, TRUE, error, absorbed);
    });
}
