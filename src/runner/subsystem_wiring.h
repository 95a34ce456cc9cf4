#pragma once
// Connects the runner's tables to the container reader and the start-up sequence: each table's
// chunk loader, the reset that empties it before a container is loaded, and its preparation step.
// Idempotent; runs at the start of every pass.
void Runner_ConnectSubsystems();
