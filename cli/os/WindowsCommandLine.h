#pragma once

#include <string>
#include <vector>

namespace orvane::cli {

// One argument as the C library of a Windows child splits its command line again: quoted
// when it is empty or holds white space or a quote; a quote escaped, and the backslashes
// that come before a quote (or before the closing quote) doubled.
inline std::string QuotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

// The command line that starts `program` with `arguments`, each quoted as above.
inline std::string WindowsCommandLine(const std::string& program,
                                      const std::vector<std::string>& arguments) {
    std::string commandLine = QuotedArgument(program);
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        commandLine += QuotedArgument(argument);
    }
    return commandLine;
}

}  // namespace orvane::cli
