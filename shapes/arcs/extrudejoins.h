#pragma once
// Where the 3D images of round outlines draw their joining lines between the two images: one
// every asked angle along the sweep.
#include <vector>

class CDRect;
class CIntersectParams;

// No image holds more joining lines than this; a request beyond it is refused.
inline constexpr int kMaxExtrudeJoins = 100000;

// The angles from the start, after the first, one step apart and below sweep. Steps shorter
// along the outline than the tolerance the outline is sampled with (params scaled to the shape's
// extent) are taken at that tolerance, since joins closer than that cannot be told apart. FALSE (and no angles) when more than kMaxExtrudeJoins
// would still be needed; an angle of 0 asks for none.
bool ExtrudeJoinAngles(double joinRadians, double radius, const CIntersectParams* params, const CDRect& extent,
                       double sweep, std::vector<double>* out);
