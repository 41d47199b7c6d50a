#pragma once

// Registers the C++ types of the QML module Kwendalor.Account (and of the
// modules it builds on); once per process.
void registerAccountQmlTypes();

// Registers the account screens and their transitions with the storyboard
// "Main". "LKLoginTableViewController" gives the login screen at the root of a
// navigation controller of its own (what the sign-in gate presents); the
// login screen's transitions "register", "findPassword", "agreement" and
// "resetUserName" push the other four.
void registerAccountScreens();
