/*
 * Checks how a label's string is split into styled runs and how its estimated width follows the
 * settings behind it. Parsing is tested directly through a static call, then through a component
 * whose own colour and bold flag supply the starting style. The width tests compare a label
 * changed after it was measured with one given the same settings before its first measurement.
 */
#include "engine/ui/Text.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

const Color base = Color::White();
const Color red = Color::Red();
const Color green = Color::Green();

struct RichTextCase {
    const char* text;
    std::vector<TextRun> runs;
};

// Tags nest, so a closing tag brings back the style that was in force before its opening one:
// after the inner green run the text is red again. An unclosed tag lasts to the end, and an empty
// span yields no run. Two further hex digits set alpha, so 80 gives 128 / 255.
const RichTextCase richTextCases[] = {
    {"plain", {{"plain", base, false}}},
    {"", {}},
    {"a<b>b</b>c", {{"a", base, false}, {"b", base, true}, {"c", base, false}}},
    {"<color=#FF0000>red</color> x", {{"red", red, false}, {" x", base, false}}},
    {"<b><color=#00ff00>g</color>b</b>", {{"g", green, true}, {"b", base, true}}},
    {"<color=#FF0000>r<color=#00FF00>g</color>r</color>",
     {{"r", red, false}, {"g", green, false}, {"r", red, false}}},
    {"<color=#FF000080>half</color>", {{"half", Color{1, 0, 0, 128 / 255.0f}, false}}},
    {"<b>to the end", {{"to the end", base, true}}},
    {"<b></b>x", {{"x", base, false}}},
    // Whatever is not a well-formed known tag is shown as written.
    {"<color=zz>x", {{"<color=zz>x", base, false}}},
    {"a</b>c", {{"a</b>c", base, false}}},
    {"1 < 2 <i>x</i>", {{"1 < 2 <i>x</i>", base, false}}},
    {"x</color>", {{"x</color>", base, false}}},
    {"open <b", {{"open <b", base, false}}},
};

TEST(RichText, SplitsIntoStyledRuns) {
    for (const RichTextCase& c : richTextCases) {
        SCOPED_TRACE(c.text);
        const auto runs = Text::ParseRichText(c.text, base, false);
        // Fatal, because the loop below indexes both lists by the same count.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_TRUE(Color::ApproxEqual(runs[i].colour, c.runs[i].colour, 1e-6f));
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        }
    }
}

TEST(RichText, ATextStartsFromItsOwnStyleAndCanShowTagsAsWritten) {
    Runtime runtime;
    auto* text = CreateObject("label")->AddComponent<Text>();
    text->SetColour(Color::Yellow());
    text->SetBold(true);
    text->SetString("x <color=#FF0000>42</color>");
    // The tag replaces the label's yellow, while its bold carries through into the coloured run.
    EXPECT_EQ(text->Runs(),
              (std::vector<TextRun>{{"x ", Color::Yellow(), true}, {"42", red, true}}));
    EXPECT_EQ(text->VisibleText(), "x 42");
    text->SetRichText(false);
    EXPECT_EQ(text->Runs(),
              (std::vector<TextRun>{{"x <color=#FF0000>42</color>", Color::Yellow(), true}}));
}

// The estimate is kept between frames: every setting it depends on must show in the next one,
// as a label set up that way from the start estimates it.
TEST(TextEstimate, FollowsEachChangeOfWhatItIsWorkedOutFrom) {
    Runtime runtime;
    // The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* change;
        void (*apply)(Text&);
    } changes[] = {
        {"string", [](Text& t) { t.SetString("<b>1234</b> 5"); }},
        {"font size", [](Text& t) { t.SetFontSize(20); }},
        {"bold", [](Text& t) { t.SetBold(true); }},
        {"rich text off", [](Text& t) { t.SetRichText(false); }},
    };
    // Four visible characters, "12 3", with just the digits in the tag bold. That leaves " 3" for
    // SetBold to affect, and turning rich text off brings the tag characters into view.
    auto setUp = [](Text& t) {
        t.SetString("<b>12</b> 3");
        t.SetFontSize(40);
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        auto* kept = CreateObject("kept")->AddComponent<Text>();
        setUp(*kept);
        // This read must come before the change: it makes the label work out an estimate that
        // could then go stale.
        const float before = kept->EstimatedWidth();
        c.apply(*kept);
        auto* fresh = CreateObject("fresh")->AddComponent<Text>();
        setUp(*fresh);
        c.apply(*fresh);
        // Shows that the change really affects the width; otherwise the next check would pass even
        // with a stale value.
        EXPECT_NE(fresh->EstimatedWidth(), before);
        EXPECT_EQ(kept->EstimatedWidth(), fresh->EstimatedWidth());
    }
}

} // namespace
} // namespace engine
