#pragma once

#include "ads/AnalyticsSink.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Kel::Managers {

/// Keeps the records as JSON lines in a file of their own, one object per line:
/// {"time":"2026-03-01T12:00:00Z","event":"LevelSuccess","level_number":3,"result":"win"}.
/// The file stays under its size limit: when a line would take it over, the oldest lines are
/// dropped (down to three quarters of the limit) by writing the rest to a new file that then
/// takes the old one's place, so the file is whole at every moment. A line torn by a crash is
/// ended before the next one is added. A write that fails is logged and the game goes on.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 256 * 1024;
    /// The file's name in the save folder, beside (never in) the save database.
    static constexpr const char* FileName = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::filesystem::path file,
                                    std::uintmax_t maxBytes = DefaultMaxBytes);

    void Write(const AnalyticsRecord& record) override;

    const std::filesystem::path& File() const { return file_; }
    /// The line a record is written as at that time ("2026-03-01T12:00:00Z"), without its
    /// newline.
    static std::string Line(const AnalyticsRecord& record, const std::string& time);

private:
    bool Append(const std::string& line, std::string& problem);
    bool DropOldestLines(std::uintmax_t room, std::string& problem);

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
};

} // namespace Kel::Managers
