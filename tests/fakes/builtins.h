#pragma once

#include "scenario.h"

// What a tool does when no scenario rule matches it. Returns the exit status, or never returns
// when it hands over to a real program.
int runBuiltin(const Invocation &call);

// Replaces this process with a real program; returns only when that fails.
int execReal(const QString &path, const QString &argv0, const QStringList &args);

// Runs the stand-in's image helper ("png …" or "sips …") and waits for it; returns its exit status.
int runImages(const QStringList &args);
