/*
 * Finds the window module's file and turns it into a callable entry. BesideProgram builds the
 * absolute path that Load insists on, and Load maps the library and looks up WindowPlay's entry by
 * name. Both report failure as text instead of throwing their own errors: an empty path or a null
 * `play` goes with a filled error string.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <system_error>

namespace app {

std::filesystem::path WindowModule::BesideProgram(std::string& error) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !program.is_absolute()) {
        error = "cannot find the program's own file (/proc/self/exe: " +
                (failure ? failure.message() : "not an absolute path") +
                "), so not its window module either";
        return {};
    }
    return program.parent_path() / FileName;
}

WindowModule::LoadResult WindowModule::Load(const std::filesystem::path& file) {
    LoadResult result;
    // A name without a folder would send the loader through its search path.
    if (!file.is_absolute()) {
        result.error = "the window module " + file.string() + " is not an absolute path";
        return result;
    }
    const auto failed = [&result, &file](const std::string& why) {
        result.error = "cannot load the window module " + file.string() + ": " + why +
                       " (--headless runs without a window)";
        return result;
    };
    // Kept loaded to the end: the runtime's devices and the renderer come from it.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        return failed(why ? why : "the loader gives no reason");
    }
    // A symbol's address may itself be null, so dlerror is what tells a failed lookup from a null
    // one. Reading it here clears any older message, which would otherwise be taken for this
    // lookup's.
    dlerror();
    void* entry = dlsym(module, WindowPlay::EntryName);
    if (!entry) {
        const char* why = dlerror();
        dlclose(module);
        return failed(why ? why : std::string(WindowPlay::EntryName) + " is null");
    }
    result.play = reinterpret_cast<WindowPlay::Entry>(entry);
    return result;
}

} // namespace app
