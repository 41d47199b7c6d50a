#pragma once

// Registers the learning screens with the storyboard "Main": the reader and its
// page screen, and the view of the full-screen movie player.
void registerLearningScreens();

// Registers the C++ types of the QML module Kwendalor.Learning (and of the
// modules it builds on); once per process.
void registerLearningQmlTypes();
