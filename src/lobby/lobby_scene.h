#pragma once

namespace casino {

class Scene;

// Registers "LobbyScene" with its builder.
void RegisterLobbyScene();
// Builds the lobby's objects and attaches its controller to "LobbyMgr".
void BuildLobbyScene(Scene& scene);

} // namespace casino
