#pragma once
// The 2x3 affine transform of the display list.

namespace pf {

// A 2x3 affine transform: content = [a c tx; b d ty] * local.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // The product: rhs is applied first, then this.
    Affine operator*(const Affine& rhs) const;
    // Maps a point through the transform.
    void apply(double x, double y, double& outX, double& outY) const;
    // The transform that undoes this one; a flat (zero-scale) transform has none and gives all zeros.
    Affine inverse() const;
};

}  // namespace pf
