// The camera a scene visit draws for. A node is drawn by a camera when its camera mask shares a
// bit with the camera's flag; the default camera has flag 1 and so sees the default mask 1.
#pragma once

namespace engine {

class Camera {
  public:
    explicit Camera(unsigned short cameraFlag = 1) : _cameraFlag(cameraFlag) {}

    unsigned short getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(unsigned short flag) { _cameraFlag = flag; }
    bool sees(unsigned short cameraMask) const { return (cameraMask & _cameraFlag) != 0; }

    // The camera of the visit in progress; the default camera when nothing else was set.
    static const Camera* getVisitingCamera();
    // Null restores the default camera.
    static void setVisitingCamera(const Camera* camera);
    static const Camera* getDefaultCamera();

  private:
    unsigned short _cameraFlag;
};

}  // namespace engine
