// Movie recording: the capture on the main thread, the encoding on one thread of its own.
#include "HL_MOVIE.H"

#include <GL/gl.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

movie_struct mvi;

// Can be replaced, or set to null; without the buffer functions, capture reads the pixels straight
// into memory.
void *(*movie_gl_proc)(const char *name) = PLAT_gl_proc_address;

// Builds the file name of a take: "trip.MOV" with take 3 becomes "trip take-3.webm". Returns 0 and
// leaves out untouched when the name is over 499 characters or does not fit with its closing zero.
int movie_file_name(const char *entered, int take, char *out, int size)
{
    std::string base = entered ? entered : "";
    auto ends_with = [&](const char *end) {
        const size_t n = std::strlen(end);
        if (base.size() < n) return false;
        // Only the entered name is lowered, so the ending passed in must be in lower case.
        for (size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(base[base.size() - n + k])) != end[k]) return false;
        return true;
    };
    if (ends_with(".mov")) base.resize(base.size() - 4);
    else if (ends_with(".webm")) base.resize(base.size() - 5);
    char tail[32];
    std::snprintf(tail, sizeof tail, " take-%d.webm", take);
    base += tail;
    if (base.size() > 499 || static_cast<int>(base.size()) >= size) return 0;
    std::memcpy(out, base.c_str(), base.size() + 1);
    return 1;
}

int movie_next_take(const char *entered, int last)
{
    // A negative last means no take yet. The search also stops when the name no longer fits, which
    // MOV_startrecord then finds and reports.
    int take = last < 0 ? 1 : last + 1;
    char name[500];
    // The last run's takes stay: the first number whose file is not there.
    while (take < 1000000 && movie_file_name(entered, take, name, sizeof name) && IO_can_read(name)) ++take;
    return take;
}

// Returns 0 while the next frame is not due, otherwise the time since the last one in 1/600 s. At
// 15 fps the period is 40 units. The result is kept between 1 and 60, so a long stall adds at most
// a tenth of a second to the movie.
int movie_gate_due(const movie_gate &g, double now, float fps)
{
    const double units = (now - g.old_time) * 600.0;
    const double period = 600.0 / static_cast<double>(fltlim(fps, 1.0f, 1000.0f));
    // Half a unit of slack: 4 frames of 60 Hz are one frame of 15 fps, not a hair less.
    if (!(units + 0.5 >= period)) return 0;
    return static_cast<int>(std::lround(std::fmin(std::fmax(units, 1.0), 60.0)));
}

namespace {

enum : unsigned { PACK_BUFFER = 0x88EB, STREAM_READ = 0x88E1, READ_ONLY = 0x88B8 };
// Bounds the memory held when the encoder falls behind: eight pictures of 1920 x 1080 are about 66
// MB.
enum { QUEUE_MAX = 8 };

struct gl_buffers {
    void (*gen)(GLsizei, GLuint *) = nullptr;
    void (*del)(GLsizei, const GLuint *) = nullptr;
    void (*bind)(GLenum, GLuint) = nullptr;
    void (*data)(GLenum, std::ptrdiff_t, const void *, GLenum) = nullptr;
    void *(*map)(GLenum, GLenum) = nullptr;
    GLboolean (*unmap)(GLenum) = nullptr;
    // The functions are used all together or not at all; gl_start empties the whole set when
    // something is lacking, so this one test picks the way of reading.
    bool ok() const { return gen && del && bind && data && map && unmap; }
};

struct picture {
    // Rows run from the bottom up, as glReadPixels delivers them.
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    long long t600 = 0;
};

// The main thread and the encoder share queue, spare and stopping under mu, and failed as an
// atomic. The gate, the counters and the GL buffers belong to the main thread alone. movie is used
// by the encoder while it runs and closed only after the join.
struct recorder {
    plat_movie *movie = nullptr;
    std::string path;  // as the notices show it
    std::thread encoder;
    std::mutex mu;
    std::condition_variable cv;
    std::deque<picture> queue;
    std::vector<std::vector<unsigned char>> spare;
    bool stopping = false;
    std::atomic<bool> failed{false};

