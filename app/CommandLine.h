#pragma once

#include "app/LaunchOptions.h"

#include <span>
#include <string>
#include <string_view>

namespace app {

/// The program's command line read into launch options, or what to do instead: show the help
/// or the version, or stop because something on it is wrong.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    /// The largest window side accepted, in pixels.
    static constexpr int MaxSide = 16384;
    /// The most levels a balance run plays, and attempts it gives each.
    static constexpr int MaxBalanceLevels = 1000;
    static constexpr int MaxAttempts = 10;

    Action action = Action::Run;
    LaunchOptions options;
    /// For Fail: one line naming the option or value that is wrong.
    std::string error;

    /// Reads the arguments that follow the program's name. Options take their value as the
    /// next argument or after '=' (--size=540x960); a later repeat of an option wins.
    static CommandLine Parse(std::span<const std::string_view> arguments);
    static std::string HelpText();
    static std::string VersionText();
};

} // namespace app
