// DetectionZone's reactions that change the ball itself: growth and shrink gates, and ride
// entries, whose path is baked from the zone's platforms when the zone is first enabled.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/track/CurvePlatform.h"

namespace com::quivo::game {

using BezierCurve::CurveSample;
using engine::Quaternion;
using engine::Vector3;

MovingBall::RideSamples DetectionZone::BakeRideSamples(
    const std::vector<engine::Ref<BezierCurve::CurvePlatform>>& platforms) {
    MovingBall::RideSamples baked;
    for (const auto& platform : platforms) {
        if (!platform) continue;
        BezierCurve::Spline spline = platform->GetSpline();
        auto& curves = spline.curves();
        for (size_t j = 0; j < curves.size(); ++j) {
            BezierCurve::Curve& curve = curves[j];
            if (j == 0) {
                curve.position(platform->transform()->position());
                curve.rotation(platform->transform()->rotation());
                curve.roll(Quaternion::identity());
            } else {
                // Each curve starts where the one before ends, lifted by its offset.
                const BezierCurve::Curve& before = curves[j - 1];
                const CurveSample end = before.GetSample(before.length, false);
                curve.position(end.position + end.rotation * Vector3{0.0f, curve.offset(), 0.0f});
                curve.rotation(end.rotation);
                curve.roll(end.roll);
            }
            std::vector<CurveSample> list;
            list.reserve(curve.samples().size());
            for (const CurveSample& s : curve.samples())
                list.push_back(CurveSample::Transform(s, curve.position(), curve.rotation(), curve.roll(),
                                                      Vector3::one()));
            baked.push_back(std::move(list));
        }
    }
    return baked;
}

void DetectionZone::Start() {
    if (useSplineAnimation) samples = std::make_shared<MovingBall::RideSamples>(BakeRideSamples(platforms));
}

void DetectionZone::SizeReactions(MovingBall* ball) {
    if (!ballScaleBig && !ballsScaleSmall) return;
    // Through the game manager, which adds the sound and the notice; a bare world (the
    // sandbox) changes the ball directly.
    BallGameLink* game = BallGameLink::Playing();
    if (ballScaleBig) {
        if (game) {
            if (ballScaleBigMax)
                game->SetBallScaleBig(-1.0f);
            else
                game->SetBallScaleBigAdd(ballScaleBigRadiusAdd);
            game->ShowInfoMenuUI(0);
        } else if (ball) {
            if (ballScaleBigMax)
                ball->SetBallScaleBig(-1.0f);
            else
                ball->SetBallScaleBigAdd(ballScaleBigRadiusAdd);
        }
        return;
    }
    if (game) {
        if (ballsScaleSmallMax)
            game->SetBallScaleSmall(ballsScaleSmallRadiusAdd);
        else
            game->SetBallScaleSmallAdd(ballsScaleSmallRadiusAdd);
        game->ShowInfoMenuUI(1);
    } else if (ball) {
        if (ballsScaleSmallMax)
            ball->SetBallScaleSmall(ballsScaleSmallRadiusAdd);
        else
            ball->SetBallScaleSmallAdd(ballsScaleSmallRadiusAdd);
    }
}

void DetectionZone::StartRide(MovingBall* ball) {
    if (!ball) return;
    ball->samples = samples;  // shared: the ride reads the zone's path
    ball->splineAnimationFloor = splineAnimationFloor.get();
    ball->splineAnimation = true;
}

}  // namespace com::quivo::game
