#pragma once
// Registers every scene of the game with the running engine, by name and build index.

namespace content {

void RegisterScenes();

}  // namespace content
