/*
 * Sweeps an ordered list of cross-section shapes along a path into one mesh. Build picks the
 * settings for each shape and sends it to BendMesh, which repeats a ready mesh once per unit, or
 * to SweepProfile, which thins the samples, reshapes the ends, doubles rings for caps and writes
 * vertices and triangles. The shapes append to one Output, so each offsets its indices by the
 * vertices already there. Errors travel as exceptions to Build, which returns null with the text
 * and writes settings back on success only.
 */
#include "game/track/PlatformExtrusion.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/mesh/Mesh.h"
#include "game/track/SplineExpressions.h"

using engine::Mathf;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace com::quivo::BezierCurve {

namespace {

using Samples = std::vector<CurveSample>;

// The combined mesh's arrays, filled shape after shape.
struct Output {
    // The three vertex arrays must grow in step, one entry each per vertex; triangle indices count
    // from the start of the combined arrays.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;
};

// An authoring problem; its text reaches the caller through Build's error argument.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reverses the direction of travel while keeping up. The curled start uses it twice: to run the
// arc backwards and to face its rings forward again.
const Quaternion kHalfTurn = Quaternion::AngleAxis(180.0f, Vector3::up());

// The quarter turn in the vertical plane that curls fence ends.
const Curve& CurlArc() {
    // Built once on first use. Callers place a clone, so this shared arc stays in its own frame.
    static const Curve arc(-90.0f, 90.0f, 0.0f);
    return arc;
}

std::string Number(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool SameScale(const CurveSample& a, const CurveSample& b) {
    return SplineExpressions::Approximately(a.scale, b.scale);
}

void RequireSamples(const Samples& k, size_t needed, const char* what, const std::string& shapeName) {
    // Called before fixed positions in the sample list are used. The throw ends the whole build,
    // not just this shape.
    if (k.size() < needed) {
        throw BuildError("shape " + shapeName + ": the " + what + " needs " + std::to_string(needed) +
                         " path samples but only " + std::to_string(k.size()) +
                         " remain; lengthen the platform or drop the end treatment");
    }
}

// Lowers the first (or last) unit along a quarter circle of radius 1, pitched to match.
CurveSample RoundOff(const CurveSample& s, float a) {
    // a lies between -1 and 1, with 0 at the top of the circle. For a = 0.6, w is 0.8, so the
    // sample sinks by 0.2 and pitches by about 36.9 degrees. Max keeps rounding from putting a
    // negative number under the root.
    const float w = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - a * a));
    const Quaternion pitch = Quaternion::AngleAxis(-Mathf::Atan2(a, w) * 57.29578f, s.tangent);
    return CurveSample(s.position + s.rotation * Vector3(0.0f, w - 1.0f, 0.0f), pitch * s.rotation, s.roll,
                       s.scale, s.distance);
}

void ShapeEnds(Samples& k, PlatformShapeTransform& tr, const PlatformShape& shape, const std::string& name) {
    // A fence raised by more than 0.04 gets curled ends; anything else gets rounded ones.
    const bool curl = shape.isFence() && tr.offset.y > 0.04f;
    if (tr.startFence) {
        // A shaped end must be closed, so the cap is switched on in the settings themselves, where
        // AddCaps, AddRings and AddStrips read it later.
        tr.startCap = true;
        RequireSamples(k, 11, curl ? "curled start" : "rounded start", name);
        if (curl) {
            // Sample 10 is where the untouched path resumes. The arc starts there facing backwards
            // and is read from its far end, so t = 0 is the tip and t = 10 falls on the anchor.
            const CurveSample anchor = k[10];
            Curve arc = CurlArc().Clone();
            arc.position(anchor.position);
            arc.rotation(anchor.rotation * kHalfTurn);
            arc.roll(anchor.roll);
            Samples head;
            head.reserve(11);
            for (int t = 0; t <= 10; ++t) {
                const CurveSample s = arc.GetSample(static_cast<float>(10 - t) * 0.1f, false);
                // Shrinks the unit arc to a tenth, drawing the whole end to within 0.1 units of
                // the anchor. Scale and distance come from the samples being replaced, so width
                // and texture carry on from them.
                head.emplace_back(anchor.position + (s.position - anchor.position) * 0.1f,
                                  s.rotation * kHalfTurn, s.roll, k[static_cast<size_t>(t)].scale,
                                  k[static_cast<size_t>(t)].distance);
            }
            std::copy(head.begin(), head.end(), k.begin());
        } else {
            for (int t = 0; t <= 9; ++t) {
                // t = 0 gives a = -1 and a drop of a full unit; t = 9 gives a = -0.1 and a drop of
                // about 0.005, which meets the unchanged sample 10.
                const float a = 0.1f * static_cast<float>(t) - 1.0f;
                k[static_cast<size_t>(t)] = RoundOff(k[static_cast<size_t>(t)], a);
            }
            // The outermost sample, a full unit down and pitched by 90 degrees, is left out.
            k.erase(k.begin());
        }
    }
    if (tr.finishFence) {
        tr.finishCap = true;
        RequireSamples(k, curl ? 11 : 10, curl ? "curled finish" : "rounded finish", name);
        // Read after the start treatment, which may have removed a sample, because the positions
        // below count back from the end.
        const size_t size = k.size();
        if (curl) {
            // With 31 samples the anchor is number 20, and numbers 21 to 30 become the curl.
            const size_t base = size - 11;
            const CurveSample anchor = k[base];
            Curve arc = CurlArc().Clone();
            arc.position(anchor.position);
            arc.rotation(anchor.rotation);
            arc.roll(anchor.roll);
            Samples tail;
            tail.reserve(11);
            tail.push_back(anchor);
            for (int t = 1; t <= 10; ++t) {
                const CurveSample s = arc.GetSample(static_cast<float>(t) * 0.1f, false);
                const CurveSample& src = k[base + static_cast<size_t>(t)];
                tail.emplace_back(anchor.position + (s.position - anchor.position) * 0.1f, s.rotation, s.roll,
                                  src.scale, src.distance);
            }
            std::copy(tail.begin(), tail.end(), k.begin() + static_cast<std::ptrdiff_t>(base));
        } else {
            for (int t = 0; t <= 9; ++t) {
                // Mirrors the start: with 31 samples, number 21 gets a = 0.1 and number 30 gets a
                // = 1. That last one is then dropped.
                const size_t x = size - 10 + static_cast<size_t>(t);
                k[x] = RoundOff(k[x], 0.1f * static_cast<float>(t + 1));
            }
            k.pop_back();
        }
    }
}

// Repeats samples so that rings can share a place yet differ in normals or texture. With a border
// of 1, a start of s0, s1, s2 becomes s0, s0, s0, s1, s1, s2. Rings 0 and 1 form the cap's face,
// ring 2 begins the side with its own normals, and the two s1 rings part the border band from the
// rest.
void AddCaps(Samples& k, const PlatformShapeTransform& tr, int borderCount, const std::string& name) {
    if (tr.startCap) {
        if (borderCount > 0) {
            RequireSamples(k, static_cast<size_t>(borderCount) + 1, "start cap border band", name);
            const CurveSample band = k[static_cast<size_t>(borderCount)];
            k.insert(k.begin() + borderCount, band);
        }
        RequireSamples(k, 1, "start cap", name);
        const CurveSample first = k[0];
        k.insert(k.begin(), 2, first);
    }
    if (tr.finishCap) {
        if (borderCount > 0) {
            RequireSamples(k, static_cast<size_t>(borderCount) + 1, "finish cap border band", name);
            // Counted on the list with any start copies already in it: 14 samples and a border of
            // 1 give 12, the last but one.
            const size_t x = k.size() - static_cast<size_t>(borderCount) - 1;
            const CurveSample band = k[x];
            k.insert(k.begin() + static_cast<std::ptrdiff_t>(x), band);
        }
        RequireSamples(k, 1, "finish cap", name);
        const CurveSample last = k.back();
        k.push_back(last);
        k.push_back(last);
    }
}

std::vector<PlatformShapeVertex> Profile(const PlatformShape& shape, bool bent, const Samples& k,
                                         const std::string& name) {
    const std::vector<PlatformShapeVertex>& src = shape.platformShapeVertices;
    std::vector<PlatformShapeVertex> p;
    if (shape.isFence()) {
        if (src.size() < static_cast<size_t>(PlatformShape::kFenceVertices)) {
            throw BuildError("fence shape " + name + " has " + std::to_string(src.size()) +
                             " profile vertices; a fence needs at least 13");
        }
        // Nine vertices from the first thirteen: corners kept, pairs merged between them.
        p.reserve(9);
        // Passes at 0, 3, 6 and 9 each keep that vertex and add the midpoint of the next two,
        // eight in all; vertex 12 is the ninth. Later vertices are not used.
        for (int i = 0; i < 12; i += 3) {
            p.push_back(src[static_cast<size_t>(i)]);
            p.push_back(PlatformShapeVertex::Lerp(src[static_cast<size_t>(i) + 1],
                                                  src[static_cast<size_t>(i) + 2], 0.5f));
        }
        p.push_back(src[12]);
        return p;
    }
    bool constantScale = true;
    // One change of scale between neighbours ends the scan and keeps the full profile.
    for (size_t i = 1; i < k.size() && constantScale; ++i) constantScale = SameScale(k[i - 1], k[i]);
    if (!bent && shape.isPlatform() && !shape.isBorder() && constantScale) {
        // On a straight, even top the flat middle adds nothing; keep the edges and below.
        p.reserve(src.size());
        for (const PlatformShapeVertex& v : src) {
            // A vertex at (0, 0) is dropped, while (0.8, 0) stays as an edge and (0, -0.2) as part
            // of the underside.
            if (v.point.y <= -0.01f || v.point.x < -0.75f || v.point.x > 0.75f) p.push_back(v);
        }
        return p;
    }
    return src;
}

// The path's samples under the shape, scaled across by the transform's curves, with the
// start trim cut off the front and the length trim keeping only that much path.
Samples TrimmedSamples(const PlatformShapeTransform& tr, const Spline& spline, const std::string& name) {
    // Without a height curve of its own, the shape takes the width curve for height too, so both
    // scale alike.
    const engine::AnimationCurve* yCurve = tr.useScaleCurveY ? &tr.scaleCurveY : &tr.scaleCurveZ;
    Samples s = spline.GetSamples(yCurve, &tr.scaleCurveZ);

    if (tr.startTrim > 0.0f) {
        // There are ten samples per unit, so a trim of 0.5 removes the first 5. A trim that would
        // leave fewer than three samples is not applied.
        const int c = static_cast<int>(tr.startTrim * 10.0f);
        if (c < static_cast<int>(s.size()) - 2) s.erase(s.begin(), s.begin() + c);
    }
    if (tr.lengthTrim > 0.0f) {
        // The extra one closes the last interval: lengthTrim 2 keeps 21 samples for 20 steps of
        // 0.1.
        const size_t keep = static_cast<size_t>(static_cast<int>(tr.lengthTrim * 10.0f)) + 1;
        if (keep > s.size()) {
            throw BuildError("shape " + name + ": lengthTrim " + Number(tr.lengthTrim) +
                             " reaches past the " + Number(static_cast<float>(s.size() - 1) / 10.0f) +
                             " units of path left after the start trim");
        }
        s.resize(keep);
    }
    if (s.size() < 2) throw BuildError("shape " + name + ": the trims leave less than 0.1 units of path");
    return s;
}

// How densely a bend keeps its samples (every q-th), from how much the curve turns and tilts
// per unit of length; the level shows the choice in its log.
int BendQuality(const CurveData& cd) {
    const float n = static_cast<float>(cd.length);
    // Build has already refused a length below 1, so the division holds. A 90 degree turn over
    // length 2 is 45 per unit, which gives step 2.
    const int q = PlatformExtrusion::QualityStep(Mathf::Abs(cd.angle / n), Mathf::Abs(cd.tilt / n));
    // Entry 0 is padding, so that steps 1 to 4 index the table directly.
    static const char* const kQualityLines[] = {"", "poligon quality: 1", "poligon quality: 2",
                                                "poligon quality: 3", "poligon guality: 4"};
    engine::Log::Info(kQualityLines[q]);
    return q;
}

// The samples that become rings: both ends, every sample beside a fence or a cap, and between
// them every q-th sample on a bend; on a straight, only where the cross-section scale changes.
Samples KeptSamples(const Samples& s, const PlatformShapeTransform& tr, const PlatformShape& shape, bool bent,
                    int q) {
    const int count = static_cast<int>(s.size());
    const int bc = shape.borderCount();
    Samples k;
    // The spare places take the copies AddCaps inserts later, at most three per end.
    k.reserve(s.size() + 8);
    for (int j = 0; j < count; ++j) {
        bool keep;
        if (j == 0 || j == count - 1) {
            keep = true;
        } else {
            // ShapeEnds addresses the outer eleven samples by position, so none of them may be
            // thinned out before a shaped end. A plain cap needs just the border's samples. With
            // 31 samples, a shaped finish protects numbers 20 to 30.
            const bool afterStart = tr.startFence ? j > 10 : (tr.startCap ? j > bc : true);
            const bool beforeFinish =
                tr.finishFence ? j <= count - 12 : (tr.finishCap ? j < count - 1 - bc : true);
            if (!(afterStart && beforeFinish)) {
                keep = true;
            } else if (bent) {
                // j counts along the trimmed path, so q = 4 keeps samples 4, 8, 12 and so on.
                keep = j % q == 0;
            } else if (SameScale(s[static_cast<size_t>(j - 1)], s[static_cast<size_t>(j)]) &&
                       SameScale(s[static_cast<size_t>(j + 1)], s[static_cast<size_t>(j)])) {
                keep = false;
            } else {
                // The step applies to scale changes on a straight path as well; with no turn or
                // tilt, q is 4 there.
                keep = j % q == 0;
            }
        }
        if (keep) k.push_back(s[static_cast<size_t>(j)]);
    }
    return k;
}

// One ring of profile vertices per kept sample: the profile scaled and offset by the
// transform, turned with the path's rotation and roll; caps lie flat and face along the path,
// and the bands beside them take the border's texture row.
void AddRings(const std::vector<PlatformShapeVertex>& profile, const Samples& k,
              const PlatformShapeTransform& tr, const PlatformShape& shape, Output& out) {
    const int rings = static_cast<int>(k.size());
    const int bc = shape.borderCount();
    const size_t added = static_cast<size_t>(rings) * profile.size();
    out.vertices.reserve(out.vertices.size() + added);
    out.normals.reserve(out.normals.size() + added);
    out.uvs.reserve(out.uvs.size() + added);
    const bool startCap = tr.startCap, finishCap = tr.finishCap;
    // With a curve offset the rings themselves are moved sideways below, so adding the offset to
    // the vertices as well would count it twice.
    const Vector2 offset = tr.useCurveOffset ? Vector2::zero() : tr.offset;
    // The profile's x axis points along negative z of the path, hence the minus sign here, in
    // curveOffset, in z and in the normals. Unscaled and without offsets, the profile point (0.5,
    // 0.2) lands at y = 0.2, z = -0.5.
    const Vector3 pivot(0.0f, tr.pivot.y, -tr.pivot.x);
    const Vector3 curveOffset(0.0f, tr.offset.y, -tr.offset.x);
    const float distanceStart = tr.useCurveOffset ? tr.curveOffsetdistanceTotal() : 0.0f;
    const bool borderedTop = shape.isPlatform() && bc >= 1 && shape.isbordered();
    const bool plainBand = !shape.isBorder() && !shape.isFence() && bc >= 1;
    Vector3 previous;
    float distance = 0.0f;
    for (int r = 0; r < rings; ++r) {
        CurveSample ring = k[static_cast<size_t>(r)];
        if (tr.useCurveOffset) {
            // On a bend the shifted path is longer or shorter than the centre line. Summing the
            // gaps between shifted points makes the texture follow the real length, starting at
            // the distance taken from the connected platform.
            const Vector3 p = ring.Bent(MeshVertexData(curveOffset, Vector3::zero())).position;
            distance = r == 0 ? distanceStart : distance + (p - previous).magnitude();
            previous = p;
            ring = CurveSample(p, ring.rotation, ring.roll, Vector3::one(), distance);
        }
        const Quaternion rot = ring.rotation * ring.roll;
        // The outermost ring gets one height for all its vertices, collapsing to a line. The strip
        // between it and the full ring beside it is the cap's face.
        const bool flat = (r == 0 && startCap) || (r >= rings - 1 && finishCap);
        Vector3 capNormal;
        bool useCapNormal = false;
        if (startCap && r <= 1) {
            // Caps face outwards: against the direction of travel at the start and along it at the
            // finish.
            capNormal = rot * Vector3(-1, 0, 0);
            useCapNormal = true;
        } else if (finishCap && r >= rings - 2) {
            capNormal = rot * Vector3(1, 0, 0);
            useCapNormal = true;
        }
        const bool capRing = (r <= 1 && startCap) || (r >= rings - 2 && finishCap);
        // With a border of 1 the start range covers rings 0 to 3. The cap's own rings 0 and 1 are
        // excluded below, which leaves 2 and 3 as the band.
        const bool band = (r <= bc + 2 && startCap) || (r >= rings - 3 - bc && finishCap);
        // u runs along the path and takes the y parts of the texture settings; the x parts go to
        // tv, across the profile.
        const float u = tr.textureScale.y * (tr.textureOffset.y + ring.distance);
        for (const PlatformShapeVertex& v : profile) {
            const float y = flat ? offset.y : offset.y + (v.point.y + shape.offset.y) * tr.scale.y;
            const float z = -(offset.x + (v.point.x + shape.offset.x) * tr.scale.x);
            float tv = v.uVZero ? 0.0f : tr.textureScale.x * (tr.textureOffset.x + v.uCoord);
            if (!capRing && band) {
                if (borderedTop) {
                    // Moves the band into the upper half of the texture: 0.2 becomes 0.7, while
                    // 0.5 and above stay.
                    if (tv < 0.5f) tv += 0.5f;
                } else if (plainBand) {
                    tv = 0.0f;
                }
            }
            const Vector3 across(0.0f, y * ring.scale.y, z * ring.scale.z);
            out.vertices.push_back(ring.position + rot * across - pivot);
            out.normals.push_back(useCapNormal ? capNormal : rot * Vector3(0.0f, v.normal.y, -v.normal.x));
            out.uvs.emplace_back(u, tv);
        }
    }
}

// Two triangles between each pair of neighbouring rings for every profile edge that is not a
// hard edge or a border seam; the rings that only close a cap or its band get none.
void AddStrips(const std::vector<PlatformShapeVertex>& profile, int rings, size_t base,
               const PlatformShapeTransform& tr, int bc, Output& out) {
    const int m = static_cast<int>(profile.size());
    const bool startCap = tr.startCap, finishCap = tr.finishCap;
    std::vector<bool> quad(static_cast<size_t>(m), false);
    for (int j = 0; j < m - 1; ++j) {
        const PlatformShapeVertex& v = profile[static_cast<size_t>(j)];
        const bool hardEdge =
            j < m - 2 && SplineExpressions::Approximately(v.point, profile[static_cast<size_t>(j) + 1].point);
        // Edge j joins vertices j and j + 1. Two vertices at the same point enclose no area, so
        // that edge is left out. The last edge is exempt from both tests: with 5 vertices, edge 3
        // is filled in any case. The final entry stays false, as no vertex follows it.
        quad[static_cast<size_t>(j)] = !(v.border && j < m - 2) && !hardEdge;
    }
    out.triangles.reserve(out.triangles.size() + static_cast<size_t>(rings - 1) * static_cast<size_t>(m) * 6);
    uint32_t d = static_cast<uint32_t>(base);
    const uint32_t um = static_cast<uint32_t>(m);
    // d is the first vertex of ring r. It advances in the loop header, so a skipped strip still
    // moves it on by one ring.
    for (int r = 0; r < rings - 1; ++r, d += um) {
        // These strips would join two copies of the same sample. With a border of 1 they are
        // strips 1 and 3 at the start and, for 20 rings, strips 17 and 15 at the finish.
        const bool skip = (startCap && (r == 1 || (bc >= 1 && r == bc + 2))) ||
                          (finishCap && (r == rings - 3 || (bc >= 1 && r == rings - 4 - bc)));
        if (skip) continue;
        for (uint32_t j = 0; j < um; ++j) {
            if (!quad[j]) continue;
            // With 5 vertices per ring, edge 0 of the first strip gives 1, 0, 5 and 5, 6, 1. Both
            // triangles wind the same way, so they face the same side.
            out.triangles.insert(out.triangles.end(),
                                 {d + j + 1, d + j, d + um + j, d + um + j, d + um + j + 1, d + j + 1});
        }
    }
}

// Sweeps the shape's profile along the path: trimmed samples, thinned where they add
// nothing, closed with the shape's ends and caps, then rings of vertices joined by strips.
void SweepProfile(const PlatformShape& shape, PlatformShapeTransform& tr, const CurveData& cd,
                  const Spline& spline, Output& out) {
    const std::string& name = shape.name;
    const Samples s = TrimmedSamples(tr, spline, name);
    const int q = BendQuality(cd);
    const bool bent = !(SplineExpressions::Approximately(cd.angle, 0.0f) &&
                        SplineExpressions::Approximately(cd.tilt, 0.0f));
    Samples k = KeptSamples(s, tr, shape, bent, q);
    const std::vector<PlatformShapeVertex> profile = Profile(shape, bent, k, name);
    // Ends come before caps: ShapeEnds may switch a cap on or remove a sample, and AddCaps has to
    // copy the final outer samples.
    ShapeEnds(k, tr, shape, name);
    AddCaps(k, tr, shape.borderCount(), name);
    const int rings = static_cast<int>(k.size());
    // Without a profile, or with a single ring, there is no strip to make; the shape adds nothing
    // and the build goes on.
    if (profile.empty() || rings < 2) return;
    // Must be read before AddRings appends, since it marks this shape's first vertex for
    // AddStrips.
    const size_t base = out.vertices.size();
    AddRings(profile, k, tr, shape, out);
    AddStrips(profile, rings, base, tr, shape.borderCount(), out);
}

void BendMesh(const PlatformShapeTransform& tr, const CurveData& cd, const Spline& spline, Output& out) {
    // Length 3 adds three bent copies, requested with x = 1, 2 and 3.
    for (int k = 1; k <= cd.length; ++k) {
        std::shared_ptr<Mesh> copy = SplineExpressions::PathDeform(
            spline, *tr.platformMesh, Vector3(static_cast<float>(k), 0.0f, 0.0f));
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        const size_t n = copy->vertices().size();
        out.vertices.insert(out.vertices.end(), copy->vertices().begin(), copy->vertices().end());
        out.normals.insert(out.normals.end(), copy->normals().begin(), copy->normals().end());
        const std::vector<Vector2>& uv = copy->uv(0);
        // A mesh whose first UV set does not match its vertices gets zeros instead, so that the
        // coordinates of later shapes stay aligned with their vertices.
        if (uv.size() == n)
            out.uvs.insert(out.uvs.end(), uv.begin(), uv.end());
        else
            out.uvs.insert(out.uvs.end(), n, Vector2::zero());
        // The submeshes are merged into one list. base lifts each index past the earlier vertices:
        // with 100 already present, index 2 becomes 102.
        for (int sm = 0; sm < copy->subMeshCount(); ++sm)
            for (uint32_t i : copy->GetTriangles(sm)) out.triangles.push_back(base + i);
    }
}

}  // namespace

