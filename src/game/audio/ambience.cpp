#include "ambience.h"

#include <cmath>
#include <numbers>

namespace greylamp {

// Written out, as the game's own draws are, so a seed sounds the same with any library.
double AmbienceSynth::uniform() { return double(engine_() >> 11) * (1.0 / 9007199254740992.0); }

void AmbienceSynth::fill(std::span<StereoFrame> out) {
  constexpr double two_pi = 2.0 * std::numbers::pi;
  constexpr double step = two_pi * HUM_HZ / AMBIENCE_RATE;
  for (std::size_t i = 0; i < out.size(); ++i) {
    phase_ = std::fmod(phase_ + step, two_pi);
    const double pulse = std::sin(phase_) * HUM_LEVEL;
    const double air = (uniform() * 2.0 - 1.0) * AIR_LEVEL;
    double paper = 0.0;
    if (i % PAPER_EVERY == 0 && uniform() < PAPER_CHANCE) paper = (uniform() * 2.0 - 1.0) * PAPER_LEVEL;
    const float sample = float(pulse + air + paper);
    out[i] = {sample, sample};
  }
}

}  // namespace greylamp
