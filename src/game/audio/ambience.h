#pragma once
// The ambience, made sample by sample: a 42 Hz hum, a hiss of air and now and then one
// frame of crackling paper. Pure sample generation; the platform only receives frames.

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>

#include "platform.h"

namespace greylamp {

constexpr int AMBIENCE_RATE = 22050;           // frames per second
constexpr double AMBIENCE_BUFFER_SECONDS = 0.5;
constexpr double AMBIENCE_DB = -20.0;
constexpr double HUM_HZ = 42.0;
constexpr double HUM_LEVEL = 0.018;
constexpr double AIR_LEVEL = 0.004;
constexpr double PAPER_LEVEL = 0.025;
constexpr double PAPER_CHANCE = 0.12;
constexpr std::size_t PAPER_EVERY = 3701;      // the crackle is tried on these frames of a batch

class AmbienceSynth {
 public:
  explicit AmbienceSynth(std::uint64_t seed) : engine_(seed) {}

  // One batch, its frames numbered from 0: the crackle is tried on the first frame and on
  // every PAPER_EVERY-th after it, so a batch always gets its chance however short it is.
  void fill(std::span<StereoFrame> out);

  double phase() const { return phase_; }  // the hum's, in radians, carried across batches

 private:
  double uniform();  // [0, 1)

  double phase_ = 0.0;
  std::mt19937_64 engine_;
};

}  // namespace greylamp
