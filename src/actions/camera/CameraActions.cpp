/*
 * Adds five actions to the given registry, each as one chained call that ties name strings to
 * member pointers of the action class. The behaviour itself sits in the Reset, OnEnter and update
 * methods of those classes, so the texts here about defaults, units and missing inputs have to be
 * kept in step with them by hand. The only code that runs on an action's data is the small lambdas
 * that flatten a matrix, a plane and a ray into lists of floats.
 */
#include "actions/camera/CameraActions.h"

#include <string>
#include <vector>

#include "actions/camera/CameraAnimateToPerspective.h"
#include "actions/camera/CameraOrthoTrackTargets.h"
#include "actions/camera/CutToCamera2.h"
#include "actions/camera/GetTransformDistance.h"
#include "actions/camera/ScreenTo3dPlanePoint.h"
#include "platform/fsm/RegisterAction.h"

namespace game {

// Scene files refer to the actions by the strings given here, so changing one breaks the match
// with files that already use it. Unit and Fallback name no field: each belongs to the Field or
// Required call before it and has to move along with it.
void RegisterCameraActions(platform::Registry& registry) {
    // A list with some objects missing is still framed from those present; the fallback applies
    // only when none is left. A sceneNode object without a Camera component leads to the main
    // camera, just as none does.
    platform::RegisterAction<CameraOrthoTrackTargets>(registry, "CameraOrthoTrackTargets")
        .Category("Camera")
        .Description("Sets the ortho size and position of the Camera to keep all targets in view.")
        .Field("sceneNode", &CameraOrthoTrackTargets::sceneNode, "The Camera. Leave to none to use the MainCamera")
        .Required("targets", &CameraOrthoTrackTargets::targets, "The targets.")
        .Fallback("with no target the camera is left unchanged")
        .Field("zoomSpeed", &CameraOrthoTrackTargets::zoomSpeed, "The speed of adjustments")
        .Unit("per second")
        .Field("boundingBoxPadding", &CameraOrthoTrackTargets::boundingBoxPadding,
               "The padding on each side of the camera view.")
        .Unit("world units")
        .Field("minimumOrthographicSize", &CameraOrthoTrackTargets::minimumOrthographicSize,
               "The minimum orthos size if all targets gets closer to one another.")
        .Unit("world units")
        .State("_camera", &CameraOrthoTrackTargets::_camera);

    // The fallback on camera also covers an object that has no Camera component. With near or far
    // left at none, OnEnter builds the target matrix from the camera's own clip distance, so that
    // plane stays as it was.
    platform::RegisterAction<CameraAnimateToPerspective>(registry, "CameraAnimateToPerspective")
        .Category("Camera")
        .Description("Animates smoothly from orthographic (or perspective) to perspective. Takes a scene object "
                     "rather than a camera reference.")
        .Required("camera", &CameraAnimateToPerspective::camera,
                  "The camera to animate. If null or not defined, uses the MainCamera")
        .Fallback("the main camera is animated")
        .Field("fov", &CameraAnimateToPerspective::fov, "The Field of View to reach")
        .Unit("degrees")
        .Field("near", &CameraAnimateToPerspective::near,
               "The near plane distance to reach. Leave to none for no effect")
        .Unit("world units")
        .Field("far", &CameraAnimateToPerspective::far)
        .Unit("world units")
        .Field("duration", &CameraAnimateToPerspective::duration, "The duration of the transition animation")
        .Unit("seconds of game time")
        .Field("transitionDoneEvent", &CameraAnimateToPerspective::transitionDoneEvent,
               "Event sent when transition is done")
        .State("_camera", &CameraAnimateToPerspective::_camera)
        .Property<std::vector<float>>(
            "_perspMatrix",
            [](const CameraAnimateToPerspective& a) {
                // Hands out a copy of the matrix elements, so changes to the list do not reach the
                // running animation.
                return std::vector<float>(a._perspMatrix.m.begin(), a._perspMatrix.m.end());
            },
            nullptr)
        .State("_startTime", &CameraAnimateToPerspective::_startTime)
        .State("_duration", &CameraAnimateToPerspective::_duration);

    // The error text in the fallback repeats the literal logged by OnEnter, so the two change
    // together. An object that exists but has no Camera component logs "Missing camera!" instead.
    platform::RegisterAction<CutToCamera2>(registry, "CutToCamera2")
        .Category("Camera")
        .Description("Activates a camera in the scene. Takes a scene object rather than a camera reference.")
        .Required("camera", &CutToCamera2::camera, "The scene object whose camera becomes active.")
        .Fallback("the action logs the error \"Missing sceneNode!\" and stays unfinished")
        .Field("makeMainCamera", &CutToCamera2::makeMainCamera, "Tag the new camera's object \"MainCamera\".")
        .Field("cutBackOnExit", &CutToCamera2::cutBackOnExit,
               "Switch back to the camera that was main at entry when the state is left.")
        .State("_go", &CutToCamera2::_go)
        .State("oldCamera", &CutToCamera2::oldCamera);

    // When groundTransform holds an object, its up axis and position define the plane, and
    // groundPoint and groundNormal are not read. They count only when there is no such object.
    platform::RegisterAction<ScreenTo3dPlanePoint>(registry, "ScreenTo3dPlanePoint")
        .Category("Camera")
        .Description("Project a screen point on a 3d plane.")
        .Field("camera", &ScreenTo3dPlanePoint::camera,
               "The camera. Leave empty to use the camera of this state machine's object, or else the MainCamera")
        .Section("Ground")
        .Field("groundAsTransform", &ScreenTo3dPlanePoint::groundAsTransform)
        .Field("groundTransform", &ScreenTo3dPlanePoint::groundTransform,
               "The ground transform, Y axis will be the ground normal.")
        .Field("groundPoint", &ScreenTo3dPlanePoint::groundPoint, "The ground position,")
        .Unit("world units")
        .Field("groundNormal", &ScreenTo3dPlanePoint::groundNormal, "The ground normal,")
        .Section("Screen Point")
        .Field("screenPoint", &ScreenTo3dPlanePoint::screenPoint, "The screen point")
        .Unit("screen pixels")
        .Section("Result")
        .Required("worldPointResult", &ScreenTo3dPlanePoint::worldPointResult, "The resulting world point")
        .Field("everyFrame", &ScreenTo3dPlanePoint::everyFrame, "Repeat every frame while the state is active.")
        .State("_camera", &ScreenTo3dPlanePoint::_camera)
        .Property<std::vector<float>>(
            "groundPlane",
            [](const ScreenTo3dPlanePoint& a) {
                const platform::Plane& p = a.groundPlane;
                // The normal comes first, then the distance d of the plane equation dot(normal, p)
                // + d = 0 that computeWorldPosition solves. A plane through (0, 1, 0) with normal
                // (0, 1, 0) thus has d = -1.
                return std::vector<float>{p.normal.x, p.normal.y, p.normal.z, p.distance};
            },
            nullptr)
        .Property<std::vector<float>>(
            "_ray_",
            [](const ScreenTo3dPlanePoint& a) {
                const platform::Ray& r = a._ray_;
                // Six floats, origin before direction; a reader of the list depends on this order.
                return std::vector<float>{r.origin.x, r.origin.y, r.origin.z,
                                          r.direction.x, r.direction.y, r.direction.z};
            },
            nullptr)
        .State("_hitDistance_", &ScreenTo3dPlanePoint::_hitDistance_)
        .State("_groundTransform", &ScreenTo3dPlanePoint::_groundTransform);

    // DoGetDistance checks the three required fields together, so one missing field is enough to
    // skip the measurement. The choices for selectDistanceType are named by the EnumInfo table in
    // the action's header, which needs an entry for each new enumerator.
    platform::RegisterAction<GetTransformDistance>(registry, "GetTransformDistance")
        .Category("Transform")
        .Description("Gets the distance based on the Transform Values.")
        .Required("sceneNode", &GetTransformDistance::sceneNode)
        .Fallback("nothing is measured or written")
        .Required("target", &GetTransformDistance::target)
        .Fallback("nothing is measured or written")
        .Field("selectDistanceType", &GetTransformDistance::selectDistanceType)
        .Field("getNegative", &GetTransformDistance::getNegative,
               "Gets a negative and positive values depending on the transform position.")
        .Required("storeResult", &GetTransformDistance::storeResult)
        .Unit("world units")
        .Fallback("nothing is measured or written")
        .Field("everyFrame", &GetTransformDistance::everyFrame);
}

} // namespace game