    movie_gate gate;
    bool first = true;
    long long t600 = 0;
    int captured = 0, recorded = 0, dropped = 0;

    gl_buffers gl;
    GLuint pbo[2] = {0, 0};
    int pbo_w[2] = {0, 0}, pbo_h[2] = {0, 0};
    bool pbo_full[2] = {false, false};
    long long pbo_t600[2] = {0, 0};
    int cur = 0;
};

recorder rec;

void encoder_loop()
{
    report_on_worker_thread();
    for (;;) {
        picture p;
        {
            std::unique_lock<std::mutex> lock(rec.mu);
            rec.cv.wait(lock, [] { return !rec.queue.empty() || rec.stopping; });
            // Reached with an empty queue only when stopping, so pictures still waiting are dealt
            // with before the thread ends.
            if (rec.queue.empty()) return;
            p = std::move(rec.queue.front());
            rec.queue.pop_front();
        }
        // Wakes movie_encoder_wait, which watches for the queue to run empty. The lock is already
        // released, so the main thread can push while this picture is encoded.
        rec.cv.notify_all();
        // After a failure the loop goes on taking pictures and drops them, so the queue still
        // drains and the join in finish returns.
        if (!rec.failed) {
            std::string why;
            if (!PLAT_movie_frame(rec.movie, p.rgba.data(), p.w, p.h, p.t600, why)) {
                rec.failed = true;
                rec.cv.notify_all();
                report_alert(0, "The movie stopped: it could not be written.", rec.path.c_str(), why.c_str(),
                             "What was recorded so far plays.", ALERT_NOTICE);
            }
        }
        std::lock_guard<std::mutex> lock(rec.mu);
        // The pixel memory goes back for take_buffer to use again, which saves an allocation of
        // several megabytes for each frame.
        rec.spare.push_back(std::move(p.rgba));
    }
}

std::vector<unsigned char> take_buffer(size_t bytes)
{
    std::vector<unsigned char> b;
    {
        std::lock_guard<std::mutex> lock(rec.mu);
        if (!rec.spare.empty()) {
            b = std::move(rec.spare.back());
            rec.spare.pop_back();
        }
    }
    // A reused buffer still holds an older picture; callers overwrite all of its bytes.
    b.resize(bytes);
    return b;
}

void push(picture &&p)
{
    {
        std::lock_guard<std::mutex> lock(rec.mu);
        rec.queue.push_back(std::move(p));
    }
    rec.cv.notify_all();
    ++rec.recorded;
}

size_t queued()
{
    std::lock_guard<std::mutex> lock(rec.mu);
    return rec.queue.size();
}

// The picture read into buffer b one recorded frame ago, to the encoder.
void hand_over(int b)
{
    // Nothing is waiting before the second frame, or after a buffer has been handed over once.
    if (!rec.pbo_full[b]) return;
    rec.pbo_full[b] = false;
    rec.gl.bind(PACK_BUFFER, rec.pbo[b]);
    // The size stored with the buffer counts, not the window's present one, which may have changed
    // since the read.
    const size_t bytes = static_cast<size_t>(rec.pbo_w[b]) * static_cast<size_t>(rec.pbo_h[b]) * 4;
    if (const void *data = rec.gl.map(PACK_BUFFER, READ_ONLY)) {
        picture p;
        p.rgba = take_buffer(bytes);
        std::memcpy(p.rgba.data(), data, bytes);
        p.w = rec.pbo_w[b];
        p.h = rec.pbo_h[b];
        p.t600 = rec.pbo_t600[b];
        rec.gl.unmap(PACK_BUFFER);
        push(std::move(p));
    }
    rec.gl.bind(PACK_BUFFER, 0);
}

// The window's size in pixels.
void window_pixels(int *w, int *h)
{
    *w = dsp.x_res_now;
    *h = dsp.y_res_now;
    // Without a known window size the current viewport stands in for it.
    if (*w <= 0 || *h <= 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        *w = vp[2];
        *h = vp[3];
    }
}

// Reads the back buffer, so it has to run after the frame is drawn and before the buffers are
// swapped. With pixel buffers, this frame is started into one and the previous frame is collected
// from the other, which gives the card a frame's time to finish the copy.
void capture(long long t600)
{
    int w = 0, h = 0;
    window_pixels(&w, &h);
    if (w <= 0 || h <= 0) return;
    ++rec.captured;
    GLint align = 1;
    glGetIntegerv(GL_PACK_ALIGNMENT, &align);
    // Rows of four-byte pixels are packed tightly at an alignment of 4. At 8, a row of 801 pixels
    // would take 3208 bytes instead of 3204 and run past a buffer of w * h * 4. The old setting is
    // put back after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    if (!rec.gl.ok()) {
        picture p;
        p.rgba = take_buffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, align);
        p.w = w, p.h = h, p.t600 = t600;
        push(std::move(p));
        return;
    }
    const int b = rec.cur;
    rec.gl.bind(PACK_BUFFER, rec.pbo[b]);
    if (rec.pbo_w[b] != w || rec.pbo_h[b] != h) {
        rec.gl.data(PACK_BUFFER, static_cast<std::ptrdiff_t>(w) * h * 4, nullptr, STREAM_READ);
        rec.pbo_w[b] = w;
        rec.pbo_h[b] = h;
    }
    // With a pack buffer bound, the null pointer means offset 0 in that buffer, and the call need
    // not wait for the pixels.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, align);
    rec.gl.bind(PACK_BUFFER, 0);
    rec.pbo_full[b] = true;
    rec.pbo_t600[b] = t600;
    rec.cur = 1 - b;
    hand_over(rec.cur);
}

