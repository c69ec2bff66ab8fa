// The band: samples from synth, tied into XM instruments with envelopes, vibrato and key splits.
#include "music_band.h"

#include "synth.h"

namespace band {
namespace {

// Splits the keyboard: notes from each split note upward use the next sample.
xm::Instrument Keyboard(const char* name, std::vector<xm::Sample> samples, std::vector<int> splits) {
  xm::Instrument in;
  in.name = name;
  in.samples = std::move(samples);
  for (int note = 1; note <= 96; ++note) {
    int s = 0;
    for (int split : splits)
      if (note >= split) ++s;
    in.sampleMap[note - 1] = std::uint8_t(s);
  }
  return in;
}

// Attack to full, a sustain held until key-off, then a release of `release` ticks (1/72 s).
xm::Envelope Held(int attack, int settle, int level, int release) {
  xm::Envelope e;
  e.points = {{0, 0}, {std::uint16_t(attack), 64}, {std::uint16_t(attack + settle), std::uint16_t(level)},
              {std::uint16_t(attack + settle + release), 0}};
  e.sustain = 2;
  return e;
}

xm::Instrument OneShot(const char* name, xm::Sample s, int panning) {
  s.panning = panning;
  return Keyboard(name, {std::move(s)}, {});
}

}  // namespace

std::vector<xm::Instrument> Instruments() {
  std::vector<xm::Instrument> all;

  xm::Instrument accordion =
      Keyboard("accordion", {synth::Accordion(37), synth::Accordion(49), synth::Accordion(61)}, {43, 55});
  accordion.volumeEnvelope = Held(2, 8, 54, 5);
  accordion.fadeout = 1200;
  for (xm::Sample& s : accordion.samples) s.panning = 104;
  all.push_back(std::move(accordion));

  xm::Instrument clarinet = Keyboard("clarinet", {synth::Clarinet(49), synth::Clarinet(61)}, {55});
  clarinet.volumeEnvelope = Held(3, 10, 56, 6);
  clarinet.fadeout = 1000;
  // A player's vibrato that grows in after the attack.
  clarinet.vibratoType = 0;
  clarinet.vibratoSweep = 40;
  clarinet.vibratoDepth = 3;
  clarinet.vibratoRate = 20;
  for (xm::Sample& s : clarinet.samples) s.panning = 140;
  all.push_back(std::move(clarinet));

  xm::Instrument banjo = Keyboard("banjo", {synth::Banjo(37), synth::Banjo(49)}, {43});
  for (xm::Sample& s : banjo.samples) s.panning = 168;
  all.push_back(std::move(banjo));

  all.push_back(OneShot("double bass", synth::DoubleBass(25), 128));

  xm::Instrument tuba = Keyboard("tuba", {synth::Tuba(25), synth::Tuba(37)}, {31});
  tuba.volumeEnvelope = Held(1, 10, 46, 5);
  tuba.fadeout = 1500;
  for (xm::Sample& s : tuba.samples) s.panning = 128;
  all.push_back(std::move(tuba));

  all.push_back(OneShot("kick", synth::Kick(), 128));
  all.push_back(OneShot("snare", synth::Snare(), 120));
  all.push_back(OneShot("hihat", synth::HiHat(), 150));

  xm::Instrument violin = Keyboard("violin", {synth::Violin(61)}, {});
  violin.volumeEnvelope = Held(6, 10, 58, 10);
  violin.fadeout = 800;
  violin.vibratoType = 0;
  violin.vibratoSweep = 60;
  violin.vibratoDepth = 5;
  violin.vibratoRate = 22;
  violin.samples[0].panning = 150;
  all.push_back(std::move(violin));

  all.push_back(OneShot("woodblock", synth::Woodblock(), 96));
  all.push_back(OneShot("crash", synth::Crash(), 160));
  return all;
}

}  // namespace band
