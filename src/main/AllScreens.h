#pragma once

// Registers the screens of every library with the storyboard "Main": the
// shell's first (the tab bar, whose tab roots the libraries register), then
// each library's register<Lib>Screens().
void registerAllScreens();
