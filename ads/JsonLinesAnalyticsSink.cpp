#include "ads/JsonLinesAnalyticsSink.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace Kel::Managers {

namespace fs = std::filesystem;

namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0)
        return {};
    return text;
}

std::string LastError() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

// Writes `text` where `out` stands and closes it; false, with the reason, when either fails.
bool WriteAndClose(std::FILE* out, std::string_view text, std::string& problem) {
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fflush(out) == 0 && written;
    if (!written)
        problem = LastError();
    if (std::fclose(out) != 0 && written) {
        problem = LastError();
        written = false;
    }
    return written;
}

// Writes `text` to a file of its own, replacing what was there.
bool WriteWhole(const fs::path& file, std::string_view text, std::string& problem) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        problem = LastError();
        return false;
    }
    return WriteAndClose(out, text, problem);
}

} // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(fs::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::string JsonLinesAnalyticsSink::Line(const AnalyticsRecord& record, const std::string& time) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = record.eventName;
    for (const auto& entry : record.values) {
        const std::string& key = entry.first;
        std::visit([&line, &key](const auto& held) { line[key] = held; }, entry.second);
    }
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Write(const AnalyticsRecord& record) {
    std::string problem;
    try {
        const std::string line = Line(record, UtcNow()) + '\n';
        std::error_code error;
        std::uintmax_t size = fs::file_size(file_, error);
        if (error)
            size = 0; // not there yet
        // One byte more for the end of a torn last line.
        if (size + line.size() + 1 > maxBytes_) {
            const std::uintmax_t keep = maxBytes_ / 4 * 3;
            const std::uintmax_t room = keep > line.size() + 1 ? keep - line.size() - 1 : 0;
            if (!DropOldestLines(room, problem)) {
                engine::Log::Error("Analytics: the old records in " + file_.string() +
                                   " could not be dropped (" + problem + "); the record of " +
                                   record.eventName + " is not kept");
                return;
            }
        }
        if (Append(line, problem))
            return;
    } catch (const std::exception& failure) {
        problem = failure.what();
    }
    engine::Log::Error("Analytics: the record of " + record.eventName +
                       " could not be written to " + file_.string() + " (" + problem + ")");
}

bool JsonLinesAnalyticsSink::Append(const std::string& line, std::string& problem) {
    errno = 0;
    // Update mode, so the last byte can be read; every write still goes to the end.
    std::FILE* out = std::fopen(file_.c_str(), "ab+");
    if (!out) {
        problem = LastError();
        return false;
    }
    std::string text = line;
    if (std::fseek(out, -1, SEEK_END) == 0) {
        const int last = std::fgetc(out);
        if (last != EOF && last != '\n')
            text.insert(text.begin(), '\n'); // the line a crash tore stays apart from this one
    }
    std::fseek(out, 0, SEEK_END);
    return WriteAndClose(out, text, problem);
}

bool JsonLinesAnalyticsSink::DropOldestLines(std::uintmax_t room, std::string& problem) {
    errno = 0;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        problem = LastError();
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "it could not be read";
        return false;
    }
    in.close();

    // Whole lines only, newest first, as many as fit; a torn last line is dropped with them.
    std::vector<std::string_view> kept;
    std::uintmax_t total = 0;
    std::size_t end = text.rfind('\n');
    while (end != std::string::npos) {
        const std::size_t previous = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
        const std::size_t length = end + 1 - start;
        if (total + length > room)
            break;
        kept.emplace_back(text.data() + start, length);
        total += length;
        end = previous;
    }
    std::string rest;
    rest.reserve(total);
    for (auto line = kept.rbegin(); line != kept.rend(); ++line)
        rest.append(*line);

    // The new file takes the old one's place in one step: a crash leaves one or the other.
    fs::path fresh = file_;
    fresh += ".new";
    if (!WriteWhole(fresh, rest, problem)) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    std::error_code error;
    fs::rename(fresh, file_, error);
    if (error) {
        problem = error.message();
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    return true;
}

} // namespace Kel::Managers
