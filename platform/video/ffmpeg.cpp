// The video encoder library (libhumppa-video.so): pictures and sound into one file through
// libavcodec and libavformat. Only pictures that changed come here, each stamped with its
// refresh (a time base of 1/70 s), so the file shows at every refresh exactly what the screen
// showed then while the encoder sees at most a few dozen pictures a second. The sound is
// encoded on a thread of its own beside them into the same file.
#include "platform/video/encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/render.h"

namespace {

constexpr int kRate = kAudioRate;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

class FfmpegEncoder final : public VideoEncoder {
public:
  std::string path;
  std::string name;  // the file's name in our lines
  AVFormatContext* out = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  bool rgb = false;
  bool opened = false;  // the file exists and has its header
  int width = 0, height = 0;
  // Output pixel -> source pixel, for a source of sourceWidth x sourceHeight.
  int sourceWidth = 0, sourceHeight = 0;
  std::vector<int> columns, rows;
  std::vector<std::int16_t> pairSums[4];    // chroma of pixel pairs, two rows of U and V

  // The sound is encoded on a thread of its own (the AAC encoder costs about as much as the
  // pictures); its packets are written by the recording thread, between the pictures'.
  std::thread soundThread;
  std::mutex soundLock;
  std::condition_variable soundWake;
  std::vector<std::int16_t> soundIn;  // handed over, not yet taken by the sound thread
  bool soundEnd = false;
  int soundError = 0;
  std::vector<AVPacket*> soundOut;    // encoded, not yet written
  std::int64_t soundPts = 0;

  ~FfmpegEncoder() override {
    StopSound();
    for (AVPacket* p : soundOut) av_packet_free(&p);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    if (out) {
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
  }

  bool Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return false;
  }
  bool WriteFailed(int code) { return Fail("cannot write the video " + name + ": " + AvError(code)); }

  // The source pixel of each output pixel: nearest neighbour on the 640 x 400 screen, and
  // the same pixel of a source of half its size (mode 13h's 320 x 200 frame).
  void Map(int w, int h) {
    if (w == sourceWidth && h == sourceHeight) return;
    sourceWidth = w;
    sourceHeight = h;
    columns.clear();
    rows.clear();
    for (int x = 0; x < width; x++) columns.push_back(x * kScreenWidth / width * w / kScreenWidth);
    for (int y = 0; y < height; y++) rows.push_back(y * kScreenHeight / height * h / kScreenHeight);
  }

