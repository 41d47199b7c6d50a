#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Me (and of the
// modules it builds on) and the pictures its views use; once per process.
void registerCommunityMeQmlTypes();

// Registers the me tab, which is also every pupil's page, with the storyboard
// "Main" (the "我的" tab's root), and its transitions.
void registerCommunityMeScreens();
