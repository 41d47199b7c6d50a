#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Posts (and of
// the modules it builds on) and the pictures its views use; once per process.
void registerCommunityPostsQmlTypes();

// Registers the picture-post screens with the storyboard "Main".
void registerCommunityPostsScreens();
