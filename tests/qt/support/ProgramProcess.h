#pragma once
// The program as a process of its own, for the tests that end it by signals or by a blocked store.
#include <QProcessEnvironment>
#include <QString>

// This test run's environment with the program drawn offscreen and every per-user folder (home,
// settings, cache, runtime) inside `dir`, so the child reads and writes no one else's files.
QProcessEnvironment PrivateProgramEnvironment(const QString& dir);
