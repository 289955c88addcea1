// The movie encoder over FFmpeg: VP8 (libvpx) in WebM, pictures scaled and converted by
// libswscale. A WebM file cut off mid-write still plays up to its last cluster. Built as a
// module of its own that PLAT_movie.cpp loads at the first movie call: FFmpeg's hundred
// libraries are then not loaded at every start of every program and test.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <string>

#include "PLAT.H"
#include "PLAT_movie_calls.H"

// Records pictures into a movie file and decodes such a file back into frame times and RGB
// pictures, all reached through a table of five functions. Opening builds a plat_movie, which
// holds the FFmpeg objects of one recording; each frame call scales a picture into its one reused
// frame, sends that to the encoder and writes the packets that are ready. Closing drains the
// encoder, writes the trailer and deletes the object, so frame calls belong between a successful
// open and a single close. Decoding uses none of that state. A failure answers null or false with
// its reason in why.
struct plat_movie {
    AVFormatContext *fmt = nullptr;
    AVCodecContext *enc = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *sws = nullptr;
    bool header_written = false;
    bool file_open = false;
    long long last_pts = -1;
};

namespace {

std::string av_reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Asked for by name because open sets options that belong to libvpx, which another VP8 encoder
// need not know. Null when FFmpeg was built without it.
const AVCodec *vp8_encoder() { return avcodec_find_encoder_by_name("libvpx"); }

// Writes every packet the encoder has ready; a negative FFmpeg code on failure.
int write_ready(plat_movie *m)
{
    for (;;) {
        int r = avcodec_receive_packet(m->enc, m->packet);
        // Both codes are ordinary ends: EAGAIN means the encoder wants another frame first, EOF
        // that it has been drained after close sent it the null frame.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
        if (r < 0) return r;
        // The encoder counts in 1/600 s, but the muxer may have replaced the stream's time base
        // when the header was written. WebM counts in milliseconds, so a time of 300 becomes 500
        // here.
        av_packet_rescale_ts(m->packet, m->enc->time_base, m->stream->time_base);
        m->packet->stream_index = m->stream->index;
        r = av_interleaved_write_frame(m->fmt, m->packet);
        av_packet_unref(m->packet);
        if (r < 0) return r;
        // A full disk shows on the file, not always on the write call.
        if (m->fmt->pb && m->fmt->pb->error < 0) return m->fmt->pb->error;
    }
}

// Works on a half-built movie too: the pointers start null and FFmpeg's free functions accept
// that. The file has to be closed before the format context goes, since its handle is reached
// through fmt. The stream belongs to fmt and is freed with it.
void release(plat_movie *m)
{
    if (m->file_open) avio_closep(&m->fmt->pb);
    sws_freeContext(m->sws);
    av_frame_free(&m->frame);
    av_packet_free(&m->packet);
    avcodec_free_context(&m->enc);
    avformat_free_context(m->fmt);
    delete m;
}

}  // namespace

static const char *ffmpeg_movie_missing()
{
    if (!av_guess_format("webm", nullptr, nullptr))
        return "FFmpeg's libavformat here has no WebM muxer, so movies cannot be written.";
    if (!vp8_encoder())
        return "FFmpeg's libavcodec here has no VP8 encoder (libvpx), so movies cannot be encoded.";
    if (!sws_isSupportedInput(AV_PIX_FMT_RGBA) || !sws_isSupportedOutput(AV_PIX_FMT_YUV420P))
        return "FFmpeg's libswscale here cannot convert the screen's pictures for a movie.";
    return "";
}

