/*
 * Composes, applies and inverts 2x3 affine transforms in plain double arithmetic.
 */
#include "platform/affine.h"

#include <cmath>

namespace pf {

Affine Affine::operator*(const Affine& rhs) const {
    Affine out;
    out.a = a * rhs.a + c * rhs.b;
    out.b = b * rhs.a + d * rhs.b;
    out.c = a * rhs.c + c * rhs.d;
    out.d = b * rhs.c + d * rhs.d;
    out.tx = a * rhs.tx + c * rhs.ty + tx;
    out.ty = b * rhs.tx + d * rhs.ty + ty;
    return out;
}

void Affine::apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

Affine Affine::inverse() const {
    const double det = a * d - b * c;
    // The all-zero result sends every point to (0, 0).
    if (det == 0 || !std::isfinite(det)) return Affine{0, 0, 0, 0, 0, 0};
    Affine out;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Carries the old translation through the inverted matrix. With a = d = 2, b = c = 0 and tx =
    // 10, out.a is 0.5 and out.tx is -5, so x = 14 maps back to 2.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return out;
}

}  // namespace pf
