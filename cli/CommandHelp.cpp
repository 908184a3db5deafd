#include "cli/CommandHelp.h"

#include <cstdint>
#include <cstdio>

#include "cli/CommandTable.h"

namespace orvane::cli {
namespace {

// An option's help starts in this column, beside its name when the name leaves room.
constexpr size_t HELP_COLUMN = 24;
// A command's arguments or summary start in this column of the overview.
constexpr size_t OVERVIEW_COLUMN = 10;

// `lines` with every line after the first indented to `column`, and a line end.
std::string Indented(const std::string& lines, size_t column) {
    std::string text;
    for (const char c : lines) {
        text += c;
        if (c == '\n') text.append(column, ' ');
    }
    return text + "\n";
}

// "  --level N             the engine's level..." and the lines after it.
std::string OptionLines(const OptionDefinition& option) {
    std::string label = "  --" + option.name;
    if (option.TakesValue()) label += " " + option.value;
    label += label.size() + 2 <= HELP_COLUMN ? std::string(HELP_COLUMN - label.size(), ' ')
                                             : "\n" + std::string(HELP_COLUMN, ' ');
    return label + Indented(option.help, HELP_COLUMN);
}

// "  analyze POSITION|OBF-LINE|MOVES" and the summary beneath, or beside a command of no
// arguments.
std::string OverviewLines(const CommandDefinition& command) {
    std::string name = "  " + command.name;
    name += name.size() < OVERVIEW_COLUMN ? std::string(OVERVIEW_COLUMN - name.size(), ' ') : " ";
    if (command.arguments.empty()) return name + command.summary + "\n";
    return name + command.arguments + "\n" + std::string(OVERVIEW_COLUMN, ' ') + command.summary +
           "\n";
}

}  // namespace

std::string ProgramUsage() {
    std::string text = "usage: orvane COMMAND [ARGUMENTS] [OPTIONS]\n";
    for (const CommandDefinition& command : Commands()) {
        if (!command.hidden) text += OverviewLines(command);
    }
    return text +
           "orvane COMMAND --help (or orvane help COMMAND) shows a command's options;\n"
           "orvane --version the program's and the module's versions.\n"
           "Every command takes --module PATH (default: orvane3.ai beside this program).\n"
           "A POSITION is 64 squares a1..h8 (X or * Black, O White, - empty), a space\n"
           "and the side to move (X or O).\n"
           "A think shows its phase: \"STD PS-13\" a midgame iteration of 13 plies with\n"
           "more to come, \"STD LV-10\" the level's last one, \"WLD L-18\" and \"EXT L-16\"\n"
           "the win/loss/draw and exact solves of 18 and 16 empty squares, \"NoBranch\" a\n"
           "single legal move (orvane help play says more of scores and levels).\n";
}

std::optional<std::string> CommandHelp(const std::string& name) {
    const CommandDefinition* command = FindCommand(name);
    if (command == nullptr) return std::nullopt;
    std::string text = "usage: orvane " + command->name;
    if (!command->arguments.empty()) text += " " + command->arguments;
    text += " [OPTIONS]\n" + command->description;
    for (const OptionDefinition& option : OptionsOf(*command)) {
        if (!option.help.empty()) text += OptionLines(option);
    }
    return text + command->notes;
}

std::string ModuleCaption(int32_t interfaceVersion) {
    char text[40];
    std::snprintf(text, sizeof text, "Orvane %x.%02x.%03x",
                  static_cast<unsigned>(interfaceVersion >> 20),
                  static_cast<unsigned>((interfaceVersion >> 12) & 0xff),
                  static_cast<unsigned>(interfaceVersion & 0xfff));
    return text;
}

}  // namespace orvane::cli
