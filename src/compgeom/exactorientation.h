#ifndef EXACTORIENTATION_H
#define EXACTORIENTATION_H

// The sign of the orientation determinant
//   | ax - cx   ay - cy |
//   | bx - cx   by - cy |
// computed exactly: positive when a, b, c turn counter-clockwise, negative
// when clockwise, zero when they lie on one line. A floating-point filter
// answers almost every call; when its error bound cannot vouch for the sign,
// the determinant is summed again without rounding, as an expansion of
// floating-point terms (the adaptive method of Shewchuk's robust
// predicates, written here in its plain, non-adaptive form for the fallback).
//
// Exact for all finite coordinates whose pairwise products neither overflow
// nor fall into the subnormal range (magnitudes between about 1e-150 and
// 1e150); for others, and for non-finite ones, the answer is the sign of the
// plain floating-point determinant. Returns 1, -1 or 0.
int exactOrientationSign(double ax, double ay, double bx, double by, double cx, double cy);

#endif
