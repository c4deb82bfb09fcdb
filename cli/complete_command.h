// The hidden command behind the bash and zsh completion scripts.
#pragma once

namespace CLI {
class App;
}

namespace kdsp::cli {

// Add after every other command: it lists them.
void AddCompleteCommand(CLI::App& app);

}  // namespace kdsp::cli
