/*
 * Checks the command line parser with two tables, one of lines that must be accepted and one of
 * lines that must be refused. Accepted lines are compared with a complete LaunchOptions, so an
 * option that changes something it should not fails as well; refused lines must give one error
 * line that names the problem. Each table turns its rows into readable test names. A last test
 * looks for the options in the help text and for the program's name in the version text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using Action = CommandLine::Action;

CommandLine ParseLine(const std::vector<std::string_view>& arguments) {
    return CommandLine::Parse(arguments);
}

struct GoodCase {
    const char* description;
    // Views, not copies: the rows use string literals, which live as long as the program.
    std::vector<std::string_view> arguments;
    Action action;
    // Looked at only when the action is Run; the help and version rows carry default options to
    // fill the place.
    LaunchOptions expected;
};

void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.description;
}

// Starts from the defaults, so a row states only what its arguments change. The parameter is a
// plain function pointer, which a lambda can become only if it captures nothing.
LaunchOptions With(void (*change)(LaunchOptions&)) {
    LaunchOptions options;
    change(options);
    return options;
}

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, GivesTheOptions) {
    const GoodCase& c = GetParam();
    const CommandLine parsed = ParseLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    // Holds for help and version too: only a failure may leave an error text.
    EXPECT_EQ(parsed.error, "");
    // Help may follow other options, as in "--frames 3 --help", and what was read before it is
    // then of no interest.
    if (c.action == Action::Run) {
        EXPECT_EQ(parsed.options, c.expected);
    }
}

// Several rows sit right at a limit whose other side is in the table of failures: the largest
// size, level count and seed here, one more there. The version row also shows that an unknown
// option after --version is not reported, and the repeat row that the last value given counts.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodCommandLine,
    ::testing::Values(
        GoodCase{"nothing: the portrait window", {}, Action::Run, LaunchOptions{}},
        GoodCase{"size", {"--size", "720x1280"}, Action::Run, With([](LaunchOptions& o) {
                     o.width = 720, o.height = 1280;
                 })},
        GoodCase{"size after equals, capital X",
                 {"--size=300X400"},
                 Action::Run,
                 With([](LaunchOptions& o) { o.width = 300, o.height = 400; })},
        GoodCase{"largest size", {"--size", "16384x16384"}, Action::Run, With([](LaunchOptions& o) {
                     // The largest side accepted; 16385 is refused below.
                     o.width = o.height = 16384;
                 })},
        GoodCase{"switches", {"--fullscreen", "--mute"}, Action::Run, With([](LaunchOptions& o) {
                     o.fullscreen = o.mute = true;
                 })},
        GoodCase{"headless run of a few frames",
                 {"--headless", "--frames", "120"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     o.headless = true;
                     o.frames = 120;
                 })},
        GoodCase{"developer's view",
                 {"--debug", "--show-fps", "--reduced-motion"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     o.debugOverlay = o.frameTimings = o.reducedMotion = true;
                 })},
        GoodCase{"bot in the window", {"--bot"}, Action::Run, With([](LaunchOptions& o) {
                     // The skill keeps its default, which the later row for a plain bot shows to
                     // be steady.
                     o.bot = true;
                 })},
        GoodCase{"bot headless for a while",
                 {"--bot", "--headless", "--frames=3600"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     o.bot = o.headless = true;
                     o.frames = 3600;
                 })},
        GoodCase{"bot of a skill", {"--bot", "novice"}, Action::Run, With([](LaunchOptions& o) {
                     o.bot = true;
                     o.botSkill = BotSkill::Novice();
                 })},
        GoodCase{"bot of a skill after equals",
                 {"--bot=expert", "--headless"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     o.bot = o.headless = true;
                     o.botSkill = BotSkill::Expert();
                 })},
        GoodCase{"plain bot before an option is steady",
                 {"--bot", "--headless"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     // The word after --bot starts with dashes, so it is read as the next option
                     // and not as a skill. A bare word there, such as "play", is taken as a skill
                     // and refused.
                     o.bot = o.headless = true;
                     o.botSkill = BotSkill::Steady();
                 })},
        GoodCase{"balance run with its files",
                 {"--balance", "30", "--bot", "steady", "--csv", "rows.csv", "--chart=curve.png",
                  "--attempts", "2", "--seed", "1"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     // The bot flag comes from --bot; the row below, with --balance alone, leaves
                     // it off. Values given after a space and after an equals sign are mixed here
                     // on purpose.
                     o.bot = true;
                     o.balanceLevels = 30;
                     o.csv = "rows.csv";
                     o.chart = "curve.png";
                     o.attempts = 2;
                     o.seed = 1;
                 })},
        GoodCase{"balance run alone", {"--balance=1000"}, Action::Run, With([](LaunchOptions& o) {
                     // The most levels a balance run takes; 1001 is refused below.
                     o.balanceLevels = 1000;
                 })},
        GoodCase{"zero frames", {"--frames=0"}, Action::Run, With([](LaunchOptions& o) {
                     // Zero is a valid number of frames, unlike a negative one or one with a plus
                     // sign.
                     o.frames = 0;
                 })},
        GoodCase{"largest seed",
                 {"--seed", "18446744073709551615"},
                 Action::Run,
                 With([](LaunchOptions& o) { o.seed = 18446744073709551615ULL; })},
        GoodCase{"save folder with spaces kept as given",
                 {"--save-dir", "/tmp/my saves/; rm -rf"},
                 Action::Run,
                 With([](LaunchOptions& o) { o.saveDir = "/tmp/my saves/; rm -rf"; })},
        GoodCase{"screenshot of the window",
                 {"--frames", "3", "--screenshot", "shot.png"},
                 Action::Run,
                 With([](LaunchOptions& o) {
                     // A screenshot needs the window, so this row has no --headless; with it the
                     // line is refused below.
                     o.frames = 3;
                     o.screenshot = "shot.png";
                 })},
        GoodCase{"a later repeat wins",
                 {"--seed", "1", "--seed", "2"},
                 Action::Run,
                 With([](LaunchOptions& o) { o.seed = 2; })},
        GoodCase{"help", {"--frames", "3", "--help"}, Action::ShowHelp, LaunchOptions{}},
        GoodCase{"help after a plain bot", {"--bot", "-h"}, Action::ShowHelp, LaunchOptions{}},
        GoodCase{"short help", {"-h"}, Action::ShowHelp, LaunchOptions{}},
        GoodCase{"version", {"--version", "--bogus"}, Action::ShowVersion, LaunchOptions{}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a name, so "size after equals,
        // capital X" becomes "size_after_equals__capital_X". Descriptions must still differ once
        // this is done.
        std::string name = info.param.description;
        // By reference, as the characters are replaced in place. The cast below is needed because
        // std::isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

struct BadCase {
    std::vector<std::string_view> arguments;
    /// What the one error line must name.
    const char* named;
};

// The quotes round each argument make an empty one visible in the test's output.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << "bowline";
    for (std::string_view argument : c.arguments)
        *out << " '" << argument << "'";
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, FailsWithOneLineNamingTheProblem) {
    const BadCase& c = GetParam();
    const CommandLine parsed = ParseLine(c.arguments);
    // Stops here if the line was accepted, since the checks below are about the error text.
    ASSERT_EQ(parsed.action, Action::Fail);
    EXPECT_TRUE(parsed.error.starts_with("bowline: ")) << parsed.error;
    // The table gives only the part that matters, mostly the offending value in quotes, so the
    // rest of the wording is free to change.
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
}

// The rows tell a missing value from a bad one. "--frames --headless" reports a missing value,
// because a word with two dashes is the next option, while "--frames -1" takes "-1" as the value
// and refuses it. Some rows are fine option by option and fail only as a combination: --csv,
// --chart or --attempts without --balance, --frames or --screenshot with it, and --screenshot with
// --headless.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus"}, "'--bogus'"}, BadCase{{"-x"}, "'-x'"}, BadCase{{"play"}, "'play'"},
        BadCase{{"--size"}, "--size needs a value"}, BadCase{{"--size", "540"}, "'540'"},
        BadCase{{"--size", "0x960"}, "'0x960'"}, BadCase{{"--size", "540x-960"}, "'540x-960'"},
        BadCase{{"--size", "16385x100"}, "'16385x100'"},
        BadCase{{"--size", "540x960px"}, "'540x960px'"}, BadCase{{"--frames", "-1"}, "'-1'"},
        BadCase{{"--frames", "ten"}, "'ten'"}, BadCase{{"--frames", "+5"}, "'+5'"},
        BadCase{{"--frames", "--headless"}, "--frames needs a value"},
        BadCase{{"--seed", "18446744073709551616"}, "'18446744073709551616'"},
        BadCase{{"--seed", "0x10"}, "'0x10'"}, BadCase{{"--save-dir="}, "--save-dir"},
        BadCase{{"--screenshot", ""}, "--screenshot"}, BadCase{{"--mute=yes"}, "'yes'"},
        BadCase{{"--bot=fast"}, "'fast'"},
        BadCase{{"--bot", "play"}, "--bot takes a skill, novice, steady or expert"},
        BadCase{{"--bot="}, "--bot takes a skill"},
        BadCase{{"--balance"}, "--balance needs a value"},
        BadCase{{"--balance", "0"}, "--balance takes the number of levels"},
        BadCase{{"--balance", "1001"}, "'1001'"}, BadCase{{"--balance", "ten"}, "'ten'"},
        BadCase{{"--balance", "3", "--attempts", "0"}, "--attempts takes"},
        BadCase{{"--balance", "3", "--attempts", "11"}, "'11'"},
        BadCase{{"--balance", "3", "--csv="}, "--csv needs the path"},
        BadCase{{"--balance", "3", "--chart", ""}, "--chart needs the path"},
        BadCase{{"--csv", "rows.csv"}, "--csv belongs to a balance run"},
        BadCase{{"--chart", "curve.png"}, "--chart belongs to a balance run"},
        BadCase{{"--attempts", "3"}, "--attempts belongs to a balance run"},
        BadCase{{"--balance", "3", "--frames", "100"}, "--frames cannot be used"},
        BadCase{{"--balance", "3", "--screenshot", "a.png"}, "--balance"},
        BadCase{{"--debug=on"}, "'on'"}, BadCase{{"--show-fps=1"}, "'1'"},
        BadCase{{"--headless", "--screenshot", "a.png"}, "needs the window"}),
    [](const auto& info) {
        // --size 540x-960 -> size_540xminus960; an empty argument is "empty".
        std::string name;
        // Builds one word for each argument and joins them with underscores, so {"--frames", "-1"}
        // becomes "frames_minus1".
        for (std::string_view argument : info.param.arguments) {
            std::string word;
            for (std::size_t i = 0; i < argument.size(); ++i) {
                const char ch = argument[i];
                // A dash or plus counts as a sign only right before a digit. Other dashes are
                // separators: those at the front vanish, and those inside become a single
                // underscore, so "--show-fps=1" gives "show_fps_1".
                const bool digitNext = i + 1 < argument.size() &&
                                       std::isdigit(static_cast<unsigned char>(argument[i + 1]));
                if (std::isalnum(static_cast<unsigned char>(ch)))
                    word += ch;
                else if (digitNext && (ch == '-' || ch == '+'))
                    word += ch == '-' ? "minus" : "plus";
                else if (!word.empty() && word.back() != '_')
                    word += '_';
            }
            // A separator at the end, such as the equals sign of "--csv=", would otherwise double
            // the underscore that joins the words.
            while (!word.empty() && word.back() == '_')
                word.pop_back();
            name += (name.empty() ? "" : "_") + (word.empty() ? std::string("empty") : word);
        }
        return name;
    });

TEST(CommandLineText, HelpNamesEveryOptionAndVersionNamesTheProgram) {
    const std::string help = CommandLine::HelpText();
    // Kept by hand: an option added to the parser is not looked for in the help until it is listed
    // here. The three skill names are included because --bot takes them as values.
    for (const char* option :
         {"--help",     "--version",        "--size",    "--fullscreen", "--save-dir",   "--seed",
          "--mute",     "--headless",       "--bot",     "--frames",     "--screenshot", "--debug",
          "--show-fps", "--reduced-motion", "--balance", "--attempts",   "--csv",        "--chart",
          "novice",     "steady",           "expert"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The space is part of the check, so the name must be a word of its own.
    EXPECT_TRUE(CommandLine::VersionText().starts_with("bowline "));
}

} // namespace
} // namespace app
