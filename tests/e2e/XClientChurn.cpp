// Opens and closes connections to the X display from several threads at once, as the end-to-end
// harness's short clients (xdpyinfo, xprop) do while a window manager or the program connects, and
// counts the opens that failed. An X server that resets itself whenever its last client leaves drops a
// client that connects during the reset; the harness's servers run with -noreset, and this tool shows
// that no open fails on them.
//
// Usage: orrindel_e2e_xclients THREADS OPENS_PER_THREAD; prints "failed <k> of <n> opens" and ends with
// code 0 when none failed, 1 otherwise, 2 on bad arguments.

#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

/// One open as a client makes it: connect, one round trip (the server answers it only when the
/// connection was set up), disconnect. False when any of it failed.
bool OpenAndClose()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool served = xcb_connection_has_error(connection) == 0;
    if (served)
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        served = reply != nullptr;
        std::free(reply);
    }
    xcb_disconnect(connection);
    return served;
}

} // namespace

int main(int argc, char** argv)
{
    const int threads = argc == 3 ? std::atoi(argv[1]) : 0;
    const int opens = argc == 3 ? std::atoi(argv[2]) : 0;
    if (threads <= 0 || opens <= 0)
    {
        std::fprintf(stderr, "usage: %s THREADS OPENS_PER_THREAD\n", argv[0]);
        return 2;
    }
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < opens; ++i)
                if (!OpenAndClose())
                    ++failed;
        });
    for (std::thread& worker : workers)
        worker.join();
    std::printf("failed %d of %d opens\n", failed.load(), threads * opens);
    return failed.load() == 0 ? 0 : 1;
}
