// Static helpers over the shared tables: a ball's face label and its merge-effect name.
#pragma once

#include <string>

class Global {
  public:
    Global() = delete;

    // The face value of ball index 1 to 80; empty for any other index.
    static std::string getLabel(int index);
    // The merge-effect name of a ball index; "boom_yanwu" when no picture maps to it.
    static std::string getParticleTitle(int index);
    // The picture of a ball index: entry (index mod 12) counted from 1, 12 for a remainder of 0.
    static std::string getBallImage(int index);
};
