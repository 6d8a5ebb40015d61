#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

/// The game's log: a plain channel (stdout) and an error channel (stderr).
/// Main thread only; a sink set by a test or the app replaces the default output.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Replaces the output; an empty sink restores stdout/stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

/// Records every log line while it lives (and keeps them off the terminal); for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Infos() const;
    std::vector<std::string> Errors() const;
    /// True when some line of the level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool HasErrors() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace engine

/// Precondition helpers: log what went wrong and how to mend it, then leave the operation.
#define ENGINE_REQUIRE(condition, message)                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::engine::Log::Error(message);                                                         \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#define ENGINE_REQUIRE_OR(condition, message, result)                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::engine::Log::Error(message);                                                         \
            return result;                                                                         \
        }                                                                                          \
    } while (false)
