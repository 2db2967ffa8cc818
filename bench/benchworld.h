#pragma once

// What the benchmarks that run a turn share: stand-in tools written as shell scripts, and a project
// folder whose package is already unpacked, so the support files never unpack it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Writes `body` as the executable shell script `name` in `tools`.
inline void writeToolScript(const QString &tools, const QString &name, const QByteArray &body)
{
    QFile file(QDir(tools).filePath(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Makes the project folder with its package in place.
inline void makeProjectFolder(const QString &project)
{
    QDir().mkpath(project + QStringLiteral("/app/Packages/Quillstone"));
    QFile package(project + QStringLiteral("/app/Packages/Quillstone/Package.swift"));
    package.open(QIODevice::WriteOnly);
    package.write("// swift-tools-version:5.9\n");
    package.close();
}
