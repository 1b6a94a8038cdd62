/*
 * Turns local collider dimensions and a local-to-world matrix into world-space boxes, swept
 * segments and bounding spheres, then answers ray and overlap questions about them. AxesOf feeds
 * the box and capsule builders, while spheres and bounds need just the largest axis scale. Raycast
 * and Overlap choose the exact test by shape kind; the bounding-sphere tests are cheap filters to
 * run before them. Nothing is kept between calls. Ray directions must be unit length, and shape
 * distances stay squared so that they compare with squared radii without a root.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes {
namespace {
// Compared with lengths in some tests and with squared lengths in others; in the squared ones a
// segment counts as a point below a length of about 1e-6.
constexpr float kTiny = 1e-12f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Expects a unit vector. Switching helper axis at 0.9 keeps the cross product well away from zero:
// its length is at least about 0.43, so the normalize cannot divide by nothing.
glm::vec3 AnyPerpendicular(const glm::vec3& u) {
    glm::vec3 other = std::fabs(u.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(u, other));
}

// Orthonormal world axes of a matrix's local frame and the length of each local axis.
void AxesOf(const glm::mat4& m, glm::vec3 axis[3], glm::vec3& scale) {
    glm::vec3 col[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    for (int i = 0; i < 3; ++i) scale[i] = glm::length(col[i]);
    axis[0] = scale[0] > kTiny ? col[0] / scale[0] : glm::vec3(1.0f, 0.0f, 0.0f);
    // Removing the part of y that lies along x squares up a skewed frame. The scale keeps the full
    // column length: a y column of (1, 1, 0) beside x (1, 0, 0) gives the axis (0, 1, 0) but a
    // scale of 1.414.
    glm::vec3 y = col[1] - glm::dot(col[1], axis[0]) * axis[0];
    float ylen = glm::length(y);
    // A local y that is (nearly) zero or parallel to x leaves any perpendicular direction.
    axis[1] = ylen > kTiny && ylen > 1e-4f * scale[1] ? y / ylen : AnyPerpendicular(axis[0]);
    glm::vec3 z = glm::cross(axis[0], axis[1]);
    // Keep the third axis on the side of the matrix's own z, so mirrored frames stay consistent.
    axis[2] = glm::dot(z, col[2]) < 0.0f ? -z : z;
}

float MaxAxisScale(const glm::mat4& m) {
    float sq = std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                         glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))});
    return std::sqrt(sq);
}

// Entry distance of a ray into a sphere, or a negative value when it misses or starts inside.
float RaySphere(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& dir) {
    glm::vec3 oc = origin - center;
    float b = glm::dot(oc, dir);
    float c = glm::dot(oc, oc) - radius * radius;
    // With a unit direction the quadratic is t² + 2bt + c = 0, and the smaller root is the entry.
    // From 5 units before the centre of a unit sphere, b = -5, c = 24 and disc = 1, so t = 4.
    float disc = b * b - c;
    if (disc < 0.0f) return -1.0f;
    return -b - std::sqrt(disc);
}
}  // namespace

Box BoxFromMatrix(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size) {
    Box box;
    glm::vec3 scale;
    AxesOf(m, box.axis, scale);
    box.center = glm::vec3(m * glm::vec4(center, 1.0f));
    box.half = glm::abs(size) * 0.5f * scale;
    return box;
}

Round CapsuleFromMatrix(const glm::mat4& m, const glm::vec3& center, float radius, float height, int axis) {
    glm::vec3 axes[3];
    glm::vec3 scale;
    AxesOf(m, axes, scale);
    int across1 = (axis + 1) % 3;
    int across2 = (axis + 2) % 3;
    Round round;
    round.radius = std::fabs(radius) * std::max(scale[across1], scale[across2]);
    // The height includes both round caps, so the radius comes off each half: height 2 and radius
    // 0.5 at scale 1 leave a half length of 0.5. A height below the diameter clamps to 0, which
    // makes a equal b, a sphere.
    float halfLength = std::max(0.0f, std::fabs(height) * 0.5f * scale[axis] - round.radius);
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    round.a = c - axes[axis] * halfLength;
    round.b = c + axes[axis] * halfLength;
    return round;
}

Round SphereFromMatrix(const glm::mat4& m, const glm::vec3& center, float radius) {
    Round round;
    round.a = round.b = glm::vec3(m * glm::vec4(center, 1.0f));
    round.radius = std::fabs(radius) * MaxAxisScale(m);
    return round;
}

Sphere BoundsFromMatrix(const glm::mat4& m, const glm::vec3& center, float localRadius) {
    return {glm::vec3(m * glm::vec4(center, 1.0f)), std::fabs(localRadius) * MaxAxisScale(m)};
}

bool RayMissesSphere(const Sphere& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
    // A little slack so that rounding never rejects a shape the exact test would hit.
    float r = s.radius * 1.001f + 1e-4f;
    glm::vec3 oc = s.center - origin;
    float along = glm::dot(oc, dir);
    float offSq = glm::dot(oc, oc) - along * along;
    // Rejects a sphere that is too far off the ray's line, wholly behind the origin, or wholly
    // past maxDistance. An origin inside the sphere is not rejected, since the shape within may
    // still lie ahead.
    return offSq > r * r || along + r < 0.0f || along - r > maxDistance;
}

bool SpheresOverlap(const Sphere& a, const Sphere& b) {
    glm::vec3 d = a.center - b.center;
    float r = (a.radius + b.radius) * 1.001f + 1e-4f;
    return glm::dot(d, d) <= r * r;
}

// Intersects the ray with the three pairs of parallel faces: the ray is inside the box from the
// latest entry to the earliest exit, and misses when an exit comes before an entry. For half
// extent 1 and a ray from x = -5 along +x, the x pair gives 4 and 6.
bool RaycastBox(const Box& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit) {
    glm::vec3 rel = origin - box.center;
    float tEnter = -kInfinity;
    float tExit = kInfinity;
    glm::vec3 normal(0.0f);
    for (int i = 0; i < 3; ++i) {
        float lo = glm::dot(rel, box.axis[i]);
        float ld = glm::dot(dir, box.axis[i]);
        float h = box.half[i];
        // A ray parallel to these faces never crosses them: it either runs outside them and
        // misses, or sets no limit. Dividing by ld here would give infinities or NaN.
        if (std::fabs(ld) < kTiny) {
            if (std::fabs(lo) > h) return false;
            continue;
        }
        // Moving towards +axis the ray enters through the -h face, whose normal is -axis.
        float tNear = ((ld > 0.0f ? -h : h) - lo) / ld;
        float tFar = ((ld > 0.0f ? h : -h) - lo) / ld;
        if (tNear > tEnter) {
            tEnter = tNear;
            normal = ld > 0.0f ? -box.axis[i] : box.axis[i];
        }
        tExit = std::min(tExit, tFar);
        if (tEnter > tExit) return false;
    }
    // A negative entry means that the origin is inside or the box is behind. An origin exactly on
    // the entry face gives 0 and counts as a hit. The hit is written on success alone.
    if (tEnter < 0.0f || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    hit.normal = normal;
    return true;
}

bool RaycastRound(const Round& round, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit) {
    float r = round.radius;
    // Needed because the parts overlap: from inside one end sphere, a ray could otherwise report
    // the far end sphere, a surface inside the capsule.
    if (PointSegmentDistanceSq(origin, round.a, round.b) < r * r) return false;
    // The capsule is the union of its two end spheres and the side of its cylinder; with the
    // origin outside all of them, the first entry into the union is the earliest entry of a part.
    float best = kInfinity;
    glm::vec3 normal(0.0f);
    for (const glm::vec3* end : {&round.a, &round.b}) {
        float t = RaySphere(*end, r, origin, dir);
        if (t >= 0.0f && t < best) {
            best = t;
            normal = (origin + dir * t - *end) / std::max(r, kTiny);
        }
    }
    glm::vec3 ab = round.b - round.a;
    float length = glm::length(ab);
    if (length > kTiny) {
        glm::vec3 u = ab / length;
        glm::vec3 w = origin - round.a;
        // Dropping the components along the axis turns the cylinder into a circle in a plane. The
        // projected direction is no longer unit length, so the quadratic keeps its leading factor
        // a.
        glm::vec3 dp = dir - glm::dot(dir, u) * u;
        glm::vec3 wp = w - glm::dot(w, u) * u;
        float a = glm::dot(dp, dp);
        // A ray along the axis cannot cross the side, so only the end spheres can be entered.
        if (a > kTiny) {
            float b = glm::dot(wp, dp);
            float c = glm::dot(wp, wp) - r * r;
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                float t = (-b - std::sqrt(disc)) / a;
                float s = glm::dot(w + dir * t, u);
                // The quadratic describes an endless cylinder; s is the position along the axis,
                // and entries beyond either end are left to the spheres.
                if (t >= 0.0f && t < best && s >= 0.0f && s <= length) {
                    best = t;
                    normal = glm::normalize(wp + dp * t);
                }
            }
        }
    }
    if (best == kInfinity || best > maxDistance) return false;
    hit.distance = best;
    hit.normal = normal;
    return true;
}

bool Raycast(const Shape& shape, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit) {
    return shape.kind == ShapeKind::Box ? RaycastBox(shape.box, origin, dir, maxDistance, hit)
                                        : RaycastRound(shape.round, origin, dir, maxDistance, hit);
}

float PointSegmentDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float lenSq = glm::dot(ab, ab);
    // Projects the point onto the segment's line and clamps to the ends. For a segment from x = 0
    // to 4 and a point at x = 6, t is 1.5, clamped to 1. A segment with no length uses a.
    float t = lenSq > kTiny ? std::clamp(glm::dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Finds the parameters s and t of the closest points on the two segments, handling segments shrunk
// to points first because the later divisions by a and e need real lengths.
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    glm::vec3 d1 = q1 - p1;
    glm::vec3 d2 = q2 - p2;
    glm::vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments: any point of the first one will do as a start.
            s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it leaves the second segment, t is pinned to that
            // end and s must be solved again for it, or the pair would no longer be the closest.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float PointBoxDistanceSq(const glm::vec3& p, const Box& box) {
    glm::vec3 rel = p - box.center;
    float sq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // An axis contributes only what sticks out past its faces. With half extents of 1, the
        // point (3, 2, 0) exceeds by 2 and 1, giving 5.
        float v = glm::dot(rel, box.axis[i]);
        float excess = std::fabs(v) - box.half[i];
        if (excess > 0.0f) sq += excess * excess;
    }
    return sq;
}

float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const Box& box) {
    // The distance to a convex solid is convex along the segment, so a golden-section search
    // finds its minimum.
    auto at = [&](float t) { return PointBoxDistanceSq(a + (b - a) * t, box); };
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    // Each round keeps one old probe and computes one new one, which works only with the golden
    // ratio. Thirty rounds shrink the interval to about 5e-7 of the segment; the loop ends early
    // once both probes are in the box.
    for (int i = 0; i < 30 && (f1 > 0.0f || f2 > 0.0f); ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = at(x2);
        }
    }
    // The probes approach the segment's ends without landing on them, so the ends are measured
    // directly.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Tries 15 directions: the three axes of each box and the nine cross products between them. One
// direction in which the centres lie further apart than the two projected half extents proves a
// gap; if none does, the boxes meet.
bool BoxesOverlap(const Box& a, const Box& b) {
    float rot[3][3];
    float absRot[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The epsilon keeps near-parallel edge pairs from producing a false separating axis.
            absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;
        }
    }
    glm::vec3 tw = b.center - a.center;
    float t[3] = {glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absRot[i][0] + b.half[1] * absRot[i][1] + b.half[2] * absRot[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absRot[0][j] + a.half[1] * absRot[1][j] + a.half[2] * absRot[2][j];
        float d = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::fabs(d) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            // On the cross product of axis i of a and axis j of b, those two axes project to
            // nothing, so two extents of each box remain. Taking absolute values also makes
            // mirrored, left-handed frames work, as they merely flip the sign of d.
            float ra = a.half[i1] * absRot[i2][j] + a.half[i2] * absRot[i1][j];
            float rb = b.half[j1] * absRot[i][j2] + b.half[j2] * absRot[i][j1];
            float d = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const Shape& a, const Shape& b) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxesOverlap(a.box, b.box);
    if (a.kind == ShapeKind::Round && b.kind == ShapeKind::Round) {
        float r = a.round.radius + b.round.radius;
        return SegmentSegmentDistanceSq(a.round.a, a.round.b, b.round.a, b.round.b) <= r * r;
    }
    // A mixed pair may come in either order; after this the test is the same, with the radius as
    // the allowed gap.
    const Round& round = a.kind == ShapeKind::Round ? a.round : b.round;
    const Box& box = a.kind == ShapeKind::Box ? a.box : b.box;
    return SegmentBoxDistanceSq(round.a, round.b, box) <= round.radius * round.radius;
}

}  // namespace engine::shapes
