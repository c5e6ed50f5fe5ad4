/*
 * Implements the arithmetic of 2 by 3 affine matrices held in six elements: four linear ones, then
 * the offset. Translate, Scale and Rotate each build a small matrix and pass it to Multiply, which
 * alone decides the order. Points are row vectors, so x' = x * e0 + y * e2 + e4.
 */
#include <cmath>

#include "platform/gdiplus/gdiplustypes.h"

namespace Gdiplus {

namespace {
// Order matters: moving by 10 and then scaling by 2 gives an offset of 10 * 2 = 20, while scaling
// first leaves it at 10.
Matrix Product(const REAL* a, const REAL* b)
{
    // a then b.
    return Matrix(a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                  a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]);
}
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Prepend makes other act before this matrix. The product is complete before it is assigned, so
// other may be this matrix itself.
Status Matrix::Multiply(const Matrix* other, MatrixOrder order)
{
    if (!other) return InvalidParameter;
    *this = order == MatrixOrderPrepend ? Product(other->m_e, m_e) : Product(m_e, other->m_e);
    return Ok;
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order)
{
    const Matrix t(1, 0, 0, 1, dx, dy);
    return Multiply(&t, order);
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order)
{
    const Matrix t(sx, 0, 0, sy, 0, 0);
    return Multiply(&t, order);
}

Status Matrix::Rotate(REAL degrees, MatrixOrder order)
{
    const double a = degrees * kPi / 180.0;
    const REAL c = static_cast<REAL>(std::cos(a)), s = static_cast<REAL>(std::sin(a));
    const Matrix t(c, s, -s, c, 0, 0);
    return Multiply(&t, order);
}

// Undoes the linear part, then sends the offset back through it: scale 2 with offset 10 becomes
// scale 0.5 with offset -5. On failure the matrix is unchanged.
Status Matrix::Invert()
{
    const double det = double(m_e[0]) * m_e[3] - double(m_e[1]) * m_e[2];
    if (det == 0.0 || !std::isfinite(det)) return InvalidParameter;
    const double i11 = m_e[3] / det, i12 = -m_e[1] / det, i21 = -m_e[2] / det, i22 = m_e[0] / det;
    const double dx = -(m_e[4] * i11 + m_e[5] * i21), dy = -(m_e[4] * i12 + m_e[5] * i22);
    *this = Matrix(REAL(i11), REAL(i12), REAL(i21), REAL(i22), REAL(dx), REAL(dy));
    return Ok;
}

BOOL Matrix::IsIdentity() const
{
    return m_e[0] == 1 && m_e[1] == 0 && m_e[2] == 0 && m_e[3] == 1 && m_e[4] == 0 && m_e[5] == 0;
}

BOOL Matrix::IsInvertible() const
{
    const double det = double(m_e[0]) * m_e[3] - double(m_e[1]) * m_e[2];
    return det != 0.0 && std::isfinite(det);
}

}  // namespace Gdiplus
