/*
 * Passes each message to the installed sink or, when there is none, writes errors to stderr and
 * the rest to stdout. The process has one sink, and SetSink returns the one it replaces so that it
 * can be put back. LogCapture does this over its lifetime, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

// Built on first use, so logging also works while other static objects are being constructed.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == LogLevel::Info)
            out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == LogLevel::Error)
            out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::HasErrors() const {
    for (const auto& line : lines_)
        if (line.level == LogLevel::Error)
            return true;
    return false;
}

} // namespace engine
