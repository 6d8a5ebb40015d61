/*
 * Starts a program as a child process, waits for it to end and hands back its exit code with
 * everything it printed. The child's output goes to two files in the caller's folder rather than
 * through pipes, so a long output cannot block it. The files are read back only once the child has
 * ended. The folder has to exist beforehand, and two runs at the same time need different ones, as
 * the file names are fixed.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace app::testing {

/// What one run of the real program did.
struct ProgramRun {
    // Stays -1 when the program could not be started; `err` then holds the reason instead of the
    // program's own output.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the built program (or another copy of it, `program`) with `arguments` (no shell in
/// between), this process's environment changed by `environment` (nullopt removes a variable),
/// in `workingFolder` (none: this process's), its output kept in files in `folder`. Waits for
/// it to end.
inline ProgramRun
RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
           const std::map<std::string, std::optional<std::string>>& environment = {},
           const std::filesystem::path& program = BOWLINE_PROGRAM,
           const std::optional<std::filesystem::path>& workingFolder = std::nullopt) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        // Changed variables are left out here and added below, so no name is listed twice with two
        // values.
        if (!environment.contains(name))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);

    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These point into the strings of `argv`, which must not be changed or resized until the spawn
    // is done.
    std::vector<char*> argvPointers;
    for (std::string& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (std::string& variable : variables)
        envPointers.push_back(variable.data());
    envPointers.push_back(nullptr);

    const std::filesystem::path outFile = folder / "stdout.txt";
    const std::filesystem::path errFile = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so a relative `folder` is still resolved from
    // this process's working folder.
    if (workingFolder)
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder->c_str());
    pid_t child = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        run.err = std::string("cannot start the program: ") + std::strerror(spawned);
        return run;
    }
    int status = 0;
    // A signal arriving here can interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported as a shell does: signal 11 gives 128 + 11 = 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadWhole(outFile);
    run.err = ReadWhole(errFile);
    return run;
}

} // namespace app::testing
