#pragma once

// Registers the reader with the storyboard "Main": the reader of a book part,
// its page screen, and the view of the full-screen movie player.
void registerReaderScreens();

// Registers the C++ types of the QML module Kwendalor.Reader (and of the
// modules it builds on); once per process.
void registerReaderQmlTypes();