  // Nearest-neighbour scaling from the screen's indices straight into the encoder's picture.
  // Mode 13h comes as the 320 x 200 frame itself, so that output rows showing the same
  // frame row are converted once and copied.
  void Convert(const EncoderScreen& s) {
    Map(s.width, s.height);
    const std::uint8_t* screen = s.indices;
    const int stride = s.width;
    const int* const cx = columns.data();
    const int* const ry = rows.data();
    const std::uint32_t* colours = s.colours;
    const int w = width, h = height;
    auto same = [&](int y, int before) { return y > 0 && ry[y] == ry[before]; };
    if (rgb) {
      for (int y = 0; y < h; y++) {
        std::uint8_t* row = picture->data[0] + y * picture->linesize[0];
        if (same(y, y - 1)) {
          std::memcpy(row, row - picture->linesize[0], static_cast<std::size_t>(w) * 4);
          continue;
        }
        const std::uint8_t* src = screen + ry[y] * stride;
        auto* __restrict dst = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < w; x++) dst[x] = colours[src[cx[x]]];  // BGR0 in memory
      }
      return;
    }
    // BT.601, limited range; each chroma sample the mean of its 2 x 2 pixels.
    std::uint8_t lumas[256];
    std::int16_t us[256], vs[256];
    for (int i = 0; i < 256; i++) {
      const int r = colours[i] >> 16 & 255, g = colours[i] >> 8 & 255, b = colours[i] & 255;
      lumas[i] = static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
      us[i] = static_cast<std::int16_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      vs[i] = static_cast<std::int16_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
    for (int y = 0; y < h; y++) {
      std::uint8_t* __restrict dst = picture->data[0] + y * picture->linesize[0];
      if (same(y, y - 1)) {
        std::memcpy(dst, dst - picture->linesize[0], static_cast<std::size_t>(w));
        continue;
      }
      const std::uint8_t* src = screen + ry[y] * stride;
      for (int x = 0; x < w; x++) dst[x] = lumas[src[cx[x]]];
    }
    // The sums of horizontal pixel pairs, per source row: the rows only grow down the picture,
    // so the two last ones are all that is needed.
    const int cw = w / 2;
    int cached[2] = {-1, -1};
    std::int16_t* sums[2][2] = {{pairSums[0].data(), pairSums[1].data()}, {pairSums[2].data(), pairSums[3].data()}};
    int slot = 0;
    auto pairs = [&](int sourceRow) -> std::int16_t* const* {
      for (int k = 0; k < 2; k++)
        if (cached[k] == sourceRow) return sums[k];
      slot ^= 1;
      cached[slot] = sourceRow;
      const std::uint8_t* src = screen + sourceRow * stride;
      std::int16_t* __restrict su = sums[slot][0];
      std::int16_t* __restrict sv = sums[slot][1];
      for (int x = 0; x < cw; x++) {
        const int p = src[cx[2 * x]], q = src[cx[2 * x + 1]];
        su[x] = static_cast<std::int16_t>(us[p] + us[q]);
        sv[x] = static_cast<std::int16_t>(vs[p] + vs[q]);
      }
      return sums[slot];
    };
    for (int y = 0; y < h / 2; y++) {
      std::uint8_t* __restrict u = picture->data[1] + y * picture->linesize[1];
      std::uint8_t* __restrict v = picture->data[2] + y * picture->linesize[2];
      if (same(2 * y, 2 * y - 2) && same(2 * y + 1, 2 * y - 1)) {
        std::memcpy(u, u - picture->linesize[1], static_cast<std::size_t>(cw));
        std::memcpy(v, v - picture->linesize[2], static_cast<std::size_t>(cw));
        continue;
      }
      const std::int16_t* const* a = pairs(ry[2 * y]);
      const std::int16_t* au = a[0];
      const std::int16_t* av = a[1];
      const std::int16_t* const* b = pairs(ry[2 * y + 1]);
      const std::int16_t* bu = b[0];
      const std::int16_t* bv = b[1];
      for (int x = 0; x < cw; x++) {
        u[x] = static_cast<std::uint8_t>((au[x] + bu[x] + 2) >> 2);
        v[x] = static_cast<std::uint8_t>((av[x] + bv[x] + 2) >> 2);
      }
    }
  }

  // Sends a picture (or the end, null) to the encoder and writes what comes out.
  bool EncodePicture(AVFrame* frame) {
    int status = avcodec_send_frame(video, frame);
    if (status < 0) return WriteFailed(status);
    for (;;) {
      status = avcodec_receive_packet(video, packet);
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return WriteSound();
      if (status < 0) return WriteFailed(status);
      av_packet_rescale_ts(packet, video->time_base, videoStream->time_base);
      packet->stream_index = videoStream->index;
      status = av_interleaved_write_frame(out, packet);
      if (status < 0) return WriteFailed(status);
      if (out->pb->error < 0) return WriteFailed(out->pb->error);
    }
  }

  bool Picture(const EncoderScreen& screen, std::int64_t pts) override {
    const int status = av_frame_make_writable(picture);
    if (status < 0) return WriteFailed(status);
    Convert(screen);
    picture->pts = pts;
    return EncodePicture(picture);
  }

  bool Sound(const std::int16_t* samples, int frames) override {
    {
      std::lock_guard<std::mutex> hold(soundLock);
      soundIn.insert(soundIn.end(), samples, samples + static_cast<std::ptrdiff_t>(frames) * 2);
    }
    soundWake.notify_one();
    return true;
  }

  bool Made() const override { return opened; }

  // Writes the sound packets the sound thread has made so far.
  bool WriteSound() {
    std::vector<AVPacket*> ready;
    int error;
    {
      std::lock_guard<std::mutex> hold(soundLock);
      ready.swap(soundOut);
      error = soundError;
    }
    bool ok = error >= 0 || WriteFailed(error);
    for (AVPacket* p : ready) {
      if (ok) {
        const int status = av_interleaved_write_frame(out, p);
        if (status < 0) ok = WriteFailed(status);
      }
      av_packet_free(&p);
    }
    return ok;
  }

