// XM writer: lays out header, packed patterns, instruments and delta-coded samples (XM 1.04).
#include "xm.h"

#include <cstdio>

namespace xm {
namespace {

// Appends to the caller's vector, which must outlive this object. Multi-byte values go out low
// byte first, and U8 keeps just the low 8 bits, so range checks belong before the call.
class Bytes {
public:
  explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(int v) { out_.push_back(std::uint8_t(v)); }
  void U16(int v) { U8(v & 0xff); U8((v >> 8) & 0xff); }
  void U32(std::uint32_t v) { U16(int(v & 0xffff)); U16(int(v >> 16)); }
  // Fixed-width text, padded with `pad` (the song name uses spaces, the rest zeros).
  void Text(const std::string& s, std::size_t width, char pad) {
    // Text longer than `width` is cut, and text that fills it gets no terminator; the field always
    // takes exactly `width` bytes.
    for (std::size_t i = 0; i < width; ++i) U8(i < s.size() ? s[i] : pad);
  }
  std::size_t Size() const { return out_.size(); }
  // Overwrites two bytes that are already in the vector; it does not grow it, so `at + 1` must be
  // below Size().
  void Patch16(std::size_t at, int v) { out_[at] = std::uint8_t(v & 0xff); out_[at + 1] = std::uint8_t((v >> 8) & 0xff); }

private:
  std::vector<std::uint8_t>& out_;
};

bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

bool CheckEnvelope(const Envelope& e, int maxValue, const std::string& what, std::string& error) {
  const int n = int(e.points.size());
  if (n > 12) return Fail(error, what + ": more than 12 envelope points");
  for (int i = 0; i < n; ++i) {
    if (e.points[i].value > maxValue) return Fail(error, what + ": envelope value out of range");
    if (i > 0 && e.points[i].tick <= e.points[i - 1].tick) return Fail(error, what + ": envelope ticks must rise");
  }
  // An index of -1 passes even with no points, since -1 >= 0 is false; any real index needs a
  // point behind it.
  if (e.sustain >= n || e.loopStart >= n || e.loopEnd >= n || e.loopEnd < e.loopStart)
    return Fail(error, what + ": envelope point index out of range");
  return true;
}

// Runs before a byte is written, so the packing code can index and narrow values without testing
// them again. The order of the tests matters: counts are checked before the elements that depend
// on them.
bool Check(const Module& m, std::string& error) {
  if (m.channels < 2 || m.channels > 32 || m.channels % 2) return Fail(error, "channels must be even, 2 to 32");
  if (m.speed < 1 || m.speed > 31) return Fail(error, "speed must be 1 to 31");
  if (m.bpm < 32 || m.bpm > 255) return Fail(error, "BPM must be 32 to 255");
  if (m.orders.empty() || m.orders.size() > 255) return Fail(error, "song length must be 1 to 255 orders");
  if (m.restart < 0 || m.restart >= int(m.orders.size())) return Fail(error, "restart position past the song");
  if (m.patterns.empty() || m.patterns.size() > 256) return Fail(error, "need 1 to 256 patterns");
  for (int o : m.orders)
    if (o < 0 || o >= int(m.patterns.size())) return Fail(error, "an order names a missing pattern");
  for (const Pattern& p : m.patterns) {
    if (p.rows < 1 || p.rows > 256) return Fail(error, "a pattern must have 1 to 256 rows");
    if (p.cells.size() != std::size_t(p.rows) * m.channels) return Fail(error, "pattern cells do not match rows x channels");
    for (const Cell& c : p.cells)
      if (c.note > kKeyOff) return Fail(error, "note byte above 97");
  }
  if (m.instruments.empty() || m.instruments.size() > 128) return Fail(error, "need 1 to 128 instruments");
  for (const Instrument& in : m.instruments) {
    if (in.samples.empty() || in.samples.size() > 16) return Fail(error, in.name + ": needs 1 to 16 samples");
    for (std::uint8_t s : in.sampleMap)
      if (s >= in.samples.size()) return Fail(error, in.name + ": sample map names a missing sample");
    if (!CheckEnvelope(in.volumeEnvelope, 64, in.name, error)) return false;
    if (!CheckEnvelope(in.panningEnvelope, 63, in.name, error)) return false;
    for (const Sample& s : in.samples) {
      // The sum is widened to size_t first, so where that is 64 bits a large start plus length
      // cannot wrap round and pass. Without a loop, loopStart is not checked.
      if (s.loopLength && std::size_t(s.loopStart) + s.loopLength > s.data.size())
        return Fail(error, s.name + ": loop runs past the sample's end");
      if (s.volume < 0 || s.volume > 64 || s.finetune < -128 || s.finetune > 127 || s.panning < 0 ||
          s.panning > 255 || s.relativeNote < -96 || s.relativeNote > 95)
        return Fail(error, s.name + ": volume, finetune, panning or relative note out of range");
    }
  }
  return true;
}

// One cell packed: the plain 5-byte form when every field is present (it is never longer),
// otherwise a mask byte naming the fields that follow.
void PackCell(const Cell& c, Bytes& b) {
  // The high bit marks a packed cell. A plain cell starts with its note, at most 97, so the two
  // forms cannot be confused. Note 49 with instrument 1 gives 0x83, 49, 1; an empty cell is the
  // single byte 0x80.
  int mask = 0x80;
  if (c.note) mask |= 0x01;
  if (c.instrument) mask |= 0x02;
  if (c.volume) mask |= 0x04;
  if (c.effect) mask |= 0x08;
  if (c.param) mask |= 0x10;
  // 0x9f means all five fields are set; the mask would make that six bytes instead of five.
  if (mask == 0x9f) {
    b.U8(c.note); b.U8(c.instrument); b.U8(c.volume); b.U8(c.effect); b.U8(c.param);
    return;
  }
  b.U8(mask);
  if (mask & 0x01) b.U8(c.note);
  if (mask & 0x02) b.U8(c.instrument);
  if (mask & 0x04) b.U8(c.volume);
  if (mask & 0x08) b.U8(c.effect);
  if (mask & 0x10) b.U8(c.param);
}

void PackEnvelope(const Envelope& e, Bytes& b) {
  // Always 12 points of 4 bytes, 48 in all; the instrument header size relies on it.
  for (int i = 0; i < 12; ++i) {
    const bool have = i < int(e.points.size());
    b.U16(have ? e.points[i].tick : 0);
    b.U16(have ? e.points[i].value : 0);
  }
}

int EnvelopeType(const Envelope& e) {
  if (e.points.empty()) return 0;
  // Index 0 is a valid point, hence >= 0. Sustain set without a loop gives 1 | 2 = 3.
  return 1 | (e.sustain >= 0 ? 2 : 0) | (e.loopStart >= 0 ? 4 : 0);
}

}  // namespace

bool Pack(const Module& m, std::vector<std::uint8_t>& out, std::string& error) {
  // A module rejected here leaves `out` untouched; a failure later, while packing patterns, leaves
  // it partly filled.
  if (!Check(m, error)) return false;
  out.clear();
  Bytes b(out);
  b.Text("Extended Module: ", 17, ' ');
  b.Text(m.name, 20, ' ');
  b.U8(0x1a);
  b.Text("FastTracker v2.00   ", 20, ' ');
  b.U16(0x0104);
  // Header size counted from this field: 4 bytes for itself, eight 16-bit values and the 256-byte
  // order table.
  b.U32(276);
  b.U16(int(m.orders.size()));
  b.U16(m.restart);
  b.U16(m.channels);
  b.U16(int(m.patterns.size()));
  b.U16(int(m.instruments.size()));
  b.U16(m.linear ? 1 : 0);
  b.U16(m.speed);
  b.U16(m.bpm);
  for (int i = 0; i < 256; ++i) b.U8(i < int(m.orders.size()) ? m.orders[i] : 0);

  for (const Pattern& p : m.patterns) {
    // Pattern header size: 4 + 1 + 2 + 2, this field included.
    b.U32(9);
    b.U8(0);
    b.U16(p.rows);
    // The packed size is known only after the cells are written, so a placeholder is patched
    // later. An offset stays valid when the vector reallocates.
    const std::size_t sizeAt = b.Size();
    b.U16(0);
    const std::size_t start = b.Size();
    for (const Cell& c : p.cells) PackCell(c, b);
    // Check cannot rule this limit out: 256 rows x 32 channels of full cells take 40960 bytes.
    const std::size_t packed = b.Size() - start;
    // MikMod reads the packed size as a signed 16-bit number.
    if (packed >= 32768) return Fail(error, "a pattern packs to 32 KB or more");
    b.Patch16(sizeAt, int(packed));
  }

  for (const Instrument& in : m.instruments) {
    // Instrument header size from this field to the 22 reserved zeros; adding or removing a field
    // below changes it.
    b.U32(263);
    b.Text(in.name, 22, '\0');
    b.U8(0);
    b.U16(int(in.samples.size()));
    // Size of one sample header: three 32-bit values, six single bytes and the 22-byte name.
    b.U32(40);
    for (std::uint8_t s : in.sampleMap) b.U8(s);
    PackEnvelope(in.volumeEnvelope, b);
    PackEnvelope(in.panningEnvelope, b);
    b.U8(int(in.volumeEnvelope.points.size()));
    b.U8(int(in.panningEnvelope.points.size()));
    for (const Envelope* e : {&in.volumeEnvelope, &in.panningEnvelope}) {
      // An unset index is written as 0, which is also a real point; the type bytes below tell the
      // two apart.
      b.U8(e->sustain < 0 ? 0 : e->sustain);
      b.U8(e->loopStart < 0 ? 0 : e->loopStart);
      b.U8(e->loopEnd < 0 ? 0 : e->loopEnd);
    }
    b.U8(EnvelopeType(in.volumeEnvelope));
    b.U8(EnvelopeType(in.panningEnvelope));
    b.U8(in.vibratoType);
    b.U8(in.vibratoSweep);
    b.U8(in.vibratoDepth);
    b.U8(in.vibratoRate);
    b.U16(in.fadeout);
    for (int i = 0; i < 22; ++i) b.U8(0);

    for (const Sample& s : in.samples) {
      const std::uint32_t width = s.bits16 ? 2 : 1;  // the header counts bytes, not frames
      b.U32(std::uint32_t(s.data.size()) * width);
      b.U32(s.loopLength ? s.loopStart * width : 0);
      b.U32(s.loopLength * width);
      b.U8(s.volume);
      // Negative values become two's complement bytes: -16 is stored as 0xf0.
      b.U8(s.finetune & 0xff);
      b.U8((s.loopLength ? (s.pingPong ? 2 : 1) : 0) | (s.bits16 ? 0x10 : 0));
      b.U8(s.panning);
      b.U8(s.relativeNote & 0xff);
      b.U8(0);
      b.Text(s.name, 22, '\0');
    }
    // A second loop, because all sample headers of an instrument come before the first sample's
    // data.
    for (const Sample& s : in.samples) {
      int previous = 0;
      for (std::int16_t v : s.data) {
        const int value = s.bits16 ? v : (v >> 8);
        // Each value is stored as its difference from the one before, starting from 0 in every
        // sample, and wraps at the sample width. In 8 bits, 100 then -100 gives -200, stored as
        // 56; the reader adds 100 + 56 = 156, which is -100 as a signed byte.
        const int delta = value - previous;
        previous = value;
        if (s.bits16) b.U16(delta & 0xffff);
        else b.U8(delta & 0xff);
      }
    }
  }
  return true;
}

bool Save(const Module& module, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // Packing finishes in memory before the file is opened, so a rejected module does not truncate
  // an existing file.
  if (!Pack(module, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "%s: cannot create the file\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write; it also flushes
  // buffered bytes, so it can fail when fwrite did not.
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace xm
