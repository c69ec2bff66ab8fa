// The picture file reader: the PCX subset the show's pictures use, and the bare run-length file.
#include <cstdio>
#include <cstring>
#include <memory>

#include "bitmap/bitmap.h"
#include "bitmap/pixels.h"

namespace {

// Reads a file byte by byte through a block buffer. Every read past the end yields 255, the
// byte the end-of-file value leaves when it is stored as a pixel.
class ByteReader {
public:
  explicit ByteReader(std::FILE* f) : f_(f) {}
  int Next() {
    if (at_ == end_ && !Fill()) return 255;
    return block_[at_++];
  }
  // Moves to byte `offset` of the file; a place past its end leaves only 255s to read.
  void Seek(long offset) {
    std::fseek(f_, offset, SEEK_SET);
    at_ = end_ = 0;
    ended_ = false;
  }
  // The unread bytes of the block, for the literal stretches of the decoder.
  const std::uint8_t* Peek(std::size_t& count) {
    if (at_ == end_) Fill();
    count = end_ - at_;
    return block_ + at_;
  }
  void Skip(std::size_t count) { at_ += count; }

private:
  bool Fill() {
    if (ended_) return false;
    at_ = 0;
    end_ = std::fread(block_, 1, sizeof block_, f_);
    if (end_ == 0) ended_ = true;
    return end_ > 0;
  }
  std::FILE* f_;
  std::uint8_t block_[1 << 16];
  std::size_t at_ = 0, end_ = 0;
  bool ended_ = false;
};

// Decodes run-length bytes until n pixels are stored. A byte above 0xC0 is a run of
// (byte - 192) copies of the next byte; any other byte, 0xC0 itself included, is one pixel.
// The stream is continuous: there is no line boundary. A run that would carry past the n-th
// pixel is cut at it.
void Decode(ByteReader& in, std::uint8_t* pixels, std::int64_t n) {
  std::int64_t at = 0;
  while (at < n) {
    std::size_t avail;
    const std::uint8_t* p = in.Peek(avail);
    if (avail == 0) {
      std::memset(pixels + at, 255, static_cast<std::size_t>(n - at));
      return;
    }
    // Straight out of the block while a run's two bytes are both in it.
    std::size_t i = 0;
    while (at < n && i + 1 < avail) {
      const int b = p[i];
      if (b <= 192) {
        pixels[at++] = static_cast<std::uint8_t>(b);
        i++;
        continue;
      }
      std::int64_t count = b - 192;
      if (count > n - at) count = n - at;
      if (count == 1) {
        pixels[at] = p[i + 1];
      } else {
        std::memset(pixels + at, p[i + 1], static_cast<std::size_t>(count));
      }
      at += count;
      i += 2;
    }
    in.Skip(i);
    if (at == n || i == avail) continue;
    // The block's last byte: a run marker takes its value from the next block (or the end).
    const int b = in.Next();
    if (b <= 192) {
      pixels[at++] = static_cast<std::uint8_t>(b);
    } else {
      std::int64_t count = b - 192;
      if (count > n - at) count = n - at;
      std::memset(pixels + at, in.Next(), static_cast<std::size_t>(count));
      at += count;
    }
  }
}

int Word(ByteReader& in) {
  int lo = in.Next();
  int hi = in.Next();
  return hi * 256 + lo;
}

}  // namespace

Bitmap::Bitmap(const char* tiedosto, int filetype) {
  bufs = nullptr;
  std::FILE* f = OpenPictureFile(tiedosto);
  if (!f) FileMissing(tiedosto);
  auto in = std::make_unique<ByteReader>(f);
  if (filetype == 0) in->Seek(8);
  w = Word(*in) + 1;
  h = Word(*in) + 1;
  std::int64_t n = static_cast<std::int64_t>(w) * h;
  buf = NewPixels(n);
  CountPixels(n);
  RaiseLargest();
  if (filetype == 0) in->Seek(128);
  Decode(*in, buf, n);
  std::fclose(f);
}
