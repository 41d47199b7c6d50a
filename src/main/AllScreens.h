#pragma once

// Registers the screens of every library with the storyboard "Main": the
// shell's first (its placeholders give way to the libraries' own screens),
// then each library's register<Lib>Screens().
void registerAllScreens();
