// Files a game opened to write and never closed keep what it wrote, however the run ends: game_end,
// the end of a headless run, a fatal error, SIGTERM, SIGINT and the window being closed. A file whose mode forbids
// writing is kept as it was, and the -output log names it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "container_writer/container_writer.h"
#include "runner_process.h"
#include "virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using runner_test::ReadFileText;

// Opens one file of every kind to write, writes to each and closes none; then says "opened".
const char* const kOpenAndWrite = R"(
    push.s "text.txt"
    conv.s.v
    call.i file_text_open_write 1
    pop.v.v global.text
    push.s "written"
    conv.s.v
    push.v global.text
    call.i file_text_write_string 2
    popz.v
    push.s "log.txt"
    conv.s.v
    call.i file_text_open_append 1
    pop.v.v global.log
    push.s "appended"
    conv.s.v
    push.v global.log
    call.i file_text_write_string 2
    popz.v
    push.s "set.ini"
    conv.s.v
    call.i ini_open 1
    popz.v
    push.s "v"
    conv.s.v
    push.s "k"
    conv.s.v
    push.s "s"
    conv.s.v
    call.i ini_write_string 3
    popz.v
    push.i.e 1
    conv.i.v
    push.s "data.bin"
    conv.s.v
    call.i file_bin_open 2
    pop.v.v global.data
    push.i.e 65
    conv.i.v
    push.v global.data
    call.i file_bin_write_byte 2
    popz.v
    push.s "legacy.txt"
    conv.s.v
    call.i file_open_write 1
    popz.v
    push.s "old style"
    conv.s.v
    call.i file_write_string 1
    popz.v
    push.s "locked.txt"
    conv.s.v
    call.i file_text_open_write 1
    pop.v.v global.locked
    push.s "kept out"
    conv.s.v
    push.v global.locked
    call.i file_text_write_string 2
    popz.v
    push.s "opened"
    conv.s.v
    call.i show_debug_message 1
    popz.v
)";

std::vector<uint8_t> Game(const std::string& rest)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "openfiles", .gameName = "openfiles", .roomOrder = {0}});
    w.Rooms({{.name = "room0", .speed = 60, .creationCodeId = 0}});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = kOpenAndWrite + rest + "    exit.i\n"}}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The top-level window of the process, or 0 while it has none.
Window WindowOf(Display* display, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &value) == Success &&
            value != nullptr && items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(value)) == pid)
            found = children[i];
        if (value) XFree(value);
    }
    if (children) XFree(children);
    return found;
}

// Asks the window to close as a window manager's close button does.
void SendClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// How a run is ended: by its own code (game_end), as a headless run ends after its first room's
// creation code, by a fatal error (a room after the last one), by a signal, or by its window being
// closed.
enum class End { GameEnd, Headless, FatalError, Terminate, Interrupt, CloseWindow };

// The code after the writes that ends the run, for the runs that end by themselves.
std::string EndingCode(End end)
{
    if (end == End::GameEnd) return "    call.i game_end 0\n    popz.v\n";
    if (end == End::FatalError) return "    call.i room_goto_next 0\n    popz.v\n";
    return "";
}

class OpenFilesEndTest : public runner_test::HeadlessRunnerTest {
protected:
    OpenFilesEndTest() : HeadlessRunnerTest({.tag = "open_files_end"}) {}

    void Lay(const std::vector<uint8_t>& game)
    {
        save = root / "data" / "openfiles";
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directories(save);
        runner_test::WriteFileBytes(root / "game" / "t.win", game);
        runner_test::WriteFileBytes(save / "log.txt", {'b', 'e', 'f', 'o', 'r', 'e', '\r', '\n'});
        runner_test::WriteFileBytes(save / "locked.txt", {'l', 'o', 'c', 'k', 'e', 'd'});
        ASSERT_EQ(chmod((save / "locked.txt").c_str(), 0444), 0);
    }

