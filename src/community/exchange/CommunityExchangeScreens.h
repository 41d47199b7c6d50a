#pragma once

// Registers the C++ types of the QML module Kwendalor.Community.Exchange (and
// of the modules it builds on) and the pictures its views use; once per process.
void registerCommunityExchangeQmlTypes();

// Registers the exchange tab's screens and their segues with the storyboard "Main".
void registerCommunityExchangeScreens();
