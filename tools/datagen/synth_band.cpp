// The band's sounds: accordion, clarinet, violin, tuba, banjo, double bass and the drums.
#include <algorithm>
#include <cmath>

#include "synth.h"

namespace synth {
namespace {

constexpr double kPi = 3.141592653589793;

double Bell(double x, double centre, double width) {
  const double u = (x - centre) / width;
  return std::exp(-u * u);
}

// Harmonics of one reed or string whose fundamental makes `cycles` cycles in the loop, up to
// `topHz` (the player may play the sample an octave up, so leave room below Nyquist).
template <class Shape>
void AddHarmonics(std::vector<Partial>& out, int cycles, double fundamental, double gain, double topHz,
                  Noise& phases, Shape shape) {
  for (int h = 1; h * fundamental < topHz; ++h) {
    Partial p;
    p.cycles = h * cycles;
    p.amplitude = gain * shape(h, h * fundamental);
    p.phase = phases.Next() * kPi;
    if (p.amplitude != 0) out.push_back(p);
  }
}

}  // namespace

xm::Sample Accordion(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  // A detuning of one cycle in about 80 sets the outer reeds some 21 cents off the middle one:
  // the wet musette beating, about 3 Hz at C-4, the same interval at every pitch.
  const LoopFit fit = FitLoop(f, 80);
  const double f0 = fit.Frequency();
  Noise phases(0xacc0 + nominalNote);
  std::vector<Partial> partials;
  auto reed = [](int h, double hz) {
    // A narrow pulse through the bellows' box: bright, with a presence hump near 1.5 kHz.
    const double pulse = std::fabs(std::sin(kPi * h * 0.28)) / std::pow(h, 0.85);
    return pulse * (1.0 + 1.3 * Bell(hz, 1500, 900)) * (hz > 5000 ? std::exp(-(hz - 5000) / 1500) : 1.0);
  };
  AddHarmonics(partials, fit.cycles, f0, 1.0, 8000, phases, reed);
  AddHarmonics(partials, fit.cycles - 1, f0 * (fit.cycles - 1) / fit.cycles, 0.75, 8000, phases, reed);
  AddHarmonics(partials, fit.cycles + 1, f0 * (fit.cycles + 1) / fit.cycles, 0.75, 8000, phases, reed);
  return MakeSample("accordion reeds", RenderPartials(partials, 0, fit.length), f0, nominalNote, 0.95, 0,
                    std::uint32_t(fit.length));
}

xm::Sample Clarinet(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  const LoopFit fit = FitLoop(f, 40);
  const double f0 = fit.Frequency();
  Noise phases(0xc1a0 + nominalNote);
  std::vector<Partial> partials;
  // The closed pipe: odd harmonics carry the tone, the even ones only creep in up high.
  AddHarmonics(partials, fit.cycles, f0, 1.0, 7000, phases, [](int h, double hz) {
    const double odd = (h % 2) ? 1.0 / std::pow(h, 0.9) : (hz > 1800 ? 0.12 / std::pow(h, 0.7) : 0.02);
    return odd * (hz > 3500 ? std::exp(-(hz - 3500) / 1200) : 1.0);
  });
  return MakeSample("clarinet", RenderPartials(partials, 0, fit.length), f0, nominalNote, 0.95, 0,
                    std::uint32_t(fit.length));
}

xm::Sample Violin(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  const LoopFit fit = FitLoop(f, 40);
  const double f0 = fit.Frequency();
  Noise phases(0x7101 + nominalNote);
  std::vector<Partial> partials;
  // The bowed string's sawtooth through the body: resonances near 450 Hz, 1.1 kHz and the
  // bridge hill near 2.8 kHz.
  AddHarmonics(partials, fit.cycles, f0, 1.0, 9000, phases, [](int h, double hz) {
    const double body = 0.35 + Bell(hz, 450, 150) + 0.8 * Bell(hz, 2800, 900) + 0.4 * Bell(hz, 1100, 300);
    return body / std::sqrt(double(h)) * (hz > 4500 ? std::exp(-(hz - 4500) / 1500) : 1.0);
  });
  return MakeSample("violin", RenderPartials(partials, 0, fit.length), f0, nominalNote, 0.95, 0,
                    std::uint32_t(fit.length));
}

xm::Sample Tuba(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  const LoopFit fit = FitLoop(f, 16);
  const double f0 = fit.Frequency();
  Noise phases(0x70ba + nominalNote);
  std::vector<Partial> partials;
  AddHarmonics(partials, fit.cycles, f0, 1.0, 3000, phases, [](int h, double hz) {
    return (h == 1 ? 0.8 : 1.0) * std::exp(-hz / 380.0) * (1.0 + 0.6 * Bell(hz, 300, 120));
  });
  // The lips' blat at the start: the upper harmonics come in loud and settle.
  for (Partial& p : partials) p.attack = p.cycles == fit.cycles ? 0.7 : 1.0 + 0.5 * p.cycles / fit.cycles;
  const int attack = fit.length * std::max(1, int(0.05 * kRate / fit.length));
  return MakeSample("tuba", RenderPartials(partials, attack, fit.length), f0, nominalNote, 0.95,
                    std::uint32_t(attack), std::uint32_t(fit.length));
}

xm::Sample Banjo(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  std::vector<double> wave = PluckedString(f, 0.9, 0.55, 0.85, 0.13, 0xba9 + nominalNote);
  // The drum head under the bridge: a short thump near 400 Hz.
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    wave[i] += 0.25 * std::sin(2 * kPi * 400 * t) * std::exp(-t * 60);
  }
  return MakeSample("banjo", std::move(wave), f, nominalNote, 0.95, 0, 0);
}