    // Starts the runner on the laid game; `display` is "" for none.
    pid_t Start(const std::string& mode, const std::string& display)
    {
        // On a display the window is a real X window: the test environment's offscreen driver is left out.
        const std::string shown = display.empty() ? "-u DISPLAY" : "-u SDL_VIDEODRIVER -u EGL_PLATFORM DISPLAY=" + display;
        const std::string command = "cd '" + (root / "game").string() + "' && exec env -u WAYLAND_DISPLAY " + shown + " HOME='" +
                                    root.string() + "' XDG_DATA_HOME='" + (root / "data").string() + "' '" + program.string() +
                                    "' " + mode + " -noaudio -game t.win -output '" + (root / "out.txt").string() + "' > '" +
                                    (root / "printed.txt").string() + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        // SIGINT at its default in the runner whatever this test was started with: a test run in a
        // shell's background has it ignored, which the runner then keeps (as a program in the
        // background of a shell should).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &interrupt);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ), 0);
        posix_spawnattr_destroy(&attributes);
        return pid;
    }

    // Waits until `done` holds, at most a minute; false when it never did.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 600; ++waited) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The exit code, 128 + the signal for a process a signal ended, -1 for one that did not end.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool Opened() const { return ReadFileText(root / "out.txt").find("opened") != std::string::npos; }

    fs::path save;
};

TEST_F(OpenFilesEndTest, EveryEndOfTheRunWritesTheFilesLeftOpen)
{
    const struct {
        const char* what;
        End end;
    } cases[] = {
        {"game_end", End::GameEnd},
        {"the end of a headless run", End::Headless},
        {"a fatal error", End::FatalError},
        {"SIGTERM", End::Terminate},
        {"SIGINT", End::Interrupt},
        {"the window closed", End::CloseWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(Game(EndingCode(c.end)));
        std::optional<test_display::VirtualDisplay> screen;
        Display* display = nullptr;
        if (c.end == End::CloseWindow) {
            // The display numbers 170 to 179 are this test's own.
            screen.emplace(170, "640x480x24", std::vector<std::string>{}, 10);
            ASSERT_TRUE(screen->Running()) << "no display server (Debian's xvfb package)";
        }
        const pid_t pid = Start(c.end == End::Headless ? "-headless" : "", screen ? screen->Name() : "");
        const bool endsByItself = !EndingCode(c.end).empty() || c.end == End::Headless;
        if (!endsByItself) {
            ASSERT_TRUE(WaitUntil([&] { return Opened(); })) << ReadFileText(root / "printed.txt");
        }
        if (c.end == End::Terminate) kill(pid, SIGTERM);
        if (c.end == End::Interrupt) kill(pid, SIGINT);
        if (c.end == End::CloseWindow) {
            display = XOpenDisplay(screen->Name().c_str());
            ASSERT_NE(display, nullptr) << screen->Name();
            Window window = 0;
            EXPECT_TRUE(WaitUntil([&] { return (window = WindowOf(display, pid)) != 0; })) << "the runner's window";
            if (window) SendClose(display, window);
        }
        const int code = Wait(pid);
        if (display) XCloseDisplay(display);
        const std::string printed = ReadFileText(root / "printed.txt");
        EXPECT_EQ(code, c.end == End::FatalError ? 1 : 0) << printed;
        EXPECT_EQ(ReadFileText(save / "text.txt"), "written");
        EXPECT_EQ(ReadFileText(save / "log.txt"), "before\r\nappended");
        EXPECT_EQ(ReadFileText(save / "set.ini"), "[s]\r\nk=\"v\"\r\n");
        EXPECT_EQ(ReadFileText(save / "data.bin"), "A");
        EXPECT_EQ(ReadFileText(save / "legacy.txt"), "old style");
        EXPECT_EQ(ReadFileText(save / "locked.txt"), "locked");
        EXPECT_NE(ReadFileText(root / "out.txt").find("Could not write \"" + (save / "locked.txt").string() +
                                                       "\" (Permission denied); the file is left as it was"),
                  std::string::npos)
            << ReadFileText(root / "out.txt");
    }
}

}  // namespace
