#include "setup/actions/CommandLine.h"

#include "setup/reg/tokenizer.h"

namespace setupaid {
namespace {

// The words of a text, joined by one blank each.
tstring JoinWords(const char* text)
{
    tokenizer_t words(text, " ", true);
    tstring joined;
    while (words.hasMore()) {
        if (!joined.empty())
            joined += ' ';
        joined += words.next();
    }
    return joined;
}

}  // namespace

void splitCommandLine(const tstring& command, tstring& program, tstring& arguments)
{
    program.clear();
    arguments.clear();
    const auto start = command.find_first_not_of(' ');
    if (start == tstring::npos)
        return;
    if (command[start] == '"') {
        // A quoted program path ends at its closing quote; without one it runs to the end.
        const auto close = command.find('"', start + 1);
        if (close == tstring::npos) {
            program = command.substr(start + 1);
            return;
        }
        program = command.substr(start + 1, close - start - 1);
        arguments = JoinWords(command.c_str() + close + 1);
        return;
    }
    tokenizer_t words(command.c_str(), " ", true);
    if (!words.hasMore())
        return;
    program = words.next();
    tstring rest;
    while (words.hasMore()) {
        if (!rest.empty())
            rest += ' ';
        rest += words.next();
    }
    arguments = rest;
}

}  // namespace setupaid
