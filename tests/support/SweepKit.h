#pragma once
// The shipped track shapes and the shape placements a long level is swept from (walls 1.2
// beside the path, a rail on the left, capped ends): the common kit of the tests and
// benchmarks that build every kind of platform the level generator makes. Header only, so
// benchmarks use it without the test support library.
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "game/track/PlatformShape.h"
#include "game/track/PlatformShapeTransform.h"

namespace cirrus::test {

struct SweepKit {
    using Shape = std::shared_ptr<const com::quivo::BezierCurve::PlatformShape>;
    using Placement = com::quivo::BezierCurve::PlatformShapeTransform;

    Shape top, plain, left, right, fence, rail;
    Placement capped, none, wallL, wallR, railL;

    explicit SweepKit(engine::AssetDatabase& db)
        : top(Load(db, "TopBordered")),
          plain(Load(db, "TopPlain")),
          left(Load(db, "BorderLeft")),
          right(Load(db, "BorderRight")),
          fence(Load(db, "Fence")),
          rail(Load(db, "FenceRail")) {
        capped.startCap = capped.finishCap = true;
        wallL.offset = {-1.2f, 0};
        wallR.offset = {1.2f, 0};
        wallL.startFence = wallL.finishFence = wallR.startFence = wallR.finishFence = true;
        railL.offset = {-1.05f, 0.45f};
        railL.startFence = railL.finishFence = true;
    }

private:
    static Shape Load(engine::AssetDatabase& db, const char* name) {
        return db.Load<com::quivo::BezierCurve::PlatformShape>(std::string("shapes/") + name).shared();
    }
};

}  // namespace cirrus::test
