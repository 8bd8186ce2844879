// rand() and srand() with the sequence of the GNU C library the desktop hosts run on (its
// additive feedback generator of degree 31), in place of the C library of Emscripten, whose
// rand() gives other numbers for the same seed. The game draws some of its random choices from
// rand(), so only then does a seed play the same game in the browser as in the headless host.
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDegree = 31, kSeparation = 3, kWarmUp = 310;

int32_t g_state[kDegree];
int g_front = kSeparation, g_rear = 0;

int32_t next() {
    g_state[g_front] = static_cast<int32_t>(static_cast<uint32_t>(g_state[g_front]) +
                                            static_cast<uint32_t>(g_state[g_rear]));
    const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(g_state[g_front]) >> 1);
    g_front = (g_front + 1) % kDegree;
    g_rear = (g_rear + 1) % kDegree;
    return result;
}

void seed(unsigned value) {
    int32_t word = value == 0 ? 1 : static_cast<int32_t>(value);
    g_state[0] = word;
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * word % 2147483647 without overflow (Schrage's method).
        const int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        g_state[i] = word;
    }
    g_front = kSeparation;
    g_rear = 0;
    for (int i = 0; i < kWarmUp; ++i) next();
}

const bool g_seeded = (seed(1), true);

}  // namespace

extern "C" {

void srand(unsigned value) {
    seed(value);
}

int rand(void) {
    (void)g_seeded;
    return next();
}

}  // extern "C"