  // The sound thread: whole encoder frames as the samples come, a short last one at the end.
  void SoundLoop() {
    const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
    std::vector<std::int16_t> pending;
    for (;;) {
      bool end;
      {
        std::unique_lock<std::mutex> hold(soundLock);
        soundWake.wait(hold, [this] { return !soundIn.empty() || soundEnd; });
        pending.insert(pending.end(), soundIn.begin(), soundIn.end());
        soundIn.clear();
        end = soundEnd;
      }
      std::size_t used = 0;
      int status = 0;
      while (status >= 0 && (pending.size() - used >= static_cast<std::size_t>(size) * 2 ||
                             (end && pending.size() > used))) {
        const int n = static_cast<int>(std::min<std::size_t>(size, (pending.size() - used) / 2));
        sound->nb_samples = n;
        status = av_frame_make_writable(sound);
        if (status < 0) break;
        const std::int16_t* in = pending.data() + used;
        if (audio->sample_fmt == AV_SAMPLE_FMT_FLTP) {
          auto* left = reinterpret_cast<float*>(sound->data[0]);
          auto* right = reinterpret_cast<float*>(sound->data[1]);
          for (int i = 0; i < n; i++) {
            left[i] = in[2 * i] / 32768.0f;
            right[i] = in[2 * i + 1] / 32768.0f;
          }
        } else {
          std::memcpy(sound->data[0], in, static_cast<std::size_t>(n) * 4);
        }
        sound->pts = soundPts;
        soundPts += n;
        used += static_cast<std::size_t>(n) * 2;
        status = EncodeSound(sound);
      }
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
      if (status >= 0 && end) status = EncodeSound(nullptr);
      if (status < 0) {
        std::lock_guard<std::mutex> hold(soundLock);
        soundError = status;
        return;
      }
      if (end) return;
    }
  }

  int EncodeSound(AVFrame* frame) {
    int status = avcodec_send_frame(audio, frame);
    while (status >= 0) {
      AVPacket* p = av_packet_alloc();
      if (!p) return AVERROR(ENOMEM);
      status = avcodec_receive_packet(audio, p);
      if (status < 0) {
        av_packet_free(&p);
        return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
      }
      av_packet_rescale_ts(p, audio->time_base, audioStream->time_base);
      p->stream_index = audioStream->index;
      std::lock_guard<std::mutex> hold(soundLock);
      soundOut.push_back(p);
    }
    return status;
  }

  // Ends the sound thread after it has encoded everything handed to it.
  void StopSound() {
    if (!soundThread.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(soundLock);
      soundEnd = true;
    }
    soundWake.notify_one();
    soundThread.join();
  }

  AVCodecContext* Start(const char* name, AVStream** stream) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
      Fail(std::string("this FFmpeg has no ") + name + " encoder");
      return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    *stream = avformat_new_stream(out, nullptr);
    if (!c || !*stream) {
      Fail("out of memory for the video");
      avcodec_free_context(&c);
      return nullptr;
    }
    if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return c;
  }

