#pragma once
// A private X server for a test program: Xvfb on a display number that it picks itself (so
// parallel tests and other users never collide), started once before the first test and
// stopped after the last. The toolkit is opened on it.
#include <string>

namespace netglass::test {

// Starts Xvfb, points DISPLAY at it and opens the toolkit; false with a reason when the
// server does not come up within a bounded time.
bool StartXvfb(std::string& error);
// Stops the server this program started (by its process id) and waits for it.
void StopXvfb();

}  // namespace netglass::test
