#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Messages (and
// of the modules it builds on) and the pictures its views use; once per process.
void registerCommunityMessagesQmlTypes();

// Registers the message centre, my posts, my favourites and the settings
// with the storyboard "Main".
void registerCommunityMessagesScreens();
