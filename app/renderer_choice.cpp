// The renderer choice: a forked child opens a hidden GL window, reads GL_RENDERER and writes it
// to a pipe; the parent reads it when it is about to create its own window.
#include "app/renderer_choice.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr size_t kMaxName = 255;
constexpr unsigned kGlRenderer = 0x1F01;

bool offScreenDriverRequested() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr &&
           (std::strcmp(requested, "dummy") == 0 || std::strcmp(requested, "offscreen") == 0);
}

bool renderDriverRequested() {
    const char* requested = SDL_getenv("SDL_RENDER_DRIVER");
    return requested != nullptr && requested[0] != '\0';
}

// The child's whole life: never returns.
[[noreturn]] void answerProbe(int writeFd) {
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("varkel-probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = context != nullptr ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
        if (text != nullptr) name.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), kMaxName));
    }
    if (!name.empty()) {
        ssize_t ignored = write(writeFd, name.data(), name.size());
        (void)ignored;
    }
    // No clean-up: the process ends here and the X connection with it.
    _exit(0);
}

}  // namespace

bool isSoftwareRasterizer(const std::string& glRenderer) {
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"};
    for (const char* word : kSoftware)
        if (glRenderer.find(word) != std::string::npos) return true;
    return false;
}

RendererProbe startRendererProbe() {
    RendererProbe probe;
    if (renderDriverRequested() || offScreenDriverRequested()) return probe;
    int fds[2];
    if (pipe(fds) != 0) return probe;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        answerProbe(fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return probe;
    }
    probe.pid = pid;
    probe.readFd = fds[0];
    return probe;
}

std::string finishRendererProbe(RendererProbe& probe) {
    std::string name;
    if (probe.pid < 0) return name;
    char buffer[kMaxName + 1];
    const Uint64 deadline = SDL_GetTicks64() + kAnswerWaitMs;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) break;
        pollfd ready = {probe.readFd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(deadline - now));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        const ssize_t got = read(probe.readFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;   // the child closed its end: the whole answer is in
        name.append(buffer, static_cast<size_t>(got));
        if (name.size() > kMaxName) name.resize(kMaxName);
    }
    close(probe.readFd);
    // A child still waiting on a display that never answers is not waited for any longer.
    kill(probe.pid, SIGKILL);
    while (waitpid(probe.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    probe = RendererProbe{};
    return name;
}

std::string applyRendererChoice(RendererProbe& probe) {
    const std::string name = finishRendererProbe(probe);
    if (isSoftwareRasterizer(name)) {
        std::fprintf(stderr, "varkel: the GL driver (%s) draws on the processor: SDL's software renderer is used\n",
                     name.c_str());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Without this SDL would show the software picture through a GL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return name;
}

SDL_Renderer* createChosenRenderer(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer == nullptr && driver != nullptr && std::strcmp(driver, "software") == 0 &&
        !renderDriverRequested()) {
        std::fprintf(stderr, "varkel: the software renderer failed (%s): SDL picks another\n", SDL_GetError());
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    return renderer;
}
