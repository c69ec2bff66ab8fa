// Sample synthesis for the module: additive loops that repeat seamlessly, plucked strings by
// Karplus-Strong, drums from shaped noise and swept sines. Every sample is made at kRate.
#pragma once
#include <cstdint>
#include <vector>

#include "xm.h"

namespace synth {

// 8363 Hz x 4: a sample made at this rate whose content sounds at the pitch of its nominal note
// plays true with relative note 24 and finetune 0 on that note.
constexpr double kRate = 33452.0;

// Frequency of an XM note number (49 is C-4 at 261.6256 Hz, equal temperament).
double NoteFrequency(int note);

// A sinusoid that completes `cycles` whole cycles in the loop: whatever the sum, the loop's last
// sample runs on into its first without a step. `attack` scales the partial at the first
// sample and glides to 1 over the attack part (a bright onset that settles into the loop).
struct Partial {
  int cycles;
  double amplitude;
  double phase = 0;
  double attack = 1;
};

// Loop length and cycle count whose ratio sounds `frequency` at kRate, chosen near
// `cycles` cycles so that the pitch is off by far less than a cent.
struct LoopFit {
  int length, cycles;
  double Frequency() const { return cycles * kRate / length; }
};
LoopFit FitLoop(double frequency, int cycles);

// An attack part of `attackLength` samples followed by one loop of `loopLength` samples.
std::vector<double> RenderPartials(const std::vector<Partial>& partials, int attackLength, int loopLength);

// Deterministic noise source (a fixed linear congruential sequence), values in [-1, 1).
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next();

private:
  std::uint32_t state_;
};

// Plucked string: a noise burst shaped by pick position and `brightness` (0..1) circulating in a
// tuned delay line (fractional delay by an all-pass), decaying to -60 dB in `t60` seconds.
std::vector<double> PluckedString(double frequency, double seconds, double t60, double brightness,
                                  double pickPosition, std::uint32_t seed);

// Turns a waveform into an XM sample: scaled to `peak` (of full scale), 16-bit, tuned so that
// `nominalNote` sounds `contentFrequency`'s note; a loop when `loopLength` is non-zero. One-shot
// samples get a short fade at their end so that they stop without a click.
xm::Sample MakeSample(const char* name, std::vector<double> wave, double contentFrequency, int nominalNote,
                      double peak, std::uint32_t loopStart, std::uint32_t loopLength);

// The band's sounds. Pitched ones are built around `nominalNote`.
xm::Sample Accordion(int nominalNote);  // three reeds in musette tuning: a slow beating
xm::Sample Clarinet(int nominalNote);
xm::Sample Violin(int nominalNote);
xm::Sample Tuba(int nominalNote);
xm::Sample Banjo(int nominalNote);
xm::Sample DoubleBass(int nominalNote);
xm::Sample Kick();
xm::Sample Snare();
xm::Sample HiHat();
xm::Sample Woodblock();
xm::Sample Crash();

}  // namespace synth
