#pragma once
// Small value types for positions, rotations and colours. Rotations are
// quaternions inside; Euler angles are degrees, applied z first, then x, then y.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace anvil {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalized(Vec3 a) {
    float len = Length(a);
    return len > 1e-12f ? a / len : Vec3{};
}
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
};
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat AxisAngle(Vec3 axis, float degrees) {
        float half = degrees * kDegToRad * 0.5f;
        Vec3 n = Normalized(axis) * std::sin(half);
        return {n.x, n.y, n.z, std::cos(half)};
    }
    // z first, then x, then y.
    static Quat Euler(Vec3 degrees) {
        return AxisAngle({0, 1, 0}, degrees.y) * AxisAngle({1, 0, 0}, degrees.x) *
               AxisAngle({0, 0, 1}, degrees.z);
    }
    // Each angle in [0, 360).
    Vec3 ToEuler() const;
    // Rotation whose forward (+z) axis points along `forward`, keeping `up` upward.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * q.w + Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 matrix for affine transforms and projections.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
    Mat4 AffineInverse() const;

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    // Full projective transform; returns (x/w, y/w, z/w) and the w in `wOut`.
    Vec3 Project(Vec3 p, float* wOut = nullptr) const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// Quat::LookRotation along a direction that seldom changes (a camera or a
// head turned toward something still): worked out again only when the
// direction, to the bit, did.
class KeptLookRotation {
public:
    Quat Along(Vec3 forward, Vec3 up = {0, 1, 0});

private:
    Vec3 forward_{}, up_{};
    Quat rotation_{};
    bool kept_ = false;
};

}  // namespace anvil