template <class F> void find(F &f, const char *name) { f = reinterpret_cast<F>(movie_gl_proc ? movie_gl_proc(name) : nullptr); }

void gl_start()
{
    rec.gl = gl_buffers{};
    find(rec.gl.gen, "glGenBuffers");
    find(rec.gl.del, "glDeleteBuffers");
    find(rec.gl.bind, "glBindBuffer");
    find(rec.gl.data, "glBufferData");
    find(rec.gl.map, "glMapBuffer");
    find(rec.gl.unmap, "glUnmapBuffer");
    rec.pbo[0] = rec.pbo[1] = 0;
    // No context current (a run without a display): no buffers of its own.
    if (!glGetString(GL_VERSION)) rec.gl = gl_buffers{};
    if (rec.gl.ok()) rec.gl.gen(2, rec.pbo);
    if (!rec.pbo[0] || !rec.pbo[1]) rec.gl = gl_buffers{};
    // Zero sizes make capture allocate each buffer the first time it is used.
    rec.pbo_w[0] = rec.pbo_w[1] = rec.pbo_h[0] = rec.pbo_h[1] = 0;
    rec.pbo_full[0] = rec.pbo_full[1] = false;
    rec.cur = 0;
}

// The encoder drained and joined, the file finished; `tell` a failure to close.
void finish(bool tell)
{
    if (rec.gl.ok()) {
        // The last frame read is still in its buffer.
        if (!rec.failed) hand_over(1 - rec.cur);
        rec.pbo_full[0] = rec.pbo_full[1] = false;
        rec.gl.del(2, rec.pbo);
    }
    {
        std::lock_guard<std::mutex> lock(rec.mu);
        // Set under the lock so that the encoder cannot miss it between testing its condition and
        // going to sleep.
        rec.stopping = true;
    }
    rec.cv.notify_all();
    // The join must come before the close, because the encoder may still be writing to the movie.
    if (rec.encoder.joinable()) rec.encoder.join();
    std::string why;
    // After a failed write the encoder has already given its notice, so a second one is held back.
    if (!PLAT_movie_close(rec.movie, why) && tell && !rec.failed)
        report_alert(0, "The movie could not be finished:", rec.path.c_str(), why.c_str(),
                     "What was recorded so far plays.", ALERT_NOTICE);
    rec.movie = nullptr;
    rec.queue.clear();
    rec.spare.clear();
    rec.gl = gl_buffers{};
    mvi.movie_in_prog = 0;
}

}  // namespace

const char *MOV_missing() { return PLAT_movie_missing(); }

int MOV_available() { return mvi.has_movie_encoder = MOV_missing()[0] ? 0 : 1; }

