#pragma once

// Registers the learning screens with the storyboard "Main": the reader and its
// page screen, and the view of the full-screen movie player.
void registerLearningScreens();
