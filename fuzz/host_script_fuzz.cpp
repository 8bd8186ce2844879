// The headless host's script reader (desktop::parseScript): a script is accepted whole or
// refused with one error that names the file and a line of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "desktop/tools/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    desktop::Script script;
    desktop::ScriptError error;
    if (!desktop::parseScript("fuzz.txt", text, script, error)) {
        fuzz::check(!error.reason.empty(), "a refusal says why");
        fuzz::check(error.message().rfind("fuzz.txt:", 0) == 0, "a refusal names the file");
        fuzz::check(error.line >= 0, "a refusal's line is 0 or a line of the file");
        return 0;
    }
    int line = 0;
    for (const desktop::ScriptCommand& command : script.commands) {
        fuzz::check(command.line >= 1 && command.line >= line, "commands keep their file order");
        line = command.line;
    }
    return 0;
}
