#include "desktop/tools/AutoplayWindows.h"

namespace desktop {

bool WindowPlayer::decide(GameLayer*, engine::Vec2&) {
    return false;
}

bool WindowPlayer::gaveUp() const {
    return _gaveUp || _summary.gameOvers > 0;
}

}  // namespace desktop
