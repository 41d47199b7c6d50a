#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.News (and of
// the modules it builds on) and the pictures its views use; once per process.
void registerCommunityNewsQmlTypes();

// Registers the news screens with the storyboard "Main": the news tab's root
// and the article's detail.
void registerCommunityNewsScreens();
