/*
 * Turns the process arguments into a command, answers help, version and parse errors here with
 * exit codes 0, 0 and 2, and otherwise lets the program's result be the exit code.
 */
#include "app/CommandLine.h"
#include "app/Program.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // With an argc of 0 the range is empty instead of starting past its end.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine command = app::CommandLine::Parse(arguments);
    switch (command.action) {
    case app::CommandLine::Action::ShowHelp:
        std::fputs(app::CommandLine::HelpText().c_str(), stdout);
        return 0;
    case app::CommandLine::Action::ShowVersion:
        std::fputs(app::CommandLine::VersionText().c_str(), stdout);
        return 0;
    case app::CommandLine::Action::Fail:
        std::fprintf(stderr, "%s\n", command.error.c_str());
        return 2;
    case app::CommandLine::Action::Run:
        break;
    }
    return app::Program::Run(command.options);
}
