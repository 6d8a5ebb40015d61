#include "engine/ui/Text.h"

#include <optional>
#include <utility>

namespace engine {

namespace {

void Append(std::vector<TextRun>& runs, std::string_view text, Color colour, bool bold) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().colour == colour && runs.back().bold == bold) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), colour, bold});
}

} // namespace

std::vector<TextRun> Text::Runs() const {
    if (!richText_) {
        std::vector<TextRun> runs;
        Append(runs, text_, Colour(), bold_);
        return runs;
    }
    return ParseRichText(text_, Colour(), bold_);
}

std::string Text::VisibleText() const {
    std::string visible;
    for (const TextRun& run : Runs())
        visible += run.text;
    return visible;
}

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color colour, bool bold) {
    std::vector<TextRun> runs;
    std::vector<Color> colours{colour};
    int boldDepth = 0;
    std::size_t plainStart = 0;
    std::size_t at = 0;
    const auto style = [&] { return std::pair{colours.back(), bold || boldDepth > 0}; };
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        const std::size_t close = text.find('>', at);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(at + 1, close - at - 1);
        // Decide whether the tag is one we know before touching the style.
        std::optional<Color> opened;
        bool known = true;
        if (tag == "b") {
        } else if (tag == "/b") {
            known = boldDepth > 0;
        } else if (tag == "/color") {
            known = colours.size() > 1;
        } else if (tag.starts_with("color=#")) {
            opened = Color::FromHex(tag.substr(6));
            known = opened.has_value();
        } else {
            known = false;
        }
        if (!known) {
            ++at; // shown as written; the '<' stays part of the plain text
            continue;
        }
        const auto [runColour, runBold] = style();
        Append(runs, text.substr(plainStart, at - plainStart), runColour, runBold);
        if (tag == "b")
            ++boldDepth;
        else if (tag == "/b")
            --boldDepth;
        else if (tag == "/color")
            colours.pop_back();
        else
            colours.push_back(*opened);
        at = close + 1;
        plainStart = at;
    }
    const auto [runColour, runBold] = style();
    Append(runs, text.substr(plainStart), runColour, runBold);
    return runs;
}

} // namespace engine