xm::Sample DoubleBass(int nominalNote) {
  const double f = NoteFrequency(nominalNote);
  std::vector<double> wave = PluckedString(f, 1.2, 1.6, 0.25, 0.2, 0xdb0 + nominalNote);
  return MakeSample("double bass", std::move(wave), f, nominalNote, 0.95, 0, 0);
}

xm::Sample Kick() {
  Noise noise(0x4b1c);
  std::vector<double> wave(std::size_t(0.3 * kRate));
  double phase = 0, lp = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    phase += 2 * kPi * (48 + 110 * std::exp(-t * 35)) / kRate;  // the beater's pitch drop
    lp += 0.3 * (noise.Next() - lp);
    wave[i] = std::sin(phase) * std::exp(-t * 11) + 0.3 * lp * std::exp(-t * 300);
  }
  return MakeSample("kick", std::move(wave), NoteFrequency(49), 49, 0.95, 0, 0);
}

xm::Sample Snare() {
  Noise noise(0x5a4e);
  std::vector<double> wave(std::size_t(0.22 * kRate));
  double phase = 0, low = 0, prev = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    phase += 2 * kPi * (175 + 60 * std::exp(-t * 50)) / kRate;
    low += 0.55 * (noise.Next() - low);
    const double band = low - prev;  // a crude band-pass: the rattle of the wires
    prev = low;
    wave[i] = 0.55 * std::sin(phase) * std::exp(-t * 40) + 0.9 * band * std::exp(-t * 22);
  }
  return MakeSample("snare", std::move(wave), NoteFrequency(49), 49, 0.95, 0, 0);
}

xm::Sample HiHat() {
  Noise noise(0x4a7);
  std::vector<double> wave(std::size_t(0.08 * kRate));
  double prev = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    const double n = noise.Next();
    wave[i] = (n - prev) * std::exp(-t * 60);  // high-passed: the sizzle only
    prev = n;
  }
  return MakeSample("hihat", std::move(wave), NoteFrequency(49), 49, 0.9, 0, 0);
}

xm::Sample Crash() {
  Noise noise(0xc4a5);
  // A thin bronze plate: many close inharmonic modes over a hiss that fades slower than the clang.
  struct Mode { double hz, gain, decay; };
  std::vector<Mode> modes;
  for (int i = 0; i < 48; ++i)
    modes.push_back({2600 + 9000 * (noise.Next() * 0.5 + 0.5), 0.3 + 0.7 * (noise.Next() * 0.5 + 0.5), 3.5 + 3 * (noise.Next() * 0.5 + 0.5)});
  std::vector<double> wave(std::size_t(1.4 * kRate));
  double prev = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    double v = 0;
    for (const Mode& m : modes) v += m.gain * std::sin(2 * kPi * m.hz * t) * std::exp(-t * m.decay);
    const double n = noise.Next();
    v = 0.04 * v + 0.6 * (n - prev) * std::exp(-t * 2.6);
    prev = n;
    wave[i] = v * std::min(1.0, t * 2000);  // a 0.5 ms onset: the stick's contact
  }
  return MakeSample("crash", std::move(wave), NoteFrequency(49), 49, 0.9, 0, 0);
}

xm::Sample Woodblock() {
  std::vector<double> wave(std::size_t(0.12 * kRate));
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / kRate;
    // A hollow block's inharmonic modes, the upper ones dying first.
    wave[i] = (std::sin(2 * kPi * 880 * t) + 0.5 * std::sin(2 * kPi * 2410 * t) * std::exp(-t * 30) +
               0.3 * std::sin(2 * kPi * 3950 * t) * std::exp(-t * 60)) *
              std::exp(-t * 45);
  }
  return MakeSample("woodblock", std::move(wave), NoteFrequency(49), 49, 0.9, 0, 0);
}

}  // namespace synth