static plat_movie *ffmpeg_movie_open(const char *path, int dx, int dy, int fps, std::string &why)
{
    if (ffmpeg_movie_missing()[0]) {
        why = ffmpeg_movie_missing();
        return nullptr;
    }
    auto *m = new plat_movie;
    auto fail = [&](const char *step, int code) -> plat_movie * {
        why = std::string(step) + ": " + av_reason(code);
        release(m);
        return nullptr;
    };
    int r = avformat_alloc_output_context2(&m->fmt, nullptr, "webm", path);
    if (r < 0 || !m->fmt) return fail("the WebM muxer", r);
    const AVCodec *codec = vp8_encoder();
    m->stream = avformat_new_stream(m->fmt, nullptr);
    m->enc = avcodec_alloc_context3(codec);
    m->frame = av_frame_alloc();
    m->packet = av_packet_alloc();
    if (!m->stream || !m->enc || !m->frame || !m->packet) return fail("FFmpeg", AVERROR(ENOMEM));

    m->enc->width = dx;
    m->enc->height = dy;
    m->enc->pix_fmt = AV_PIX_FMT_YUV420P;
    // One unit is 1/600 s, so 24, 25, 30 and 60 frames a second come to 25, 24, 20 and 10 whole
    // units, and frames may also come at uneven times.
    m->enc->time_base = AVRational{1, 600};
    m->enc->framerate = AVRational{fps, 1};
    m->enc->gop_size = fps;  // a key frame, and so a cluster, every second
    // A quarter bit per pixel plus a fixed 200,000: 640 x 480 at 30 gives 2,304,000 + 200,000 =
    // 2,504,000 bits a second. The cast comes first so that the whole product is worked out in 64
    // bits.
    m->enc->bit_rate = static_cast<int64_t>(dx) * dy * fps / 4 + 200000;
    m->enc->qmin = 4;
    m->enc->qmax = 48;
    m->enc->thread_count = 2;
    if (m->fmt->oformat->flags & AVFMT_GLOBALHEADER) m->enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // libvpx's own options, to be set before avcodec_open2 reads them; speed goes before
    // compression. With no lag the encoder holds no frame back, so a picture's packet can be
    // written in the same frame call.
    av_opt_set(m->enc->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(m->enc->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(m->enc->priv_data, "lag-in-frames", 0, 0);
    r = avcodec_open2(m->enc, codec, nullptr);
    if (r < 0) return fail("the VP8 encoder", r);
    r = avcodec_parameters_from_context(m->stream->codecpar, m->enc);
    if (r < 0) return fail("the VP8 encoder", r);
    m->stream->time_base = m->enc->time_base;

    m->frame->format = AV_PIX_FMT_YUV420P;
    m->frame->width = dx;
    m->frame->height = dy;
    r = av_frame_get_buffer(m->frame, 0);
    if (r < 0) return fail("FFmpeg", r);

    r = avio_open(&m->fmt->pb, path, AVIO_FLAG_WRITE);
    if (r < 0) return fail("the file", r);
    m->file_open = true;
    AVDictionary *opts = nullptr;
    // Short clusters: a file cut off (a full disk) loses at most the last one.
    av_dict_set(&opts, "cluster_time_limit", "1000", 0);
    av_dict_set(&opts, "cluster_size_limit", "131072", 0);
    r = avformat_write_header(m->fmt, &opts);
    av_dict_free(&opts);
    if (r < 0) return fail("the file's header", r);
    m->header_written = true;
    // The header may still sit in the buffer; flushing it now lets a full disk fail the open
    // instead of a later frame.
    avio_flush(m->fmt->pb);
    if (m->fmt->pb->error < 0) return fail("the file's header", m->fmt->pb->error);
    return m;
}

static bool ffmpeg_movie_frame(plat_movie *m, const unsigned char *rgba, int src_w, int src_h, long long t600,
                      std::string &why)
{
    if (!m || !rgba || src_w <= 0 || src_h <= 0) {
        why = "no picture";
        return false;
    }
    // Bilinear, and the rows flipped: the screen's rows come bottom first.
    m->sws = sws_getCachedContext(m->sws, src_w, src_h, AV_PIX_FMT_RGBA, m->enc->width, m->enc->height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The cached context is reused while the picture keeps its size and replaced when src_w or
    // src_h changes, so pictures of different sizes can go into one movie.
    if (!m->sws) {
        why = "libswscale cannot scale the picture";
        return false;
    }
    // The encoder may still hold a reference to the buffers of the last frame sent; in that case
    // this gives the frame new ones instead of letting them be overwritten.
    int r = av_frame_make_writable(m->frame);
    if (r < 0) {
        why = "FFmpeg: " + av_reason(r);
        return false;
    }
    const int stride = src_w * 4;
    // Begins at the last row and steps back by the negative stride: a picture 4 wide and 3 high
    // has a stride of 16 and is read at offsets 32, 16 and 0.
    const uint8_t *src[1] = {rgba + static_cast<size_t>(src_h - 1) * static_cast<size_t>(stride)};
    const int src_stride[1] = {-stride};
    sws_scale(m->sws, src, src_stride, 0, src_h, m->frame->data, m->frame->linesize);
    // Times only grow: a frame at the same time as the last moves one unit on.
    if (t600 <= m->last_pts) t600 = m->last_pts + 1;
    // An earlier time is lifted as well: after 40, a frame at 10 is stored as 41.
    m->last_pts = t600;
    m->frame->pts = t600;
    r = avcodec_send_frame(m->enc, m->frame);
    if (r >= 0) r = write_ready(m);
    if (r < 0) {
        why = "encoding or writing the movie: " + av_reason(r);
        return false;
    }
    return true;
}

static bool ffmpeg_movie_close(plat_movie *m, std::string &why)
{
    if (!m) return true;
    bool ok = true;
    if (m->header_written) {
        int r = avcodec_send_frame(m->enc, nullptr);
        if (r >= 0) r = write_ready(m);
        // Written even when draining failed, so that the packets already in the file get a proper
        // end; r keeps the first error.
        const int t = av_write_trailer(m->fmt);
        if (r >= 0) r = t;
        if (r >= 0 && m->fmt->pb && m->fmt->pb->error < 0) r = m->fmt->pb->error;
        if (r < 0) {
            why = "finishing the movie: " + av_reason(r);
            ok = false;
        }
    }
    release(m);
    return ok;
}

// ---- Reading a movie back ----------------------------------------------------------------

static bool ffmpeg_movie_decode(const char *path, plat_movie_info &info, std::vector<std::vector<unsigned char>> *rgb_frames,
                       int keep_frames, std::string &why)
{
    info = plat_movie_info{};
    AVFormatContext *fmt = nullptr;
    int r = avformat_open_input(&fmt, path, nullptr, nullptr);
    if (r < 0) {
        why = av_reason(r);
        return false;
    }
    AVCodecContext *dec = nullptr;
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    SwsContext *sws = nullptr;
    bool ok = false;
    int stream = -1;
    const AVCodec *codec = nullptr;
    r = avformat_find_stream_info(fmt, nullptr);
    if (r >= 0) {
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        r = stream;
    }
    if (r >= 0 && codec) {
        const AVStream *st = fmt->streams[stream];
        info.codec = avcodec_get_name(st->codecpar->codec_id);
        info.format = fmt->iformat->name;
        info.width = st->codecpar->width;
        info.height = st->codecpar->height;
        dec = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, st->codecpar);
        r = avcodec_open2(dec, codec, nullptr);
        const double tb = av_q2d(st->time_base);
        auto take = [&]() {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                const long long ts = frame->best_effort_timestamp;
                info.times.push_back(static_cast<double>(ts) * tb);
                // keep_frames limits the whole list, pictures already in it at the call included;
                // the times are noted for each decoded frame regardless.
                if (rgb_frames && static_cast<int>(rgb_frames->size()) < keep_frames) {
                    sws = sws_getCachedContext(sws, frame->width, frame->height,
                                               static_cast<AVPixelFormat>(frame->format), frame->width,
                                               frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                               nullptr);
                    std::vector<unsigned char> rgb(static_cast<size_t>(frame->width) * frame->height * 3);
                    uint8_t *dst[1] = {rgb.data()};
                    const int dst_stride[1] = {frame->width * 3};
                    if (sws) sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dst_stride);
                    rgb_frames->push_back(std::move(rgb));
                }
                av_frame_unref(frame);
            }
        };
        // The end of the file and a read error both end the loop, so a file cut off mid-write
        // still answers its readable frames as a success.
        while (r >= 0 && av_read_frame(fmt, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(dec, packet) >= 0) take();
            av_packet_unref(packet);
        }
        if (r >= 0) {
            avcodec_send_packet(dec, nullptr);
            take();
            ok = true;
        }
    }
    if (!ok) why = r < 0 ? av_reason(r) : "no video stream";
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return ok;
}

// The table's order must follow the fields of plat_movie_calls. It is static, so the pointer stays
// good for as long as the module is loaded.
extern "C" __attribute__((visibility("default"))) const plat_movie_calls *kestovar_movie_calls()
{
    static const plat_movie_calls calls = {ffmpeg_movie_missing, ffmpeg_movie_open, ffmpeg_movie_frame,
                                           ffmpeg_movie_close, ffmpeg_movie_decode};
    return &calls;
}
