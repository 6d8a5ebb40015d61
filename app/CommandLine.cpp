/*
 * Turns the program's arguments into one CommandLine value: options to run with, a request for the
 * help or version text, or an error message. Parse walks the arguments once from left to right,
 * splits each at '=' or takes the following word as its value, and stores what passes its checks.
 * The first bad argument ends the walk through Failure. Rules that involve two options wait until
 * the walk is over, so the order in which they were typed does not matter. Nothing is printed
 * here; the texts are returned as strings.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <optional>

#ifndef BOWLINE_VERSION
#define BOWLINE_VERSION "unknown"
#endif

namespace app {

namespace {

// Reads the text as one number with nothing before or after it: "60" gives 60, while "", "+60", "
// 60", "60x" and a value too large for Number all give nullopt, so callers need only one test.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars takes a leading '-' for unsigned types too; a count is never negative.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12abc" parses without an error but stops at 'a', while a number out
    // of range is consumed to its end and shows only in the error.
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// no whole number. Width and height are written only when both halves pass, so a refused size
// leaves the caller's values alone.
bool ReadSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    const auto w = WholeNumber<int>(text.substr(0, x));
    const auto h = WholeNumber<int>(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > CommandLine::MaxSide || *h > CommandLine::MaxSide)
        return false;
    width = *w;
    height = *h;
    return true;
}

// Starts from a fresh CommandLine, so options read before the error are not carried into the
// result.
CommandLine Failure(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.error = "bowline: " + std::move(message);
    return result;
}

/// Quotes a value for an error line, so an empty or odd one is still visible.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

} // namespace

CommandLine CommandLine::Parse(std::span<const std::string_view> arguments) {
    CommandLine result;
    LaunchOptions& options = result.options;
    // Set when --attempts appears, because its value cannot show that: typing the default gives
    // the same number as leaving it out.
    bool attemptsGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // Returns at once, so later arguments are not looked at and the checks between options are
        // skipped; an error further left still wins, as in "--bogus --help".
        if (argument == "--help" || argument == "-h") {
            result.action = Action::ShowHelp;
            return result;
        }
        if (argument == "--version") {
            result.action = Action::ShowVersion;
            return result;
        }
        if (!argument.starts_with("--"))
            return Failure("unexpected argument " + Quoted(argument) + " (try --help)");

        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--csv=a=b.csv" keeps "a=b.csv" as its path. An '=' with
        // nothing after it gives an empty value, which is different from no value: the next word
        // is then not taken.
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        // A new option with a value needs its name here and its own branch below; the last branch
        // there has no test and would store the value as the screenshot path.
        const bool takesValue = name == "--size" || name == "--save-dir" || name == "--seed" ||
                                name == "--frames" || name == "--screenshot" ||
                                name == "--balance" || name == "--csv" || name == "--chart" ||
                                name == "--attempts";
        const bool isSwitch = name == "--fullscreen" || name == "--mute" || name == "--headless" ||
                              name == "--debug" || name == "--show-fps" ||
                              name == "--reduced-motion";
        if (name == "--bot") {
            // The skill is optional: a following word that is no option is taken as it.
            std::optional<std::string_view> skillName = inlineValue;
            // A single dash is enough to rule a word out as the skill, so "--bot -h" still shows
            // the help. The other options look for two dashes.
            if (!skillName && i + 1 < arguments.size() && !arguments[i + 1].starts_with("-"))
                skillName = arguments[++i];
            options.bot = true;
            // Set before the skill word is looked at, so the last --bot counts as a whole: "--bot
            // expert --bot" plays steady.
            options.botSkill = BotSkill::Steady();
            if (skillName) {
                const std::optional<BotSkill> skill = BotSkill::Named(*skillName);
                if (!skill)
                    return Failure("--bot takes a skill, " + BotSkill::Names() + ", not " +
                                   Quoted(*skillName));
                options.botSkill = *skill;
            }
            continue;
        }
        if (!takesValue && !isSwitch)
            return Failure("unknown option " + Quoted(name) + " (try --help)");
        if (isSwitch) {
            // Even "--mute=" is refused, since an empty inline value still counts as given.
            if (inlineValue)
                return Failure(std::string(name) + " takes no value, but was given " +
                               Quoted(*inlineValue));
            if (name == "--fullscreen")
                options.fullscreen = true;
            else if (name == "--mute")
                options.mute = true;
            else if (name == "--headless")
                options.headless = true;
            else if (name == "--debug")
                options.debugOverlay = true;
            else if (name == "--show-fps")
                options.frameTimings = true;
            else
                options.reducedMotion = true;
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            // Moving i past the value keeps the loop from reading it as an argument. A value may
            // start with one dash, so "--seed -5" gets the message about whole numbers instead of
            // the one about a missing value.
            value = arguments[++i];
        } else {
            return Failure(std::string(name) + " needs a value (try --help)");
        }

        if (name == "--size") {
            if (!ReadSize(value, options.width, options.height))
                return Failure("--size takes WIDTHxHEIGHT in pixels, each 1 to " +
                               std::to_string(MaxSide) + " (such as 540x960), not " +
                               Quoted(value));
        } else if (name == "--frames") {
            const auto frames = WholeNumber<std::uint64_t>(value);
            if (!frames)
                return Failure("--frames takes a whole number of frames, not " + Quoted(value));
            options.frames = *frames;
        } else if (name == "--seed") {
            const auto seed = WholeNumber<std::uint64_t>(value);
            if (!seed)
                return Failure("--seed takes a whole number from 0 to 18446744073709551615, not " +
                               Quoted(value));
            options.seed = *seed;
        } else if (name == "--balance") {
            const auto levels = WholeNumber<int>(value);
            if (!levels || *levels < 1 || *levels > MaxBalanceLevels)
                return Failure("--balance takes the number of levels to play, 1 to " +
                               std::to_string(MaxBalanceLevels) + ", not " + Quoted(value));
            options.balanceLevels = *levels;
        } else if (name == "--attempts") {
            const auto attempts = WholeNumber<int>(value);
            if (!attempts || *attempts < 1 || *attempts > MaxAttempts)
                return Failure("--attempts takes the attempts per level, 1 to " +
                               std::to_string(MaxAttempts) + ", not " + Quoted(value));
            options.attempts = *attempts;
            attemptsGiven = true;
        } else if (name == "--csv" || name == "--chart") {
            if (value.empty())
                return Failure(std::string(name) + " needs the path of a file, not an empty one");
            (name == "--csv" ? options.csv : options.chart) = std::filesystem::path(value);
        } else if (name == "--save-dir") {
            if (value.empty())
                return Failure("--save-dir needs the path of a folder, not an empty one");
            options.saveDir = std::filesystem::path(value);
        } else {
            if (value.empty())
                return Failure("--screenshot needs the path of a PNG file, not an empty one");
            options.screenshot = std::filesystem::path(value);
        }
    }
    if (options.headless && options.screenshot)
        return Failure("--screenshot needs the window, so it cannot be used with --headless");
    // These three are accepted only with --balance. The list is checked in its own order and the
    // first one given is named, so "--attempts 2 --csv a.csv" complains about --csv.
    if (!options.balanceLevels) {
        for (const auto& [given, option] : {std::pair{options.csv.has_value(), "--csv"},
                                            std::pair{options.chart.has_value(), "--chart"},
                                            std::pair{attemptsGiven, "--attempts"}})
            if (given)
                return Failure(std::string(option) + " belongs to a balance run: add --balance N");
    } else {
        // A balance run is headless and ends with its last level.
        if (options.screenshot)
            return Failure("--screenshot needs the window, so it cannot be used with --balance");
        if (options.frames)
            return Failure("--frames cannot be used with --balance: the run ends after its "
                           "last level");
    }
    return result;
}

// The adjacent literals join into one string. Defaults and skill names are typed out by hand, so a
// change to a default or to the skills in BotSkill must be repeated here.
std::string CommandLine::HelpText() {
    return "Usage: bowline [options]\n"
           "Bowline: hold anywhere to aim, release to loose a volley.\n"
           "\n"
           "  --size WxH         window size in pixels (default 540x960)\n"
           "  --fullscreen       fill the screen\n"
           "  --save-dir DIR     keep the save file in DIR (default: the user's data folder)\n"
           "  --seed N           seed the game's random numbers, to repeat a run\n"
           "  --mute             play no sound\n"
           "  --headless         run without a window or sound, 1/60 s frames as fast as possible\n"
           "  --bot [SKILL]      the game plays itself, logging how each level ends; SKILL is\n"
           "                     novice, steady (the default) or expert\n"
           "  --frames N         stop after N frames\n"
           "  --balance N        balance run: the bot plays headless up to level N, retrying a\n"
           "                     lost level, and prints a summary (with --bot SKILL, --seed)\n"
           "  --attempts N       attempts per level in a balance run before moving on (default 3)\n"
           "  --csv FILE         write the balance run's attempts to FILE, one row each\n"
           "  --chart FILE       draw the balance run's win rate and duration per level as PNG\n"
           "  --debug            show the debug overlay (F3 switches it in the window)\n"
           "  --show-fps         show the frame timings and render scale (F2 switches them)\n"
           "  --reduced-motion   keep the camera still: no shaking\n"
           "  --screenshot FILE  save the last frame as a PNG file (needs the window)\n"
           "  --version          print the version\n"
           "  --help             show this help\n";
}

std::string CommandLine::VersionText() {
    // Starting from a std::string matters: two literals cannot be joined with +.
    return std::string("bowline ") + BOWLINE_VERSION + "\n";
}

} // namespace app
