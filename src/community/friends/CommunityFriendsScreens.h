#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Friends (and
// of the modules it builds on) and the pictures its views use; once per process.
void registerCommunityFriendsQmlTypes();

// Registers the friend list and the chat with the storyboard "Main".
void registerCommunityFriendsScreens();
