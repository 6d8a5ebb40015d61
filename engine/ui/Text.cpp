/*
 * Splits a text into runs of one colour and weight, and estimates its width from them. Runs yields
 * a single run for plain text or hands the string to ParseRichText; VisibleText and EstimatedWidth
 * both build on Runs, so recognised tags are neither shown nor measured. The width comes from a
 * table of character advances, not from a font, and the last result is kept in estimate_ until an
 * input that affects it changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Joins text to the previous run when the style matches, so a tag pair with nothing inside leaves
// no split, and empty text adds no run.
void Append(std::vector<TextRun>& runs, std::string_view text, Color colour, bool bold) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().colour == colour && runs.back().bold == bold) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), colour, bold});
}

// Advances of DejaVu Sans in ems (regular, bold); the rest fall into rough classes.
float Advance(char c, bool bold) {
    if ((c >= '0' && c <= '9') || c == '$')
        return bold ? 0.696f : 0.636f;
    switch (c) {
    case ' ':
        return bold ? 0.348f : 0.318f;
    case '.':
    case ',':
    case ':':
        return bold ? 0.38f : 0.318f;
    case '+':
        return 0.838f;
    case '-':
        return bold ? 0.415f : 0.361f;
    case 'M':
        return bold ? 0.995f : 0.863f;
    case 'W':
        return bold ? 1.103f : 0.989f;
    case 'i':
    case 'l':
    case 'j':
    case 'I':
        return bold ? 0.343f : 0.278f;
    default:
        break;
    }
    if (c >= 'A' && c <= 'Z')
        return bold ? 0.78f : 0.7f;
    if (c >= 'a' && c <= 'z')
        return bold ? 0.66f : 0.6f;
    return bold ? 0.7f : 0.64f;
}

} // namespace

float Text::EstimatedWidth() const {
    // Colour is left out of the key because it can split runs but does not change an advance.
    Estimate& last = estimate_;
    if (last.fontSize == fontSize_ && last.bold == bold_ && last.richText == richText_ &&
        last.text == text_)
        return last.width;
    float widest = 0.0f;
    float line = 0.0f;
    for (const TextRun& run : Runs())
        for (const char c : run.text) {
            if (c == '\n') {
                // The widest line counts, not the sum: at font size 20, "10" above "5" gives 2 x
                // 0.636 x 20 = 25.44.
                widest = std::max(widest, line);
                line = 0.0f;
                continue;
            }
            // A multi-byte character counts once, at its lead byte.
            if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
                continue;
            line += Advance(c, run.bold) * fontSize_;
        }
    // The last line has no newline to close it, so it is compared here.
    last = {text_, fontSize_, bold_, richText_, std::max(widest, line)};
    return last.width;
}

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
    // The base colour stays at the bottom: a closing colour tag is accepted only above it, so
    // back() always has an element. Bold is a separate depth count, so bold and colour tags may
    // overlap without nesting.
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
        // With no '>' left no further tag can be complete; the rest is appended as plain text
        // after the loop.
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
            // Skips the six characters of "color=" and keeps the '#'. A colour that fails to parse
            // leaves the tag visible as text.
            opened = Color::FromHex(tag.substr(6));
            known = opened.has_value();
        } else {
            known = false;
        }
        if (!known) {
            // Moves one character, not past the '>', because a real tag may start in between: in
            // "1 < 2" followed by an opening b tag, the first '<' pairs with that tag's '>'.
            ++at; // shown as written; the '<' stays part of the plain text
            continue;
        }
        // The text before the tag is flushed first, while the style it was written under is still
        // current.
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
