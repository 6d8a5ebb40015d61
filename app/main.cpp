#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void PrintHelp() {
    std::puts("Usage: bowline [--frames N] [--help] [--version]\n"
              "  --frames N   run N frames of 1/60 s headless, then stop\n"
              "  --help       show this help\n"
              "  --version    print the version");
}

} // namespace

int main(int argc, char** argv) {
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("bowline %s\n", BOWLINE_VERSION);
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (error != std::errc{} || end != value.data() + value.size() || frames < 0) {
                std::fprintf(stderr, "bowline: --frames needs a whole number of frames, not '%s'\n",
                             argv[i]);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "bowline: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    engine::Runtime runtime;
    for (long frame = 0; frame < frames; ++frame)
        runtime.Step(1.0f / 60.0f);
    engine::Log::Info("bowline: ran " + std::to_string(frames) + " frames");
    return 0;
}
