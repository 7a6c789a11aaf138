#include "platform/sdl/x11_screen.h"

#if WP_HAVE_XSHM

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>

#include "platform/draw/compose.h"
#include "platform/draw/image.h"

namespace wp {

namespace {

// An X error while the memory is being shared means no sharing (a display on another machine,
// say): it is noted, and the window falls back to SDL's own way of putting pictures up.
bool gXError = false;
int noteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

bool localDisplay() {
    const char* name = XDisplayName(nullptr);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

class ShmScreen final : public X11Screen {
  public:
    ShmScreen(Display* d, Window w, Visual* v, int depth, int completion)
        : dpy_(d), win_(w), visual_(v), depth_(depth), completion_(completion) {
        gc_ = XCreateGC(dpy_, win_, 0, nullptr);
    }
    ~ShmScreen() override {
        release();
        if (gc_) XFreeGC(dpy_, gc_);
    }

    // A shared image of w × h; false when the server cannot share it.
    bool make(int w, int h) {
        release();
        if (!gc_ || w <= 0 || h <= 0) return false;
        img_ = XShmCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, nullptr, &shm_, unsigned(w),
                               unsigned(h));
        // Image pixels are 0xAARRGGBB words in the processor's order: the server must read them so.
        if (!img_ || img_->bits_per_pixel != 32 || img_->byte_order != LSBFirst ||
            std::endian::native != std::endian::little) {
            release();
            return false;
        }
        shm_.shmid =
            shmget(IPC_PRIVATE, std::size_t(img_->bytes_per_line) * std::size_t(h), IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            release();
            return false;
        }
        void* at = shmat(shm_.shmid, nullptr, 0);
        shmctl(shm_.shmid, IPC_RMID, nullptr);    // freed once both sides have let go of it
        if (at == reinterpret_cast<void*>(-1)) {  // NOLINT(performance-no-int-to-ptr): shmat's failure value
            release();
            return false;
        }
        shm_.shmaddr = img_->data = static_cast<char*>(at);
        shm_.readOnly = False;
        gXError = false;
        XErrorHandler before = XSetErrorHandler(noteXError);
        Status ok = XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        XSetErrorHandler(before);
        attached_ = ok && !gXError;
        if (!attached_) {
            release();
            return false;
        }
        return true;
    }

    bool show(const WindowPicture& pic) override {
        const std::vector<WindowPicture::Band>& bands = pic.changed();
        if (bands.empty()) return true;
        const Image& im = pic.image();
        if (!img_ || img_->width != im.w || img_->height != im.h) {
            if (!make(im.w, im.h)) return false;
            if (bands.size() != 1 || bands[0].y0 != 0 || bands[0].y1 != im.h)
                return false;  // needs a whole picture
        }
        // The server may still be reading the last frame out of the shared memory.
        if (reading_) {
            XSync(dpy_, False);
            reading_ = false;
        }
        const std::size_t row = std::size_t(im.w) * sizeof(Rgba), pitch = std::size_t(img_->bytes_per_line);
        for (const WindowPicture::Band& b : bands)
            for (int y = b.y0; y < b.y1; ++y)
                std::memcpy(img_->data + std::size_t(y) * pitch, &im.px[std::size_t(y) * std::size_t(im.w)],
                            row);
        for (std::size_t k = 0; k < bands.size(); ++k) {
            const WindowPicture::Band& b = bands[k];
            // The server answers the last one only: it reads them in order.
            const bool last = k + 1 == bands.size();
            if (last) readSerial_ = NextRequest(dpy_);
            XShmPutImage(dpy_, win_, gc_, img_, 0, b.y0, 0, b.y0, unsigned(im.w), unsigned(b.y1 - b.y0),
                         last ? True : False);
        }
        reading_ = true;
        XFlush(dpy_);
        return true;
    }

    void systemEvent(const SDL_SysWMmsg& msg) override {
        if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != completion_) return;
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(msg.msg.x11.event);
        // An answer to an earlier frame, already waited for, does not count for the last one.
        if (done.drawable == win_ && done.serial >= readSerial_) reading_ = false;
    }

  private:
    void release() {
        if (attached_) {
            XShmDetach(dpy_, &shm_);
            XSync(dpy_, False);
            attached_ = false;
        }
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
        if (img_) {
            img_->data = nullptr;
            XDestroyImage(img_);
            img_ = nullptr;
        }
        shm_ = XShmSegmentInfo{};
        reading_ = false;
    }

    Display* dpy_;
    Window win_;
    Visual* visual_;
    int depth_;
    int completion_;
    GC gc_ = nullptr;
    XImage* img_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    bool reading_ = false;          // a frame was sent that the server has not said it has read
    unsigned long readSerial_ = 0;  // the request that will say so
};

}  // namespace

std::unique_ptr<X11Screen> openX11Screen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !localDisplay())
        return nullptr;
    Display* dpy = info.info.x11.display;
    Window win = info.info.x11.window;
    if (!dpy || !XShmQueryExtension(dpy)) return nullptr;
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, win, &attr) || !attr.visual) return nullptr;
    const Visual& v = *attr.visual;
    // Direct colour (a virtual server's default) takes the same pixel words as true colour.
    if ((v.c_class != TrueColor && v.c_class != DirectColor) || v.red_mask != 0xFF0000ul ||
        v.green_mask != 0xFF00ul || v.blue_mask != 0xFFul || (attr.depth != 24 && attr.depth != 32))
        return nullptr;
    auto s =
        std::make_unique<ShmScreen>(dpy, win, attr.visual, attr.depth, XShmGetEventBase(dpy) + ShmCompletion);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!s->make(w, h)) return nullptr;
    // Its answers come among the window's events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return s;
}

}  // namespace wp

#else

namespace wp {

std::unique_ptr<X11Screen> openX11Screen(SDL_Window*) { return nullptr; }

}  // namespace wp

#endif
