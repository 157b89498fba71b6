// Starts a program on the current X display and times its window: from the launch to the MapNotify of
// its first top-level window, and to its first complete paint, the moment from which the window's
// pixels stay what they are once the program has settled (sampled through shared memory about every
// two milliseconds, so that the sampling keeps the X server busy as little as may be). Then prints
//   <pid> <mapped ms> <first complete paint ms>
// for bench/startup-bench.sh, which goes on to measure the program's memory and idle cost and ends it;
// the probe waits for it and exits with it. A program that maps no window within 20 s is ended.
// With STARTUP_PROBE_TRACE set it also lists on standard error each change of the picture, for a
// look at how a window builds up.
// Usage: startup-probe SETTLE_MS PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <functional>
#include <string_view>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window may change size or go away between two requests: such errors only end that sample.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

struct Frame {
    double ms;
    std::size_t hash;
};

// Samples of a window's pixels, read into a shared memory image of the window's size.
class Sampler {
public:
    explicit Sampler(Display *display) : display_(display) {}
    ~Sampler() { Release(); }
    Sampler(const Sampler &) = delete;
    Sampler &operator=(const Sampler &) = delete;

    // The window's pixels hashed, with its size; nothing when they cannot be read at that moment.
    bool Sample(Window window, std::size_t &hash)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        if (image_ == nullptr || image_->width != attributes.width || image_->height != attributes.height) {
            Release();
            if (!Allocate(attributes))
                return false;
        }
        if (!XShmGetImage(display_, window, image_, 0, 0, AllPlanes))
            return false;
        const std::size_t size = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
        hash = std::hash<std::string_view>{}(std::string_view(image_->data, size)) ^
               (static_cast<std::size_t>(attributes.width) << 32 | static_cast<std::size_t>(attributes.height));
        return true;
    }

private:
    bool Allocate(const XWindowAttributes &attributes)
    {
        image_ = XShmCreateImage(display_, attributes.visual, attributes.depth, ZPixmap, nullptr, &segment_,
                                 attributes.width, attributes.height);
        if (image_ == nullptr)
            return false;
        segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                                IPC_CREAT | 0600);
        void *address = segment_.shmid != -1 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void *>(-1);
        if (address == reinterpret_cast<void *>(-1)) {
            if (segment_.shmid != -1)
                shmctl(segment_.shmid, IPC_RMID, nullptr);
            XDestroyImage(image_);
            image_ = nullptr;
            return false;
        }
        segment_.shmaddr = image_->data = static_cast<char *>(address);
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr); // gone once both sides have let go of it
        return true;
    }

    void Release()
    {
        if (image_ == nullptr)
            return;
        XShmDetach(display_, &segment_);
        XDestroyImage(image_);
        shmdt(segment_.shmaddr);
        image_ = nullptr;
    }

    Display *display_;
    XImage *image_ = nullptr;
    XShmSegmentInfo segment_{};
};

// When the window began to show the picture it settles on: the first sample of the last run of
// samples that all show it. A picture that showed earlier and then changed (A, B, A) was not yet
// the settled one, however alike it looked.
double SettledSince(const std::vector<Frame> &frames)
{
    std::size_t first = frames.size() - 1;
    while (first > 0 && frames[first - 1].hash == frames.back().hash)
        --first;
    return frames[first].ms;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup-probe SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double settleMs = std::atof(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "startup-probe: cannot open the display, or it has no shared memory images\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("startup-probe: fork");
        return 1;
    }

    // The program's first top-level window; tooltips and menus are override-redirect and not counted.
    constexpr double kMapTimeoutMs = 20000;
    Window window = 0;
    double mappedMs = 0;
    while (window == 0) {
        if (XPending(display) == 0) {
            if (MillisecondsSince(start) > kMapTimeoutMs) {
                std::fprintf(stderr, "startup-probe: %s mapped no window\n", argv[2]);
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return 1;
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            window = event.xmap.window;
            mappedMs = MillisecondsSince(start);
        }
    }

    std::vector<Frame> frames;
    {
        Sampler sampler(display);
        while (MillisecondsSince(start) < mappedMs + settleMs) {
            std::size_t hash = 0;
            if (sampler.Sample(window, hash))
                frames.push_back({MillisecondsSince(start), hash});
            usleep(2000); // leave the X server to the program between samples
        }
    }
    if (frames.empty()) {
        std::fprintf(stderr, "startup-probe: the window could not be read\n");
        return 1;
    }
    if (std::getenv("STARTUP_PROBE_TRACE") != nullptr) {
        std::fprintf(stderr, "%8.1f ms mapped\n", mappedMs);
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (i == 0 || frames[i].hash != frames[i - 1].hash)
                std::fprintf(stderr, "%8.1f ms picture %016zx\n", frames[i].ms, frames[i].hash);
    }
    const double paintedMs = SettledSince(frames);
    std::printf("%d %.1f %.1f\n", static_cast<int>(pid), mappedMs, paintedMs);
    std::fflush(stdout);
    XCloseDisplay(display);
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}
