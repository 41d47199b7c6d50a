#pragma once
#include <QStringList>

// Registers the C++ types of the shell's QML module Kwendalor.App (and of the
// framework's, which it builds on); once per process.
void registerAppQmlTypes();

// The shell's own screens and the layout of the storyboard: the tab bar with
// its five navigation controllers, whose roots the tab roots' libraries
// register (a tab without its library stays empty), the two empty screens,
// and the push banner's view (made the banner gate's presenter).
void registerAppScreens();

// The identifiers of the tab roots, in tab order.
const QStringList &tabRootIdentifiers();