  bool Open(const char* file, const char* shown, const char* codecName, int pictureWidth, int pictureHeight,
            int steps) override {
    av_log_set_level(AV_LOG_QUIET);  // every failure comes back as a status and gets our one line
    path = file;
    name = shown;
    const std::string codec = codecName;
    width = pictureWidth;
    height = pictureHeight;
    for (auto& row : pairSums) row.resize(static_cast<std::size_t>(width / 2));

    const AVOutputFormat* guessed = av_guess_format(nullptr, path.c_str(), nullptr);
    if (!guessed || avformat_alloc_output_context2(&out, guessed, nullptr, path.c_str()) < 0 || !out)
      return Fail("cannot tell a video format from the name " + name + ": end it in .mp4 or .mkv");
    const AVOutputFormat* format = out->oformat;
    const bool lossless = codec != "h264";
    const char* encoder = codec == "h264" ? "libx264" : codec == "h264rgb" ? "libx264rgb" : "ffv1";
    const AVCodecID videoId = codec == "ffv1" ? AV_CODEC_ID_FFV1 : AV_CODEC_ID_H264;
    // Lossless pictures get lossless sound in the containers that hold FLAC without fuss
    // (MP4 calls it experimental, AVI and MOV refuse it while writing).
    const std::string formatName = format->name;
    const bool flac = lossless && (formatName.find("matroska") != std::string::npos || formatName == "nut");
    if ((format->flags & AVFMT_NOFILE) || format->video_codec == AV_CODEC_ID_NONE ||
        avformat_query_codec(format, videoId, FF_COMPLIANCE_NORMAL) == 0)
      return Fail("the " + std::string(format->name) + " format of " + name + " cannot hold " + codec +
                  " video: try .mkv");

    video = Start(encoder, &videoStream);
    if (!video) return false;
    rgb = codec != "h264";
    video->width = width;
    video->height = height;
    video->time_base = AVRational{1, 70 * steps};
    video->framerate = AVRational{70, 1};
    video->sample_aspect_ratio = AVRational{1, 1};
    video->pix_fmt = rgb ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_YUV420P;
    video->thread_count = 0;
    if (codec == "ffv1") {
      video->gop_size = 1;
      video->level = 3;
      // FFV1 runs its slices in parallel and nothing else: 30 slices (6 x 5) record the show
      // about twice as fast as its default of 4, for a file 5 % larger.
      video->slices = 30;
      av_opt_set(video->priv_data, "slicecrc", "0", 0);
    } else {
      video->gop_size = 10 * 70;  // a key picture at least every 10 s of refreshes
      // Measured on the whole show: veryfast makes the smallest file of the fast presets
      // (16.5 MB against 23 MB for superfast) at about the same speed, the recording thread
      // being the limit; "tune animation" only made it bigger. The lossless mode takes
      // ultrafast: at qp 0 the slower presets save a third of the size at twice the time.
      av_opt_set(video->priv_data, "preset", lossless ? "ultrafast" : "veryfast", 0);
      if (lossless)
        av_opt_set(video->priv_data, "qp", "0", 0);
      else
        av_opt_set(video->priv_data, "crf", "18", 0);
    }
    if (!rgb) {
      video->color_range = AVCOL_RANGE_MPEG;
      video->colorspace = AVCOL_SPC_SMPTE170M;
      video->color_primaries = AVCOL_PRI_SMPTE170M;
      video->color_trc = AVCOL_TRC_SMPTE170M;
    }
    int status = avcodec_open2(video, video->codec, nullptr);
    if (status < 0) return Fail(std::string("cannot start the ") + encoder + " encoder: " + AvError(status));
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = AVRational{70, 1};

    audio = Start(flac ? "flac" : "aac", &audioStream);
    if (!audio) return false;
    audio->sample_rate = kRate;
    audio->sample_fmt = flac ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&audio->ch_layout, 2);
    if (!flac) {
      audio->bit_rate = 192000;
      // The default search of the AAC encoder takes five times as long as the whole show.
      av_opt_set(audio->priv_data, "aac_coder", "fast", 0);
    }
    audio->time_base = AVRational{1, kRate};
    status = avcodec_open2(audio, audio->codec, nullptr);
    if (status < 0) return Fail("cannot start the sound encoder: " + AvError(status));
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    audioStream->time_base = audio->time_base;

    picture = av_frame_alloc();
    sound = av_frame_alloc();
    packet = av_packet_alloc();
    if (!picture || !sound || !packet) return Fail("out of memory for the video");
    picture->format = video->pix_fmt;
    picture->width = width;
    picture->height = height;
    sound->format = audio->sample_fmt;
    sound->sample_rate = kRate;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
    if (av_frame_get_buffer(picture, 0) < 0 || av_frame_get_buffer(sound, 0) < 0)
      return Fail("out of memory for the video");

    status = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) return Fail("cannot write the video " + name + ": " + AvError(status));
    opened = true;
    status = avformat_write_header(out, nullptr);
    if (status < 0) return WriteFailed(status);
    soundThread = std::thread([this] { SoundLoop(); });
    return true;
  }

  bool Close() override {
    StopSound();
    bool ok = EncodePicture(nullptr) && WriteSound();
    if (ok) {
      const int status = av_write_trailer(out);
      if (status < 0) ok = WriteFailed(status);
    }
    if (ok && out->pb->error < 0) ok = WriteFailed(out->pb->error);
    if (ok) {
      const int status = avio_closep(&out->pb);
      if (status < 0) ok = WriteFailed(status);
    }
    return ok;
  }
};

}  // namespace

extern "C" VideoEncoder* HumppaVideoEncoder(int version) {
  return version == kVideoEncoderVersion ? new FfmpegEncoder : nullptr;
}
