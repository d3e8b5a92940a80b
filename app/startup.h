#pragma once

namespace korvo {

// Runs the client: application object, main frame and message loop. Returns the exit code.
int runApplication(int argc, char *argv[]);

} // namespace korvo
