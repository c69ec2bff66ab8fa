// Synthesis primitives: seamless additive loops, Karplus-Strong strings, noise, sample tuning.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double NoteFrequency(int note) { return 261.6255653005986 * std::pow(2.0, (note - 49) / 12.0); }

LoopFit FitLoop(double frequency, int cycles) {
  LoopFit best{0, 0};
  double bestError = 1e9;
  // A few cycle counts around the wish: one of them lands the pitch within a small fraction
  // of a cent, since the loop length is then a near-integer.
  for (int n = std::max(1, cycles - cycles / 8 - 1); n <= cycles + cycles / 8 + 1; ++n) {
    const int length = int(std::lround(n * kRate / frequency));
    const double error = std::fabs(std::log2(n * kRate / length / frequency));
    if (length > 0 && error < bestError) {
      bestError = error;
      best = {length, n};
    }
  }
  return best;
}

std::vector<double> RenderPartials(const std::vector<Partial>& partials, int attackLength, int loopLength) {
  std::vector<double> out(std::size_t(attackLength + loopLength), 0.0);
  for (const Partial& p : partials) {
    const double step = kTwoPi * p.cycles / loopLength;
    // Rotating phasor: cheaper than a sine per sample, and exact enough over one loop since it
    // is re-anchored every 1024 samples.
    for (int t0 = 0; t0 < int(out.size()); t0 += 1024) {
      double c = std::cos(step * t0 + p.phase), s = std::sin(step * t0 + p.phase);
      const double dc = std::cos(step), ds = std::sin(step);
      const int end = std::min(int(out.size()), t0 + 1024);
      for (int t = t0; t < end; ++t) {
        double gain = p.amplitude;
        if (t < attackLength) gain *= p.attack + (1.0 - p.attack) * t / attackLength;
        out[std::size_t(t)] += gain * s;
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
      }
    }
  }
  return out;
}

double Noise::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  return double(state_ >> 8) / 8388608.0 - 1.0;
}

std::vector<double> PluckedString(double frequency, double seconds, double t60, double brightness,
                                  double pickPosition, std::uint32_t seed) {
  // The loop delays by n samples, half a sample in the averaging filter and d in the all-pass.
  const double period = kRate / frequency;
  const int n = int(std::floor(period - 0.5 - 0.1));
  const double d = period - 0.5 - n;
  const double c = (1.0 - d) / (1.0 + d);
  const double rho = std::pow(10.0, -3.0 / (t60 * frequency));

  Noise noise(seed);
  std::vector<double> line(static_cast<std::size_t>(n));
  double smooth = 0;
  for (double& v : line) {
    smooth += brightness * (noise.Next() - smooth);  // one-pole low-pass: a softer finger
    v = smooth;
  }
  // Picking at a fraction of the string cancels the harmonics with a node there.
  const int pick = std::max(1, int(pickPosition * n));
  std::vector<double> shaped(line.size());
  for (int i = 0; i < n; ++i) shaped[std::size_t(i)] = line[std::size_t(i)] - line[std::size_t((i + n - pick) % n)];
  double mean = 0;
  for (double v : shaped) mean += v;
  mean /= n;
  for (int i = 0; i < n; ++i) line[std::size_t(i)] = shaped[std::size_t(i)] - mean;

  std::vector<double> out(std::size_t(seconds * kRate));
  double previous = 0, apIn = 0, apOut = 0;
  int at = 0;
  for (double& o : out) {
    const double v = line[std::size_t(at)];
    o = v;
    const double avg = 0.5 * (v + previous) * rho;
    previous = v;
    const double ap = c * avg + apIn - c * apOut;
    apIn = avg;
    apOut = ap;
    line[std::size_t(at)] = ap;
    at = (at + 1) % n;
  }
  return out;
}

xm::Sample MakeSample(const char* name, std::vector<double> wave, double contentFrequency, int nominalNote,
                      double peak, std::uint32_t loopStart, std::uint32_t loopLength) {
  xm::Sample s;
  s.name = name;
  if (!loopLength) {
    const std::size_t fade = std::min<std::size_t>(wave.size(), std::size_t(kRate * 0.01));
    for (std::size_t i = 0; i < fade; ++i) wave[wave.size() - 1 - i] *= double(i) / fade;
  }
  double top = 1e-9;
  for (double v : wave) top = std::max(top, std::fabs(v));
  const double scale = peak * 32767.0 / top;
  s.data.reserve(wave.size());
  for (double v : wave) s.data.push_back(std::int16_t(std::lround(std::clamp(v * scale, -32767.0, 32767.0))));
  s.loopStart = loopStart;
  s.loopLength = loopLength;
  // Transpose from kRate at the content's pitch to 8363 Hz at the nominal note's pitch, in
  // sixteenths of a semitone: the finetune steps every player honours.
  // Note n plays at 8363 * 2^((n - 49 + t) / 12) samples a second.
  const double t = 12.0 * std::log2(kRate * NoteFrequency(nominalNote) / (8363.0 * contentFrequency)) -
                   (nominalNote - 49);
  const long sixteenths = std::lround(t * 16.0);
  s.relativeNote = int(std::floor(sixteenths / 16.0));
  s.finetune = int(sixteenths - 16L * s.relativeNote) * 8;
  return s;
}

}  // namespace synth
