#pragma once
// The runner's side of the network events: event 68 runs at once on the instances that have it.
class NetworkEventService;

NetworkEventService& NetworkEvents_Runner();
