#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Questions (and
// of the modules it builds on); once per process.
void registerCommunityQuestionsQmlTypes();

// Registers the question list with the storyboard "Main", its segues and its pictures.
void registerCommunityQuestionsScreens();
