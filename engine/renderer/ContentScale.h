// The content scale factor: device pixels per design point of the loaded art (1 unless a host
// loads art made for another density). Texture sizes in points are pixel sizes divided by it.
#pragma once

namespace engine {

float getContentScaleFactor();
// Values of 0 or below are refused (logged) and keep the current factor.
void setContentScaleFactor(float factor);

}  // namespace engine
