#pragma once
// The runner's side of what the service built-ins ask: the input layer's devices, the main
// window's focus, the game header's configuration name, the other-game requests of the main loop
// and the restart loop's state.
class ServiceHost;
ServiceHost& ServiceHost_Runner();