// The larger value decides, and the limits are exclusive: 60 gives 2, while anything above gives
// 1. Both arguments are expected without sign, as BendQuality passes them.
int PlatformExtrusion::QualityStep(float a, float b) {
    if (a > 60.0f || b > 60.0f) return 1;
    if (a > 30.0f || b > 30.0f) return 2;
    if (a > 15.0f || b > 15.0f) return 3;
    return 4;
}

std::shared_ptr<Mesh> PlatformExtrusion::Build(const ShapeList& shapes,
                                               std::vector<PlatformShapeTransform>& transforms,
                                               const CurveData& curveData, const Spline& spline,
                                               std::string* error) {
    // Work on a copy so a platform that fails keeps its authored settings.
    std::vector<PlatformShapeTransform> written = transforms;
    Output out;
    try {
        if (curveData.length > CurveData::kMaxLength)
            throw BuildError("curveData.length is " + std::to_string(curveData.length) + "; at most " +
                             std::to_string(CurveData::kMaxLength));
        // An empty path ends here as well, before a shape tries to take samples from it.
        if (curveData.length < 1 || spline.samples.empty())
            throw BuildError("curveData.length is " + std::to_string(curveData.length) +
                             "; a platform needs at least 1");
        const PlatformShape* first = shapes.empty() ? nullptr : shapes[0].get();
        for (size_t i = 0; i < shapes.size(); ++i) {
            const PlatformShape* shape = shapes[i].get();
            // A null entry still uses up its index, so later shapes keep their own settings.
            if (!shape) continue;
            PlatformShapeTransform local;
            // Points at a temporary unless the stored settings of this shape are to be used;
            // changes made by the sweep survive only in the stored ones.
            PlatformShapeTransform* tr = &local;
            if (i >= written.size()) {
                // Default settings, not stored.
            } else if (i > 0 && shape->isBorder()) {
                if (first && first->isbordered() && first->isPlatform()) {
                    // Shape 0 has been processed by now, so caps that its shaped ends switched on
                    // carry over to the border.
                    local = written[0].Clone();
                    // Borders run along their own path beside the top's edge.
                    if (shape->offset.x != 0.0f) {
                        local.useCurveOffset = true;
                        // The sign alone sets the side of this shift: a shape offset of 0.2 adds
                        // 0.9, and -0.2 subtracts 0.9.
                        local.offset.x += shape->offset.x > 0.0f ? 0.9f : -0.9f;
                        written[i] = local;
                        // Aims at the stored entry so that caps switched on during the sweep are
                        // kept there too. A border without an x offset stays on the temporary.
                        tr = &written[i];
                    }
                }
            } else {
                tr = &written[i];
            }
            if (tr->useplatformMesh) {
                if (!tr->platformMesh) {
                    engine::Log::Warning("shape " + shape->name +
                                         ": useplatformMesh is set without a platformMesh; skipped");
                    // Skips this shape alone, whereas a thrown error gives up the whole platform.
                    continue;
                }
                BendMesh(*tr, curveData, spline, out);
                continue;
            }
            SweepProfile(*shape, *tr, curveData, spline, out);
        }
    } catch (const std::exception& e) {
        // Takes in standard exceptions of other kinds too, such as a range error from a curve or a
        // failed allocation. The caller's transforms are still unchanged here.
        if (error) *error = e.what();
        return nullptr;
    }
    transforms = std::move(written);
    auto mesh = std::make_shared<Mesh>();
    // Vertices are set before the triangles that refer to them.
    mesh->vertices(std::move(out.vertices));
    mesh->normals(std::move(out.normals));
    mesh->SetUVs(0, std::move(out.uvs));
    mesh->SetTriangles(std::move(out.triangles), 0, true);
    mesh->Optimize();
    return mesh;
}

}  // namespace com::quivo::BezierCurve