void MOV_startrecord()
{
    if (rec.movie) {
        report_alert(0, "Trying to create a movie but one already exists", mvi.movie_actual_path, "", "",
                     ALERT_NOTICE);
        return;
    }
    if (MOV_missing()[0]) {
        report_alert(0, "Movies cannot be recorded on this computer:", MOV_missing(), "", "", ALERT_NOTICE);
        return;
    }
    const int take = movie_next_take(mvi.movie_entered_path, mvi.movie_take);
    char name[500];
    if (!movie_file_name(mvi.movie_entered_path, take, name, sizeof name)) {
        report_alert(0, "The movie's file name is too long with its take number:", mvi.movie_entered_path,
                     "Choose a shorter name in the movie window.", "", ALERT_NOTICE);
        return;
    }
    // The number is kept even if opening fails, so the next try moves on to a later one.
    mvi.movie_take = take;
    C_to_C(name, mvi.movie_actual_path);
    char disk[500];
    C_to_C(name, disk);
    set_dir_chars(disk);
    rec.path = disk;
    // Odd sizes are recorded one pixel smaller: the colour planes are half the size.
    const int dx = intlim(mvi.movie_dx, 2, 4096) & ~1, dy = intlim(mvi.movie_dy, 2, 4096) & ~1;
    const int fps = intlim(static_cast<int>(std::lround(fltlim(mvi.movie_framerate, 1.0f, 120.0f))), 1, 120);
    std::string why;
    rec.movie = PLAT_movie_open(disk, dx, dy, fps, why);
    if (!rec.movie) {
        report_alert(0, "The movie could not be started:", disk, why.c_str(), "Nothing was recorded.",
                     ALERT_NOTICE);
        return;
    }
    // Everything the encoder reads must be reset before its thread starts below.
    rec.failed = false;
    rec.stopping = false;
    rec.queue.clear();
    rec.first = true;
    rec.t600 = 0;
    rec.captured = rec.recorded = rec.dropped = 0;
    // The key that asked for the recording is a second behind when the first frame is taken.
    rec.gate.old_time = static_cast<double>(clk.elapsed_time) + 1.0;
    gl_start();
    rec.encoder = std::thread(encoder_loop);
    mvi.movie_in_prog = 1;
}

void MOV_addframe()
{
    if (!rec.movie) return;
    // The encoder cannot close the movie itself, so its failure is picked up here at the next
    // frame.
    if (rec.failed) return finish(false);
    const double now = clk.elapsed_time;
    if (now < rec.gate.old_time) return;  // the second after the key
    const int duration = movie_gate_due(rec.gate, now, mvi.movie_framerate);
    if (!duration) return;
    // A full queue drops the frame; the next one's duration covers the gap.
    if (queued() + (rec.pbo_full[0] || rec.pbo_full[1] ? 1 : 0) >= QUEUE_MAX) {
        ++rec.dropped;
        return;
    }
    rec.gate.old_time = now;
    // The first picture is at time 0 whatever its wait was; at a steady 15 fps the next are at 40
    // and 80.
    if (rec.first) rec.first = false;
    else rec.t600 += duration;
    capture(rec.t600);
}

void MOV_stoprecord()
{
    if (!rec.movie) {
        report_alert(0, "Cannot finish record a movie that was not started!", "", "", "", ALERT_NOTICE);
        return;
    }
    finish(true);
}

void MOV_close()
{
    // Silent when nothing is being recorded, unlike MOV_stoprecord.
    if (rec.movie) finish(true);
}

// The counters have no lock, so this belongs on the main thread. During a recording captured can
// be ahead of recorded by the picture still in its pixel buffer.
movie_counts movie_recording_counts() { return movie_counts{rec.captured, rec.recorded, rec.dropped}; }

void movie_encoder_wait()
{
    std::unique_lock<std::mutex> lock(rec.mu);
    // Returns at once without a running encoder, and after a failure. An empty queue means that
    // the last picture has been taken out, though it may still be in the encoder.
    rec.cv.wait(lock, [] { return rec.queue.empty() || !rec.encoder.joinable() || rec.failed; });
}
