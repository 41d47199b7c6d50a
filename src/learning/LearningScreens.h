#pragma once

// Registers the learning screens with the storyboard "Main": the two learning
// tabs, the textbook catalogue and its parts list, the lessons, the
// compositions and their search (the reader registers its own screens).
void registerLearningScreens();

// Registers the C++ types of the QML module Kwendalor.Learning (and of the
// modules it builds on); once per process.
void registerLearningQmlTypes();
