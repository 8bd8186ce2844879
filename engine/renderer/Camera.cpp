/*
 * Keeps one process-wide pointer to the visiting camera, which setVisitingCamera only borrows, so
 * a camera must outlive its time as current.
 */
#include "engine/renderer/Camera.h"

namespace engine {

namespace {
const Camera g_defaultCamera(1);
const Camera* g_visitingCamera = &g_defaultCamera;
}  // namespace

const Camera* Camera::getVisitingCamera() {
    return g_visitingCamera;
}

void Camera::setVisitingCamera(const Camera* camera) {
    g_visitingCamera = camera ? camera : &g_defaultCamera;
}

const Camera* Camera::getDefaultCamera() {
    return &g_defaultCamera;
}

}  // namespace engine
