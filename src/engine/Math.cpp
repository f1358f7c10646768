/*
 * Works out the larger rotation and matrix operations behind the engine's value types. Rotations
 * go from a direction to a quaternion and from a quaternion to Euler degrees; matrices are built,
 * multiplied, inverted and applied to points. Matrices are column-major with vectors on the right,
 * and both projections map depth to 0 at the near plane and 1 at the far one. LookRotation,
 * AffineInverse and Project each take a fallback where their input would lead to a division by
 * almost zero.
 */
#include "engine/Math.h"

#include <cstring>

namespace anvil {

namespace {
float WrapDegrees(float d) {
    // fmod keeps the sign: -30 stays -30 and becomes 330 below, while 725 becomes 5.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which must become 0 to
    // stay in [0, 360).
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis and
    // cannot be told apart. The whole turn goes to y: Euler(90, 30, 10) comes back as about (90,
    // 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    // No direction gives the identity rotation.
    if (Length(f) < 1e-6f) return {};
    Vec3 r = Normalized(Cross(up, f));
    // Forward parallel to up leaves no sideways axis, so world x is used. Looking along (0, 1, 0)
    // then gives u = (0, 0, -1).
    if (Length(r) < 1e-6f) r = {1, 0, 0};
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a quaternion component that is not small, because s is four
    // times that component and divides the others. For forward (0, 0, -1) the trace is -1 and the
    // first formula would divide by zero; the m11 branch gets s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    // Each column is where a unit axis lands, scaled and then turned. With t in the last column, a
    // point is scaled, turned and moved in that order.
    Vec3 cx = q * Vec3{1, 0, 0} * s.x;
    Vec3 cy = q * Vec3{0, 1, 0} * s.y;
    Vec3 cz = q * Vec3{0, 0, 1} * s.z;
    r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
    r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
    r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

// Left-handed view space (+z forward), depth mapped to [0, 1].
Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
    for (float& v : r.m) v = 0;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // At z = n this term and the next cancel to 0; at z = f they add up to f, which the division
    // by w makes 1. The planes must differ.
    r.at(2, 2) = f / (f - n);
    r.at(2, 3) = -n * f / (f - n);
    // Puts the view depth into w, so Project's division shrinks distant things.
    r.at(3, 2) = 1;
    return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 r;
    // The rest of the identity stays, so w is 1 and size does not change with depth. With
    // halfHeight 5 and aspect 2, x = 10 lands on 1.
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 1.0f / (f - n);
    r.at(2, 3) = -n / (f - n);
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    // A column at a time, four rows side by side; each element still sums its
    // products from zero in the order k = 0..3, so the result is the same to the bit.
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        float sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const float bk = b.m[col * 4 + k];
            for (int row = 0; row < 4; ++row) sum[row] += a.m[k * 4 + row] * bk;
        }
        for (int row = 0; row < 4; ++row) r.m[col * 4 + row] = sum[row];
    }
    return r;
}

Mat4 Mat4::AffineInverse() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    // A flattened matrix, such as one with a zero scale, has no inverse. The result then sends
    // each point to the origin instead of filling with infinities.
    if (std::fabs(det) < 1e-20f) {
        for (float& v : r.m) v = 0;
        r.at(3, 3) = 1;
        return r;
    }
    float inv = 1.0f / det;
    r.at(0, 0) = (e * i - f * h) * inv;
    r.at(0, 1) = (c * h - b * i) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = (f * g - d * i) * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = (c * d - a * f) * inv;
    r.at(2, 0) = (d * h - e * g) * inv;
    r.at(2, 1) = (b * g - a * h) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // The inverse must undo the move as well, so its translation is the old one run through the
    // inverted 3x3 and negated.
    Vec3 it = r.TransformVector(t);
    r.at(0, 3) = -it.x;
    r.at(1, 3) = -it.y;
    r.at(2, 3) = -it.z;
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    // The bottom row is left out, so this suits affine matrices; Project handles the rest.
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    // Translation is left out: directions turn and scale but do not move.
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vec3 Mat4::Project(Vec3 p, float* wOut) const {
    Vec3 v = TransformPoint(p);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    if (wOut) *wOut = w;
    // A point with w near 0 comes back undivided, which the caller can tell from wOut. With a
    // Perspective matrix, a negative w means the point is behind the camera.
    if (std::fabs(w) < 1e-12f) return v;
    return v / w;
}

Quat KeptLookRotation::Along(Vec3 forward, Vec3 up) {
    // Compares bits, not values: 0 and -0 count as a change, while a NaN with the same bits does
    // not.
    if (!kept_ || std::memcmp(&forward, &forward_, sizeof forward) != 0 || std::memcmp(&up, &up_, sizeof up) != 0) {
        rotation_ = Quat::LookRotation(forward, up);
        forward_ = forward;
        up_ = up;
        kept_ = true;
    }
    return rotation_;
}

}  // namespace anvil
