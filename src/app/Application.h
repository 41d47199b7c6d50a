#pragma once

// The entry point of the application: makes the application object with the
// delegate AppDelegate, installs the platform services of a desktop run
// (settings from --config FILE or KWENDALOR_CONFIG, the QML screens and alerts,
// the local kits), builds the window from the storyboard "Main", runs the
// launch sequence, shows the window and runs the main loop.
//
// Options: --config FILE; --quit-after-first-frame (leave once the window has
// drawn its first frame: start-up measurements).
int UIApplicationMain(int argc, char **argv);
