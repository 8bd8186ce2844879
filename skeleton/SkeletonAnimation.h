// The node that plays a skeleton: made from a JSON skeleton file and its atlas, it runs
// animations on numbered tracks (later tracks pose over earlier ones), advances them in its
// per-frame update once it is in the running scene (or by direct update(dt) calls), and draws
// every shown region as a textured quad of the atlas texture through the renderer.
// Skeleton space is the node's own space: the skeleton's origin sits at the node's position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTypes.h"
#include "engine/scene/Node.h"
#include "skeleton/Skeleton.h"

namespace engine {
class GLProgramState;
class Texture2D;
}  // namespace engine

namespace skeleton {

class SkeletonAnimation : public engine::Node {
  public:
    // Tracks 0 .. MAX_TRACKS - 1.
    static constexpr int MAX_TRACKS = 8;

    // The skeleton of `jsonFile` with the regions of `atlasFile`, every length times `scale`,
    // in its setup pose. Null, with one logged line naming the file and the fault, when a
    // file is missing or malformed or the atlas texture cannot be loaded.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1.0f);
    ~SkeletonAnimation() override;

    // Plays the animation of that name on the track from its start, replacing what the track
    // played, and poses the skeleton at its first instant. An unknown name or track is logged
    // and changes nothing; returns whether the animation was set.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Stops a track (or all); the skeleton keeps the pose of the remaining tracks.
    void clearTrack(int trackIndex);
    void clearTracks();
    // Name of the animation on the track, or "" when none.
    std::string getAnimationName(int trackIndex) const;
    // Seconds the track has played (wrapped into the animation when it loops).
    double getTrackTime(int trackIndex) const;

    // Advances every track by dt seconds (negative counts as 0) and poses the skeleton.
    void update(float dt) override;
    // Joins the running scene and starts the per-frame update.
    void onEnter() override;

    // The box around every shown region in the parent's space, like Node::getBoundingBox for
    // the content box: the node's position, scale and rotation apply. A skeleton showing
    // nothing gives an empty rectangle at its position.
    engine::Rect getBoundingBox() const;
    // The same box in the node's own (skeleton) space.
    engine::Rect getSkeletonBounds() const { return _skeleton->getBounds(); }

    Skeleton& getSkeleton() { return *_skeleton; }
    const Skeleton& getSkeleton() const { return *_skeleton; }
    engine::Texture2D* getTexture() const { return _texture; }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

  protected:
    SkeletonAnimation() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data, engine::Texture2D* texture);

  private:
    struct Track {
        const Animation* animation = nullptr;
        double time = 0;
        bool loop = false;
    };

    // Setup pose, then each track in order, then the world transforms.
    void applyTracks();
    bool validTrack(int trackIndex, const char* what) const;
    engine::BlendFunc blendFor(BlendMode mode) const;

    std::string _fileName;  // the skeleton file, for messages
    std::unique_ptr<Skeleton> _skeleton;
    std::vector<Track> _tracks;
    engine::Texture2D* _texture = nullptr;
    engine::GLProgramState* _programState = nullptr;
    // Per frame: the quads of the shown slots and one command per run of equal blending.
    std::vector<engine::V3F_C4B_T2F_Quad> _quads;
    std::vector<engine::QuadCommand> _commands;
};

}  // namespace skeleton
