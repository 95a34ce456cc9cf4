#pragma once
// The one place that installs the runner's real services into the layers below it: each table's
// chunk loader, the reset that empties it before a container is loaded, its preparation step, and
// every service interface a lower layer calls upward through. Runs at the start of every pass, before
// anything can execute game code; idempotent.
void Runner_Wire();
