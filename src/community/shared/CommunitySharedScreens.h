#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Shared (and of
// the modules it builds on) and the pictures of its cells; once per process.
void registerCommunitySharedQmlTypes();

// Registers the shared community screens with the storyboard "Main".
void registerCommunitySharedScreens();
