#pragma once

#include <string>

namespace CLI {
class App;
}

namespace vornu::tool {

// Each family of vornu-tool subcommands registers itself on the main app; a
// command that fails sets `exit_code`.
void AddArchiveCommands(CLI::App& app, int& exit_code);
void AddScriptCommands(CLI::App& app, int& exit_code);
void AddConfigCommands(CLI::App& app, int& exit_code);
void AddGameCommands(CLI::App& app, int& exit_code);
void AddPictureCommands(CLI::App& app, int& exit_code);
void AddUpdateCommands(CLI::App& app, int& exit_code);

// The instruction table as markdown (docs/instructions.md).
std::string InstructionReference();

}  // namespace vornu::tool
