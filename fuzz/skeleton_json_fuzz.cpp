// The skeleton JSON reader, and the pose of what it accepts: any text either gives skeleton data
// bound to its atlas or is refused with an error; accepted data is posed in its setup pose and
// at several times of every animation, looping and not, and its bounds are taken.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace {

const skeleton::Atlas& fuzzAtlas() {
    static skeleton::Atlas* atlas = [] {
        auto* a = new skeleton::Atlas();
        std::string error;
        fuzz::check(a->parse("atlas 1\n"
                             "texture arm.png 64 32\n"
                             "region block 0 0 16 16\n"
                             "region bar 16 0 32 8\n",
                             "fuzz.atlas", error),
                    "the fuzz atlas parses");
        return a;
    }();
    return *atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<skeleton::SkeletonData> loaded = skeleton::SkeletonJson::parse(
        fuzz::text(data, size), "fuzz.json", fuzzAtlas(), 1.5f, error);
    if (!loaded) {
        fuzz::check(!error.empty(), "a refused skeleton says why");
        return 0;
    }
    fuzz::check(!loaded->bones.empty(), "a skeleton has a bone");

    skeleton::Skeleton pose(loaded);
    pose.setToSetupPose();
    pose.updateWorldTransform();
    (void)pose.getBounds();
    for (const skeleton::Animation& animation : loaded->animations) {
        fuzz::check(animation.duration >= 0, "durations are not negative");
        const double d = animation.duration;
        for (double time : {0.0, d * 0.37, d, d * 2.5 + 0.1, -1.0, std::nan("")}) {
            for (bool loop : {false, true}) {
                const float local = animation.localTime(time, loop);
                fuzz::check(local >= 0 && local <= animation.duration,
                            "the local time lies inside the animation");
                pose.setToSetupPose();
                animation.apply(pose, time, loop);
                pose.updateWorldTransform();
                (void)pose.getBounds();
            }
        }
    }
    return 0;
}
